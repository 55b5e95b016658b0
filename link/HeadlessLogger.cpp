#include "HeadlessLogger.h"

#include "CsvLog.h"
#include "KeyButtons.h"
#include "MqttPublisher.h"
#include "SerialPort.h"

#include <QThread>
#include <QTimer>

namespace brimora {

namespace {

constexpr int StampCheckMs = 100;
// A logger that shows nothing handles its lines ten times a second.
constexpr int DrainIntervalMs = 100;

std::string ToStd(const QString &text) { return text.toUtf8().toStdString(); }

} // namespace

HeadlessLogger::HeadlessLogger(HeadlessSettings settings, EventLog log, MqttPublisher *publisher, QObject *parent)
    : QObject(parent), Settings(std::move(settings)), Log(std::move(log)), Publisher(publisher) {
    Watch = new MachineWatch(this);
    connect(Watch, &MachineWatch::Found, this, &HeadlessLogger::TryReconnect);
    DrainTimer = new QTimer(this);
    DrainTimer->setSingleShot(true);
    DrainTimer->setInterval(DrainIntervalMs);
    connect(DrainTimer, &QTimer::timeout, this, &HeadlessLogger::Drain);
    StampTimer = new QTimer(this);
    StampTimer->setSingleShot(true);
    StampTimer->setInterval(StampCheckMs);
    connect(StampTimer, &QTimer::timeout, this, &HeadlessLogger::BeginConnection);
    Logging.SetDirectory(Settings.Output);
    // A batch lasts as long as the program: it is named after its start.
    Logging.SetBatch(Clock.FileStamp(), std::string());
    if (Publisher) {
        Logging.SetMessageSink([this](bool fill, std::string json) {
            fill ? Publisher->PublishFill(std::move(json)) : Publisher->PublishFrame(std::move(json));
        });
        Logging.SetBeforeSave([this] { Publisher->Persist(); });
    }
}

HeadlessLogger::~HeadlessLogger() { delete Serial; }

void HeadlessLogger::Event(const std::string &text) const {
    if (Log)
        Log(text);
}

bool HeadlessLogger::Start(std::string &error) {
    const QString port = QString::fromStdString(Settings.Port);
    Watch->Remember(port);
    if (Open(port, false, error))
        return true;
    if (!Settings.Reconnect)
        return false;
    Event("could not open " + Settings.Port + " (" + error + "); waiting for the device");
    error.clear();
    Watch->Start();
    return true;
}

bool HeadlessLogger::Open(const QString &port, bool again, std::string &error) {
    delete Serial;
    Serial = new SerialPort(this);
    // The port reads every arrival at once, on its own thread; the lines are handled in batches.
    // One call is asked of this thread per batch, not one per arrival.
    DrainAsked = false;
    Serial->SetArrivalHook([this] {
        if (!DrainAsked.exchange(true))
            QMetaObject::invokeMethod(this, "DrainSoon", Qt::QueuedConnection);
    });
    if (!Serial->Open(port)) {
        error = ToStd(Serial->LastErrorText());
        if (Serial->PermissionDenied())
            error += "; the user must belong to the group that owns the device (usually dialout)";
        delete Serial;
        Serial = nullptr;
        return false;
    }
    connect(Serial, &SerialPort::DeviceLost, this, &HeadlessLogger::OnDeviceLost);
    Again = again;
    OpenedPort = port;
    BeginConnection();
    return true;
}

// The connection begins once its second names no files yet (a service restarted at once): a
// connection has its files, and its name in the plant's messages, to itself. Until then the
// port keeps what comes.
void HeadlessLogger::BeginConnection() {
    if (!Serial)
        return;
    ConnectionOptions options;
    options.Stamp = Clock.FileStamp();
    options.Units = Settings.Units;
    options.Logging = Settings.Logging;
    options.Autosave = size_t(Settings.Autosave);
    options.Publishing = Publisher != nullptr;
    if (!Logging.StampFree(options.Stamp, options.Units, options.Logging)) {
        StampTimer->start();
        return;
    }
    Logging.Connect(options);
    const std::string where = Settings.Logging
                                  ? ", logging to " + CsvFileName(Settings.Output, options.Stamp, Settings.Units)
                                  : ", logging off";
    Event((Again ? "reconnected to " : "connected to ") + ToStd(OpenedPort) + where);
    // Bytes that came before the port was watched.
    QTimer::singleShot(0, this, &HeadlessLogger::Drain);
}

void HeadlessLogger::DrainSoon() {
    if (!DrainTimer->isActive())
        DrainTimer->start();
}

void HeadlessLogger::Drain() {
    // Asked again from here on: lines that come while these are handled call for the next batch.
    DrainAsked = false;
    while (Serial && Logging.Connected() && Serial->HasDataWaiting()) {
        const std::string line = Serial->NextLine();
        if (const size_t dropped = Serial->TakeDroppedBytes())
            Event(std::to_string(dropped) + " bytes without a line end dropped");
        if (line.empty() && Serial->LastError() == SerialPort::TimeoutCode)
            break;
        HandleLine(line);
    }
}

void HeadlessLogger::HandleLine(const std::string &line) {
    LineOutcome out = Logging.Line(line, Clock.Now(Publisher != nullptr));
    if (!out.Frame.Decoded)
        return;
    // The machine waits for Set at calibration step 22 whether a window or this logger is attached.
    if (out.Frame.RequestSetShort && Serial && Serial->WaitWritable(1) && !Serial->HasPortFault())
        Serial->WriteByte(KeySetShort);
    if (!out.FillsError.empty())
        Event("fills file " + out.FillsError);
    ApplySave(out.Save);
}

void HeadlessLogger::ApplySave(const SaveOutcome &save) {
    // The latest reason while an episode lasts, but one line for the episode.
    if (!save.Ok && (save.EpisodeStarted || save.ReasonChanged))
        Event("CSV save failed: " + save.Path + " (" + save.Error + "); " + std::to_string(Logging.UnsavedRows()) +
              " rows kept in memory");
    if (save.Recovered)
        Event("CSV saved again");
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
        Event("waiting for the device on " + Watch->Port().Location);
        Watch->Start();
    }
}

