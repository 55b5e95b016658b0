#include "PacedView.h"

#include "LogTableModel.h"

#include <QLabel>
#include <QTableView>
#include <QTimer>

namespace brimora {

namespace {

constexpr int RefreshIntervalMs = 100;
constexpr int TableRefreshMs = 500;

} // namespace

PacedView::PacedView(QLabel *screen, QLabel *code, QTableView *table, LogTableModel *rows, QObject *parent)
    : QObject(parent), Screen(screen), Code(code), Table(table), Rows(rows) {
    Timer = new QTimer(this);
    Timer->setSingleShot(true);
    Timer->setInterval(RefreshIntervalMs);
    connect(Timer, &QTimer::timeout, this, [this] {
        if (Dirty) {
            RefreshPaced();
            Timer->start();
        }
    });
}

void PacedView::SetScreen(const QString &text) {
    PendingScreen = text;
    ScreenDirty = true;
    Request();
}

void PacedView::SetCode(const QString &text) {
    PendingCode = text;
    CodeDirty = true;
    Request();
}

void PacedView::RowsAdded() { Request(); }

void PacedView::Request() {
    if (Timer->isActive()) {
        Dirty = true;
        return;
    }
    RefreshPaced();
    Timer->start();
}

void PacedView::RefreshNow() {
    RefreshPaced();
    PublishRows();
}

void PacedView::RefreshPaced() {
    Dirty = false;
    if (ScreenDirty) {
        Screen->setText(PendingScreen);
        ScreenDirty = false;
    }
    if (CodeDirty) {
        Code->setText(PendingCode);
        CodeDirty = false;
    }
    if (!TablePublished.isValid() || TablePublished.elapsed() >= TableRefreshMs)
        PublishRows();
    else if (Rows->Count() > Rows->rowCount())
        Dirty = true; // the table's turn comes at a later tick
}

void PacedView::PublishRows() {
    TablePublished.start();
    if (Rows->Publish())
        Table->scrollToBottom();
}

} // namespace brimora
