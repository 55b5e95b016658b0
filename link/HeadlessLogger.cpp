#include "HeadlessLogger.h"

#include "CsvLog.h"
#include "FramePipeline.h"
#include "KeyButtons.h"
#include "MqttPublisher.h"
#include "PlantMessages.h"
#include "SerialPort.h"

#include <QDateTime>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

namespace brimora {

namespace {

constexpr int ReconnectCheckMs = 500;
constexpr int CsvRetryIntervalMs = 1000;
constexpr size_t CsvBatchRows = 1000;

std::string ToStd(const QString &text) { return text.toUtf8().toStdString(); }

std::string FileStampNow() { return FormatFileStamp(ToLocalTime(QDateTime::currentDateTime())); }

bool SecondTaken(const std::string &directory, const std::string &stamp, const std::string &units) {
    return QFileInfo::exists(QString::fromStdString(CsvFileName(directory, stamp, units))) ||
           QFileInfo::exists(QString::fromStdString(WithTrailingSeparator(directory) + FillsBaseName(stamp, units)));
}

void SendSetShort(SerialPort *serial) {
    if (serial && serial->WaitWritable(1) && !serial->HasPortFault())
        serial->WriteByte(KeySetShort);
}

} // namespace

HeadlessLogger::HeadlessLogger(HeadlessSettings settings, EventLog log, MqttPublisher *publisher, QObject *parent)
    : QObject(parent), Settings(std::move(settings)), Log(std::move(log)), Publisher(publisher) {
    ReconnectTimer = new QTimer(this);
    ReconnectTimer->setInterval(ReconnectCheckMs);
    connect(ReconnectTimer, &QTimer::timeout, this, &HeadlessLogger::TryReconnect);
    Options.Units = Settings.Units;
    Options.Logging = Settings.Logging;
    Options.ShowDetails = false;
}

HeadlessLogger::~HeadlessLogger() { delete Serial; }

void HeadlessLogger::Event(const std::string &text) const {
    if (Log)
        Log(text);
}

bool HeadlessLogger::Start(std::string &error) {
    const QString port = QString::fromStdString(Settings.Port);
    ConnectedPort = DescribePort(port);
    if (Open(port, false, error))
        return true;
    if (!Settings.Reconnect)
        return false;
    Event("could not open " + Settings.Port + " (" + error + "); waiting for the device");
    error.clear();
    ReconnectTimer->start();
    return true;
}

bool HeadlessLogger::Open(const QString &port, bool again, std::string &error) {
    delete Serial;
    Serial = new SerialPort(this);
    if (!Serial->Open(port)) {
        error = ToStd(Serial->LastErrorText());
        if (Serial->PermissionDenied())
            error += "; the user must belong to the group that owns the device (usually dialout)";
        delete Serial;
        Serial = nullptr;
        return false;
    }
    Serial->SetPace(SerialPort::HeadlessPaceMs);
    connect(Serial, &SerialPort::DataArrived, this, &HeadlessLogger::Drain);
    connect(Serial, &SerialPort::DeviceLost, this, &HeadlessLogger::OnDeviceLost);
    ConnectStamp = FileStampNow();
    // A file of this second may be an earlier run's (a service restarted at once): a connection
    // has its files, and its name in the plant's messages, to itself.
    for (int i = 0; i < 30 && Settings.Logging && SecondTaken(Settings.Output, ConnectStamp, Settings.Units); ++i) {
        QThread::msleep(50);
        ConnectStamp = FileStampNow();
    }
    Status = DeviceStatus();
    NoticeCode = 0;
    Fills = FillTracker(Settings.Units);
    ConnectClock.start();
    Sequence = 0;
    CsvFailing = false;
    std::string where = Settings.Logging ? ", logging to " + CsvFileName(Settings.Output, ConnectStamp, Settings.Units)
                                         : ", logging off";
    Event((again ? "reconnected to " : "connected to ") + ToStd(port) + where);
    // Bytes that came before the port was watched.
    QTimer::singleShot(0, this, &HeadlessLogger::Drain);
    return true;
}

void HeadlessLogger::Drain() {
    while (Serial && Serial->WaitForData(0)) {
        const std::string line = Serial->ReadLine(0);
        if (const size_t dropped = Serial->TakeDroppedBytes())
            Event(std::to_string(dropped) + " bytes without a line end dropped");
        if (line.empty() && Serial->LastError() == SerialPort::TimeoutCode)
            break;
        HandleLine(line);
    }
}

void HeadlessLogger::HandleLine(const std::string &line) {
    if (!IsFrame(line))
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const std::string time = Times.LogTime(now);
    const FrameResult r = ApplyFrame(line, Status, NoticeCode, HoldMark, Options, time);
    if (!r.Decoded)
        return;
    ++Frames;
    // The machine waits for Set at calibration step 22 whether a window or this logger is attached.
    if (r.RequestSetShort)
        SendSetShort(Serial);
    if (Publisher)
        Publisher->PublishFrame(FrameJson(++Sequence, ConnectStamp, Times.IsoTime(now), Settings.Units, Status));
    const double seconds = double(ConnectClock.elapsed()) / 1000;
    for (const FillRecord &record : Fills.Add(SampleOf(Status, seconds, time)))
        RecordFill(record);
    if (r.Row) {
        Rows.Append(*r.Row, CsvBaseName(ConnectStamp, Settings.Units));
        if (Rows.Count() >= size_t(Settings.Autosave) && (!CsvFailing || CsvRetryClock.elapsed() >= CsvRetryIntervalMs))
            SaveRows();
    }
}

void HeadlessLogger::RecordFill(const FillRecord &record) {
    if (Publisher)
        Publisher->PublishFill(FillJson(record, ConnectStamp, Settings.Units));
    if (!Settings.Logging)
        return;
    UnsavedFills.emplace_back(FillsBaseName(ConnectStamp, Settings.Units), FillsRowLine(record));
    SaveFills();
}

bool HeadlessLogger::SaveFills() {
    while (!UnsavedFills.empty()) {
        const auto &[file, line] = UnsavedFills.front();
        const std::string path = WithTrailingSeparator(Settings.Output) + file;
        const FileResult result = AppendWithHeader(path, FillsHeaderLine(), line);
        if (!result.Ok) {
            Event("fills file " + path + " not saved (" + result.Error + ")");
            return false;
        }
        UnsavedFills.erase(UnsavedFills.begin());
    }
    return true;
}

bool HeadlessLogger::SaveRows() {
    while (!Rows.Empty()) {
        const BatchSave save = SaveOldestBatch(Rows, Settings.Output, CsvBatchRows);
        if (!save.Result.Ok) {
            CsvRetryClock.start();
            // The latest reason while an episode lasts, but one line for the episode.
            if (!CsvFailing || CsvFailReason != save.Result.Error)
                Event("CSV save failed: " + save.Path + " (" + save.Result.Error + "); " +
                      std::to_string(Rows.Count()) + " rows kept in memory");
            CsvFailing = true;
            CsvFailReason = save.Result.Error;
            return false;
        }
        Rows.DropFront(save.Written);
    }
    if (CsvFailing) {
        CsvFailing = false;
        Event("CSV saved again");
    }
    return true;
}

void HeadlessLogger::OnDeviceLost(const QString &reason) {
    if (!Serial)
        return;
    // Whole lines the machine sent before it went are logged before the link closes.
    std::string line;
    while (Serial->TakeHeldLine(line))
        HandleLine(line);
    Event("device lost (" + ToStd(reason) + ")");
    EndConnection();
    if (Settings.Reconnect) {
        Event("waiting for the device on " + ConnectedPort.Location);
        ReconnectTimer->start();
    }
}

bool HeadlessLogger::EndConnection() {
    if (const std::optional<FillRecord> last = Fills.Finish())
        RecordFill(*last);
    bool saved = SaveFills();
    if (Settings.Logging && !ConnectStamp.empty()) {
        const bool rows = SaveRows();
        saved = rows && saved;
        // A connection without rows still gets its file, holding the header line.
        if (rows) {
            const std::string path = CsvFileName(Settings.Output, ConnectStamp, Settings.Units);
            const FileResult created = AppendCsvText(path, std::string());
            if (!created.Ok) {
                Event("CSV save failed: " + path + " (" + created.Error + ")");
                saved = false;
            }
        }
    }
    if (Serial) {
        Serial->Purge();
        Serial->Close();
        Serial->deleteLater();
        Serial = nullptr;
    }
    return saved;
}

void HeadlessLogger::TryReconnect() {
    if (Serial)
        return;
    // A new connection has a file of its own: never within the second of the last file's name.
    if (FileStampNow() == ConnectStamp)
        return;
    const QString choice = FindReturnedPort(ConnectedPort, NeedsPortList(ConnectedPort) && ++ReconnectChecks % 2 == 0);
    std::string error;
    if (choice.isEmpty() || !Open(choice, true, error))
        return;
    ReconnectTimer->stop();
    if (ToStd(choice) != ConnectedPort.Location)
        Event("the machine came back as " + ToStd(choice));
    ConnectedPort = DescribePort(choice);
}

bool HeadlessLogger::Stop() {
    ReconnectTimer->stop();
    if (Serial) {
        Serial->ReadPending();
        Drain();
        std::string line;
        while (Serial->TakeHeldLine(line))
            HandleLine(line);
    }
    const bool saved = EndConnection();
    if (!saved)
        Event(std::to_string(Rows.Count()) + " log rows could not be saved to " + Settings.Output + " (" +
              CsvFailReason + ")");
    return saved && Rows.Empty();
}

} // namespace brimora
