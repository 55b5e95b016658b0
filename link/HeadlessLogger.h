#pragma once

#include "DeviceStatus.h"
#include "Fills.h"
#include "FramePipeline.h"
#include "LogBook.h"
#include "PlantSettings.h"
#include "PortChoice.h"
#include "PortWatch.h"

#include <QElapsedTimer>
#include <QObject>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QTimer;

namespace brimora {

class MqttPublisher;
class SerialPort;

// The logger without a window: the same per-frame rule, log rows, CSV and fills files, lost
// device and reconnect as the window, on the thread of a QCoreApplication. Every connection event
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

    uint64_t FramesLogged() const { return Frames; }
    size_t UnsavedRows() const { return Rows.Count(); }

private:
    // `again`: a reconnect after the device was lost.
    bool Open(const QString &port, bool again, std::string &error);
    void Drain();
    void HandleLine(const std::string &line);
    void OnDeviceLost(const QString &reason);
    bool EndConnection();
    void TryReconnect();
    bool SaveRows();
    bool SaveFills();
    void RecordFill(const FillRecord &record);
    void Event(const std::string &text) const;

    const HeadlessSettings Settings;
    const EventLog Log;
    MqttPublisher *const Publisher;
    SerialPort *Serial = nullptr;
    QTimer *ReconnectTimer = nullptr;
    unsigned ReconnectChecks = 0;
    PortDescription ConnectedPort;

    // The connection's state, as the window keeps it.
    std::string ConnectStamp;
    DeviceStatus Status;
    int32_t NoticeCode = 0;
    bool HoldMark = false;
    FrameOptions Options;
    FillTracker Fills;
    QElapsedTimer ConnectClock;
    LogClock Times;
    uint64_t Sequence = 0; // of the frames published in this connection
    uint64_t Frames = 0;   // valid frames decoded in the whole run

    LogBook Rows;
    std::vector<std::pair<std::string, std::string>> UnsavedFills; // (file, line)
    bool CsvFailing = false;
    std::string CsvFailReason;
    QElapsedTimer CsvRetryClock;
};

} // namespace brimora
