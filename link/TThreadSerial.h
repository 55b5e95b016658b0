#pragma once

#include "DeviceStatus.h"
#include "LinkControl.h"

#include <QObject>
#include <QThread>

#include <memory>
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
// the window thread (the thread of `stepsOwner`), blocking until that step has run. It also carries
// the last line and the decoded status, which only the window thread touches.
class TThreadSerial : public QThread {
    Q_OBJECT

public:
    TThreadSerial(bool createSuspended, const std::string& units, std::shared_ptr<LinkControl> link,
                  QObject* stepsOwner, LinkSteps* steps);

    std::string Frame;
    bool FrameValid = false;
    DeviceStatus Status;
    const std::string Units;

protected:
    void run() override;

private:
    void RunStep(void (LinkSteps::*step)());

    // Shared so that the lock outlives the window should the reader still be leaving its loop.
    std::shared_ptr<LinkControl> Link;
    QObject* StepsOwner;
    LinkSteps* Steps;
};

} // namespace brimora
