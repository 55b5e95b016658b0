#include "TThreadSerial.h"

#include <QMetaObject>

namespace brimora {

TThreadSerial::TThreadSerial(bool createSuspended, const std::string &units, std::shared_ptr<LinkControl> link,
                             LinkSteps *steps)
    : Units(units), Link(std::move(link)), Steps(steps) {
    if (!createSuspended)
        start();
}

void TThreadSerial::RunStep(void (LinkSteps::*step)()) {
    {
        std::lock_guard<std::mutex> lock(StepLock);
        PendingStep = step;
    }
    QMetaObject::invokeMethod(this, &TThreadSerial::RunPendingStep, Qt::BlockingQueuedConnection);
}

void TThreadSerial::RunPendingStep() {
    void (LinkSteps::*step)() = nullptr;
    {
        std::lock_guard<std::mutex> lock(StepLock);
        step = PendingStep;
        PendingStep = nullptr;
    }
    if (step)
        (Steps->*step)();
}

void TThreadSerial::run() {
    std::chrono::steady_clock::time_point nextReceive{};
    for (;;) {
        switch (Link->WaitForWork(nextReceive)) {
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
            if (Link->SetIf(LinkDisconnectRequest, LinkIdle))
                RunStep(&LinkSteps::DisconnectPort);
            break;
        case LinkStop:
            Link->MarkReaderExited();
            return;
        default:
            break;
        }
    }
}

} // namespace brimora
