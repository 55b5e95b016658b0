#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>

class QLabel;
class QTableView;
class QTimer;

namespace brimora {

class LogTableModel;

// The display mirror, the line in the status bar and the log table, repainted at the screen's
// pace rather than per frame: the first change shows at once, later ones at most ten times a
// second, the table (whose repaint costs the most) twice. Repainting them for every frame of a
// fast line would cost more than all the rest of the frame's work.
class PacedView : public QObject {
    Q_OBJECT

public:
    PacedView(QLabel *screen, QLabel *code, QTableView *table, LogTableModel *rows, QObject *parent);

    void SetScreen(const QString &text);
    void SetCode(const QString &text);
    // Rows were added to the log.
    void RowsAdded();
    // Puts the latest display, line and rows on screen now rather than at the next refresh.
    void RefreshNow();

private:
    void Request();
    void RefreshPaced();
    void PublishRows();

    QLabel *Screen;
    QLabel *Code;
    QTableView *Table;
    LogTableModel *Rows;
    QTimer *Timer = nullptr;
    bool Dirty = false;
    QElapsedTimer TablePublished;
    QString PendingScreen;
    QString PendingCode;
    bool ScreenDirty = false;
    bool CodeDirty = false;
};

} // namespace brimora
