#pragma once

#include "core/PlantSettings.h"
#include "link/Connection.h"

#include <QObject>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

class QTimer;

namespace brimora {

class MqttPublisher;

// The logger without a window: the connection the window drives too, driven from the event loop
// of a QCoreApplication, its lines handled in batches (each keeps the time it arrived). Every
// connection event is one line to `log`.
class HeadlessLogger : public QObject, private ConnectionObserver {
    Q_OBJECT

public:
    using EventLog = std::function<void(const std::string &)>;

    // `version`: the program's, in its audit trail.
    HeadlessLogger(HeadlessSettings settings, EventLog log, MqttPublisher *publisher, const std::string &version,
                   QObject *parent = nullptr);
    ~HeadlessLogger() override;

    // Opens the port; with reconnect on, a port that is not there yet is waited for. False with
    // the reason when the port cannot be opened and will not be waited for.
    bool Start(std::string &error);
    // Takes the whole lines already received, saves every row and fill and closes the port.
    // False when rows remain that could not be saved.
    bool Stop();

    // The publisher has started: the audit trail's copies go to it from now on.
    void CopyAudit(MqttPublisher *publisher) { Link->CopyAudit(publisher); }
    uint64_t FramesLogged() const { return Link->Run().FramesDecoded(); }

private:
    std::string BatchText; // said at the start
    std::string KeptError; // the kept batch could not be written
    // Called by name from the port's reader thread: Qt then makes and frees the call itself, and
    // a thread checker sees no object of ours handed between threads without a lock it knows.
    Q_INVOKABLE void DrainSoon();
    void Drain();
    void Event(const std::string &text) const;

    void Opened(const QString &port, bool again, const QString &cameBackAs) override;
    void Began(const ConnectionOptions &options, bool again) override;
    void BytesDropped(size_t count) override;
    void RowsSaved(const SaveOutcome &save) override;
    void FillsSaved(const FillsSave &save) override;
    void KeyWritten(bool ok, const std::string &reason) override;
    void DeviceLost(const std::string &reason) override;
    void AuditSaved(bool ok, const std::string &reason) override;
    void Waiting(const std::string &location) override;

    const HeadlessSettings Settings;
    const EventLog Log;
    Connection *Link = nullptr;
    QTimer *DrainTimer = nullptr;
    std::atomic<bool> DrainAsked{false};
    QString OpenedPort;
};

} // namespace brimora
