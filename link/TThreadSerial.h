#pragma once

#include "link/LinkControl.h"

#include <QObject>
#include <QThread>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>

namespace brimora {

// The three steps the reader hands to the window thread, one at a time.
class LinkSteps {
public:
    virtual ~LinkSteps() = default;
    virtual void ReceiveAndDispatch() = 0;
    virtual void SendKey() = 0;
    virtual void DisconnectPort() = 0;
};

// The reader thread. It does no port work itself: it waits on the state word and hands each step to
// the window thread (the thread this object was created on), handing no other until that step has run. It also carries
// the last line and the unit text, which only the window thread touches; the decoded status is the
// session's (core/Session.h), which the window and the headless logger share.
class TThreadSerial : public QThread {
    Q_OBJECT

public:
    TThreadSerial(bool createSuspended, const std::string &units, std::shared_ptr<LinkControl> link, LinkSteps *steps);

    // The least time between two receive steps while the line streams: each step takes every line
    // that has come, so frames are never lost, only handled a few at a time. The port itself takes
    // the bytes off the line as they come and each line keeps the instant it arrived, so handling
    // it up to this much later changes nothing written; the display is refreshed at half this
    // rate. Keys, a disconnect and a backlog are served at once.
    static constexpr std::chrono::milliseconds ReceivePace = LinePace;

    std::string Frame;
    bool FrameValid = false;
    const std::string Units;

    // The state word as the reader sees it.
    int32_t LinkState() const { return Control->Get(); }

protected:
    void run() override;

private:
    void RunStep(void (LinkSteps::*step)());
    // Runs on the window thread (this object lives there) the step the reader asked for.
    void RunPendingStep();

    // The step to run is passed under its own lock rather than inside the queued call, so that the
    // hand-over is visible to thread checkers, which cannot see into Qt's event queue.
    std::mutex StepLock;
    void (LinkSteps::*PendingStep)() = nullptr;

    // Shared so that the lock outlives the window should the reader still be leaving its loop.
    std::shared_ptr<LinkControl> Control;
    LinkSteps *Steps;
};

} // namespace brimora
