#include "TThreadSerial.h"

#include <QMetaObject>

namespace brimora {

TThreadSerial::TThreadSerial(bool createSuspended, const std::string& units, std::shared_ptr<LinkControl> link,
                             QObject* stepsOwner, LinkSteps* steps)
    : Units(units), Link(std::move(link)), StepsOwner(stepsOwner), Steps(steps) {
    if (!createSuspended)
        start();
}

void TThreadSerial::RunStep(void (LinkSteps::*step)()) {
    LinkSteps* steps = Steps;
    QMetaObject::invokeMethod(StepsOwner, [steps, step] { (steps->*step)(); }, Qt::BlockingQueuedConnection);
}

void TThreadSerial::run() {
    for (;;) {
        switch (Link->WaitForWork()) {
        case LinkReceiving:
            RunStep(&LinkSteps::ReceiveAndDispatch);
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
            return;
        default:
            break;
        }
    }
}

} // namespace brimora