bool HeadlessLogger::EndConnection() {
    StampTimer->stop();
    const EndOutcome end = Logging.Disconnect();
    if (!end.FillsError.empty())
        Event("fills file " + end.FillsError);
    ApplySave(end.Save);
    if (Serial) {
        Serial->Purge();
        Serial->Close();
        Serial->deleteLater();
        Serial = nullptr;
    }
    return end.Saved;
}

void HeadlessLogger::TryReconnect(const QString &choice) {
    std::string error;
    if (Serial || !Open(choice, true, error))
        return;
    Watch->Stop();
    if (ToStd(choice) != Watch->Port().Location)
        Event("the machine came back as " + ToStd(choice));
    Watch->Remember(choice);
}

bool HeadlessLogger::Stop() {
    Watch->Stop();
    // What the port holds is logged: a connection still waiting for a free second gets one.
    for (int i = 0; i < 30 && Serial && !Logging.Connected(); ++i) {
        BeginConnection();
        if (!Logging.Connected())
            QThread::msleep(50);
    }
    if (Serial) {
        Serial->ReadPending();
        Drain();
        std::string line;
        while (Serial->TakeHeldLine(line))
            HandleLine(line);
    }
    const bool saved = EndConnection();
    // Rows an earlier connection left, when no connection was open.
    if (Logging.UnsavedRows() > 0)
        ApplySave(Logging.SaveRows());
    if (Logging.UnsavedRows() > 0 || !saved)
        Event(std::to_string(Logging.UnsavedRows()) + " log rows could not be saved to " + Settings.Output + " (" +
              Logging.SaveFailReason() + ")");
    return saved && Logging.UnsavedRows() == 0 && Logging.UnsavedFills() == 0;
}

} // namespace brimora
