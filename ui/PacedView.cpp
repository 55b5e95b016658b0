#include "ui/PacedView.h"

#include "link/LinkControl.h"
#include "ui/LogTableModel.h"

#include <QLabel>
#include <QTableView>
#include <QTimer>

namespace brimora {

namespace {

constexpr int RefreshIntervalMs = int(LinePace.count());
constexpr int TableRefreshMs = 500;

} // namespace

PacedView::PacedView(QLabel *screen, QLabel *code, QTableView *table, LogTableModel *rows, int stepPaceMs,
                     QObject *parent)
    : QObject(parent), Screen(screen), Code(code), Table(table), Rows(rows), StepPaceMs(stepPaceMs) {
    Timer = new QTimer(this);
    Timer->setSingleShot(true);
    connect(Timer, &QTimer::timeout, this, [this] {
        if (Dirty) {
            RefreshPaced();
            if (Dirty)
                Timer->start(FallbackMs());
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

// Changes are shown at the end of the step that brought them, so that the window wakes for the
// steps and for nothing else while the line streams; the timer shows the last change when no
// step follows.
void PacedView::Request() {
    Dirty = true;
    if (!Timer->isActive())
        Timer->start(FallbackMs());
}

void PacedView::StepEnded() {
    if (!Dirty)
        return;
    // The step nearest the refresh's turn takes it: half a pace early rather than a pace late.
    if (Refreshed.isValid() && Refreshed.elapsed() < RefreshIntervalMs - StepPaceMs / 2)
        return;
    RefreshPaced();
    if (Dirty)
        Timer->start(FallbackMs());
    else
        Timer->stop();
}

int PacedView::FallbackMs() const { return RefreshIntervalMs + StepPaceMs / 2; }

void PacedView::RefreshNow() {
    RefreshPaced();
    PublishRows();
}

void PacedView::RefreshPaced() {
    Dirty = false;
    Refreshed.start();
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
    else if (Rows->HasUnpublished())
        Dirty = true; // the table's turn comes at a later tick
}

void PacedView::PublishRows() {
    TablePublished.start();
    if (Rows->Publish())
        Table->scrollToBottom();
}

} // namespace brimora

// The meta-object code in this file's unit: compiled with the headers already read here.
#include "moc_PacedView.cpp"
