#pragma once

#include "FrameClock.h"
#include "PlantSettings.h"
#include "PortChoice.h"
#include "PortWatch.h"
#include "Session.h"

#include <QObject>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QTimer;

namespace brimora {

class MqttPublisher;
class SerialPort;

// The logger without a window: the window's session (per-frame rule, log rows, CSV and fills files,
// plant messages) driven from the port, with lost device and reconnect, on the thread of a
// QCoreApplication. Every connection event
// is one line to `log`; frames and fills also go to the publisher when there is one.
class HeadlessLogger : public QObject {
    Q_OBJECT

public:
    using EventLog = std::function<void(const std::string &)>;

    HeadlessLogger(HeadlessSettings settings, EventLog log, MqttPublisher *publisher, QObject *parent = nullptr);
    ~HeadlessLogger() override;

    // Opens the port; with reconnect on, a port that is not there yet is waited for. False with
    // the reason when the port cannot be opened and will not be waited for.
    bool Start(std::string &error);
    // Takes the whole lines already received, saves every row and fill and closes the port.
    // False when rows remain that could not be saved.
    bool Stop();

    uint64_t FramesLogged() const { return Logging.FramesDecoded(); }
    size_t UnsavedRows() const { return Logging.UnsavedRows(); }

private:
    // `again`: a reconnect after the device was lost.
    bool Open(const QString &port, bool again, std::string &error);
    void BeginConnection();
    void Drain();
    // Called by name from the port's reader thread: Qt then makes and frees the call itself, and
    // a thread checker sees no object of ours handed between threads without a lock it knows.
    Q_INVOKABLE void DrainSoon();
    void HandleLine(const std::string &line);
    void ApplySave(const SaveOutcome &save);
    void OnDeviceLost(const QString &reason);
    bool EndConnection();
    void TryReconnect(const QString &port);
    void Event(const std::string &text) const;

    const HeadlessSettings Settings;
    const EventLog Log;
    MqttPublisher *const Publisher;
    SerialPort *Serial = nullptr;
    MachineWatch *Watch = nullptr; // looks for a lost machine
    QTimer *DrainTimer = nullptr;
    std::atomic<bool> DrainAsked{false};
    QTimer *StampTimer = nullptr; // a port opened within a second that already names files
    bool Again = false;
    QString OpenedPort;
    FrameClock Clock;
    Session Logging;
};

} // namespace brimora
