#include "link/TThreadSerial.h"

#include <QMetaObject>

namespace brimora {

TThreadSerial::TThreadSerial(bool createSuspended, const std::string &units, std::shared_ptr<LinkControl> link,
                             LinkSteps *steps)
    : Units(units), Control(std::move(link)), Steps(steps) {
    if (!createSuspended)
        start();
}

// The reader waits until the step has run before it hands another, as the link has it; but it is
// not woken the moment the step ends. It waits for that end together with its next reason to act
// (the pace, a request), so a receive step costs it one wake, not two.
void TThreadSerial::RunStep(void (LinkSteps::*step)()) {
    {
        std::lock_guard<std::mutex> lock(StepLock);
        PendingStep = step;
    }
    Control->StepHanded();
    QMetaObject::invokeMethod(this, &TThreadSerial::RunPendingStep, Qt::QueuedConnection);
}

void TThreadSerial::RunPendingStep() {
    void (LinkSteps::*step)() = nullptr;
    {
        std::lock_guard<std::mutex> lock(StepLock);
        step = PendingStep;
        PendingStep = nullptr;
    }
    // A step queued before the reader was told to stop is dropped: the link is over.
    if (step && Control->Get() != LinkStop)
        (Steps->*step)();
    Control->StepRun();
}

void TThreadSerial::run() {
    std::chrono::steady_clock::time_point nextReceive{};
    for (;;) {
        switch (Control->WaitForWork(nextReceive)) {
        case LinkReceiving:
            RunStep(&LinkSteps::ReceiveAndDispatch);
            nextReceive = std::chrono::steady_clock::now() + ReceivePace;
            break;
        case LinkKeyRequest:
            // The send step itself moves the word back to receiving before it writes, so that a
            // request made after it is never overwritten.
            RunStep(&LinkSteps::SendKey);
            break;
        case LinkDisconnectRequest:
            if (Control->SetIf(LinkDisconnectRequest, LinkIdle))
                RunStep(&LinkSteps::DisconnectPort);
            break;
        case LinkStop:
            // At once, even with a step still queued: the window may be waiting for this thread.
            Control->MarkReaderExited();
            return;
        default:
            break;
        }
    }
}

} // namespace brimora

// The meta-object code in this file's unit: compiled with the headers already read here.
#include "moc_TThreadSerial.cpp"
