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
// pace rather than per frame: a change shows at the end of the receive step that brought it, later
// ones at most about ten times a second, the table (whose repaint costs the most) twice.
// Repainting them for every frame of a fast line would cost more than all the rest of the frame's
// work.
class PacedView : public QObject {
    Q_OBJECT

public:
    // `stepPaceMs`: the least time between two receive steps while the line streams.
    PacedView(QLabel *screen, QLabel *code, QTableView *table, LogTableModel *rows, int stepPaceMs, QObject *parent);

    void SetScreen(const QString &text);
    void SetCode(const QString &text);
    // Rows were added to the log.
    void RowsAdded();
    // A receive step has run: what it changed is shown if the refresh is due.
    void StepEnded();
    // Puts the latest display, line and rows on screen now rather than at the next refresh.
    void RefreshNow();

private:
    void Request();
    int FallbackMs() const;
    void RefreshPaced();
    void PublishRows();

    QLabel *Screen;
    QLabel *Code;
    QTableView *Table;
    LogTableModel *Rows;
    QTimer *Timer = nullptr;
    bool Dirty = false;
    QElapsedTimer TablePublished;
    QElapsedTimer Refreshed;
    const int StepPaceMs;
    QString PendingScreen;
    QString PendingCode;
    bool ScreenDirty = false;
    bool CodeDirty = false;
};

} // namespace brimora
