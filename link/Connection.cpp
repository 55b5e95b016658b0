#include "link/Connection.h"

#include "core/DisplayMirror.h"
#include "core/FramePipeline.h"
#include "core/KeyButtons.h"
#include "core/PlantMessages.h"
#include "link/MqttPublisher.h"
#include "link/PortWatch.h"
#include "link/SerialPort.h"

#include <QThread>
#include <QTimer>

#include <algorithm>
#include <filesystem>

namespace brimora {

namespace {

// A second that already names files: looked at again this often.
constexpr int StampCheckMs = 50;
// Tries to begin a connection at the program's end, when its second is taken, 50 ms apart.
constexpr int FinalStampTries = 30;
// The clock's synchronisation is looked at again this often.
constexpr int ClockLookMs = 60000;

} // namespace

Connection::Connection(ConnectionObserver &observer, QObject *parent) : QObject(parent), Observer(observer) {
    Watch = new MachineWatch(this);
    connect(Watch, &MachineWatch::Found, this, &Connection::TryReconnect);
    StampTimer = new QTimer(this);
    StampTimer->setSingleShot(true);
    StampTimer->setInterval(StampCheckMs);
    connect(StampTimer, &QTimer::timeout, this, &Connection::Begin);
    RetryTimer = new QTimer(this);
    connect(RetryTimer, &QTimer::timeout, this, &Connection::Retry);
    // A copy of the trail and of every chain's links for the broker, kept until there is one.
    auto link = [this](const std::string &file, const ChainLink &l) {
        if (AuditCopies || UnsentCopies.size() < MaxUnsentCopies) // no message made only to be dropped
            CopyOff(ChainLinkJson(std::filesystem::u8path(file).filename().u8string(), l));
    };
    Logbook.SetChainSink(link);
    Logbook.Audit().SetChainSink(link);
    Logbook.Audit().SetSink([this](const AuditEvent &e) { CopyOff(AuditEventJson(e)); });
    ClockTimer = new QTimer(this);
    ClockTimer->setInterval(ClockLookMs);
    connect(ClockTimer, &QTimer::timeout, this, &Connection::LookAtClock);
    SetLimits(SessionLimits());
}

Connection::~Connection() { delete Port; }

void Connection::SetPublisher(MqttPublisher *publisher) {
    Publisher = publisher;
    if (!publisher) {
        Logbook.SetMessageSink({});
        Logbook.SetBeforeSave({});
        CopyAudit(nullptr);
        return;
    }
    Logbook.SetMessageSink([publisher](bool fill, std::string json) {
        fill ? publisher->PublishFill(std::move(json)) : publisher->PublishFrame(std::move(json));
    });
    Logbook.SetBeforeSave([publisher] { publisher->Persist(); });
}

void Connection::SetLimits(SessionLimits limits) {
    Logbook.SetLimits(limits);
    // The session keeps the pause between tries; the clock looks a few times per pause.
    RetryTimer->setInterval(int(std::clamp<int64_t>(limits.CsvRetryMs / 4, 10, 250)));
}

// --- opening -------------------------------------------------------------------------------------

bool Connection::OpenPort(const QString &port, std::string &error) {
    delete Port;
    Port = new SerialPort(this);
    // On the port's reader thread: the hook only wakes whoever drains.
    Port->SetArrivalHook(ArrivalHook);
    if (!Port->Open(port)) {
        error = Port->LastErrorText().toStdString();
        if (Port->PermissionDenied() && !Port->Busy())
            error += "; the user must belong to the group that owns the device (usually dialout)";
        delete Port;
        Port = nullptr;
        return false;
    }
    connect(Port, &SerialPort::DeviceLost, this, &Connection::OnDeviceLost);
    return true;
}

void Connection::ClosePort() {
    Taken.clear(); // purged with the rest
    if (!Port)
        return;
    Port->Purge();
    Port->Close();
    Port->deleteLater();
    Port = nullptr;
}

bool Connection::Open(const LinkOptions &options, std::string &error) {
    if (Current != Phase::Idle) {
        error = "the last connection has not ended yet";
        return false;
    }
    Options = options;
    Ending = false;
    Logbook.SetDirectory(options.Output);
    Logbook.Audit().SetFolder(options.Output);
    Watch->Remember(options.Port);
    if (!OpenPort(options.Port, error)) {
        Audit("connect", options.Port.toStdString(), std::string(), "not opened: " + error);
        return false;
    }
    Again = false;
    Current = Phase::Starting;
    Observer.Opened(options.Port, false, QString());
    Begin();
    return true;
}

void Connection::Wait(const LinkOptions &options) {
    if (Current != Phase::Idle)
        return;
    Options = options;
    Logbook.SetDirectory(options.Output);
    Logbook.Audit().SetFolder(options.Output);
    Watch->Remember(options.Port);
    StartWaiting();
}

// The connection begins once its second names no files yet (a connect within the second of the
// last one, a service restarted at once): a connection has its files, and its name in the plant's
// messages, to itself. Until then the port keeps what comes.
void Connection::Begin() {
    if (Current != Phase::Starting)
        return;
    ConnectionOptions options;
    static_cast<RunOptions &>(options) = Options;
    options.Stamp = Time.FileStamp();
    options.SaveAfterMs = int64_t(Options.SaveEverySeconds) * 1000;
    options.Publishing = Publisher != nullptr;
    if (!Logbook.ClaimStamp(options.Stamp, options.Units, options.Logging)) {
        StampTimer->start();
        return;
    }
    KeyFailing = false;
    Logbook.Connect(options);
    Current = Phase::Connected;
    LastFillTime.clear();
    Observer.Began(options, Again);
    const std::string log = Logbook.LogPath();
    Audit(Again ? "reconnect" : "connect", Options.Port.toStdString(), std::string(),
          log.empty() ? "not logging" : "logging to " + log);
    SayState(LineConnected);
    // Bytes that came before the connection began.
    if (ArrivalHook && HasData())
        ArrivalHook();
}

// --- lines -----------------------------------------------------------------------------------------

bool Connection::HasData() const { return Port && (!Taken.empty() || Port->HasDataWaiting()); }

bool Connection::NextLine(ArrivedLine &line, size_t batch) {
    if (Taken.empty()) {
        // The port's lock is taken once for the whole batch, not per line: the port's reader
        // thread takes it at every arrival.
        size_t dropped = 0;
        const size_t lines = Port->TakeLines(Taken, std::max<size_t>(batch, 1), dropped);
        if (dropped > 0)
            Observer.BytesDropped(dropped);
        if (lines == 0)
            return false; // only part of a line: the rest begins a later drain
    }
    line = std::move(Taken.front());
    Taken.pop_front();
    return true;
}

size_t Connection::Drain(size_t limit, const std::function<bool()> &goOn) {
    size_t taken = 0;
    ArrivedLine line;
    while (taken < limit && Current == Phase::Connected && Port && NextLine(line, limit - taken)) {
        HandleLine(line.Text, line.At);
        ++taken;
        if (goOn && !goOn())
            break;
    }
    return taken;
}

void Connection::TakeTheRest() {
    if (!Port || Current != Phase::Connected)
        return;
    Port->ReadPending();
    Drain();
    std::string line;
    ArrivalTime at;
    while (Port && Current == Phase::Connected && Port->TakeHeldLine(line, &at))
        HandleLine(line, at);
}

// One line through the session, at the instant it arrived; the observer applies what it did.
void Connection::HandleLine(const std::string &line, const ArrivalTime &at) {
    if (line.empty())
        return; // a bare line end is no data
    const bool framed = IsFrame(line);
    Observer.LineRead(line, framed);
    if (!framed)
        return;
    const LineOutcome out = Logbook.Line(line, Time.At(at, Publisher != nullptr));
    if (!out.Frame.Decoded)
        return;
    // The machine waits for Set at calibration step 22 whichever program is attached.
    if (out.Frame.RequestSetShort) {
        Audit("calibration", "the machine waits for Set at step 22", std::string(), "Set short sent");
        AskKey(KeySetShort);
    }
    Observer.FrameDone(out, Logbook.Status());
    ReportSaves(out.Fills, out.FillsSaved, out.Save);
    if (Publisher && (!out.Fills.empty() || at.SteadyMs - LastStateMs >= 1000))
        SayState(LineConnected);
    // The clock also saves rows by their age when no frame follows them.
    if (!out.FillsSaved.Ok || !out.Save.Ok ||
        ((Logbook.AgeWaiting() || Logbook.Audit().Waiting()) && !RetryTimer->isActive()))
        ArmRetry();
}

void Connection::SayState(const char *line) {
    if (!Publisher)
        return;
    const ArrivalTime now = ArrivalTime::Now();
    LastStateMs = now.SteadyMs;
    MachineState state;
    state.Line = line;
    const bool connected = Current == Phase::Connected;
    if (connected && Logbook.FramesDecoded() > 0) {
        // The display as the window shows it: the key inferred across frames is the session's.
        const std::string text = MirrorDisplay(Logbook.Status(), Options.Units, Logbook.Notice(), false).Text;
        const size_t split = text.find("\r\n");
        state.Display1 = text.substr(0, split);
        state.Display2 = split == std::string::npos ? std::string() : text.substr(split + 2);
        state.Filling = Logbook.Status().FillStatus == 1 || Logbook.Status().FillStatus == 2;
        state.Containers = Logbook.Status().ContainerNumber;
    }
    state.Connection = connected ? Logbook.Options().Stamp : std::string();
    state.Batch = Logbook.Batch();
    state.Article = Logbook.Article();
    state.LastFillSeq = connected ? Logbook.FillsNumbered() : 0;
    state.LastFillTime = LastFillTime;
    state.Time = Time.At(now, true).IsoTime;
    Publisher->PublishState(StateJson(state));
}

void Connection::ReportSaves(const std::vector<EndedFill> &fills, const FillsSave &fillsSaved,
                             const SaveOutcome &rowsSaved) {
    // A refusal once per episode and reason, and its end: not every retry.
    for (const SaveOutcome *save : {&fillsSaved, &rowsSaved}) {
        const char *what = save == &fillsSaved ? "fills" : "rows";
        if (save->Tried && !save->Ok && (save->EpisodeStarted || save->ReasonChanged))
            Audit("save refused", save->Path, what, save->Error);
        else if (save->Tried && save->Ok && save->Recovered)
            Audit("save recovered", what, std::string(), "saved");
    }
    if (!fills.empty()) {
        const FillRecord &last = fills.back().Record;
        LastFillTime = last.EndIsoTime.empty() ? last.EndTime : last.EndIsoTime;
        Observer.FillsEnded(fills);
    }
    if (fillsSaved.Tried)
        Observer.FillsSaved(fillsSaved);
    if (rowsSaved.Tried)
        Observer.RowsSaved(rowsSaved);
}

// --- keys ------------------------------------------------------------------------------------------

void Connection::AskKey(char key) {
    if (Steps)
        Steps->AskKey(key);
    else
        WriteKey(key);
}

bool Connection::WriteKey(char key) {
    if (!Port)
        return false;
    // A machine that does not take bytes leaves the link up: the key is said not to be sent, and
    // the next key that goes out says so too.
    if (!Port->ReadyToWrite() || Port->HasPortFault() || !Port->WriteByte(key)) {
        const std::string reason = Port->LastErrorText().isEmpty() ? "port busy" : Port->LastErrorText().toStdString();
        Audit("key", KeyAuditName(key), std::string(), "not written: " + reason);
        KeyFailing = true;
        Observer.KeyWritten(false, reason);
        return false;
    }
    Audit("key", KeyAuditName(key), std::string(), "written");
    if (KeyFailing) {
        KeyFailing = false;
        Observer.KeyWritten(true, std::string());
    }
    return true;
}

// --- the end ---------------------------------------------------------------------------------------

void Connection::Close() {
    switch (Current) {
    case Phase::Waiting:
        Watch->Stop();
        Current = Phase::Idle;
        Observer.StoppedWaiting();
        break;
    case Phase::Starting:
        LostEnd = WaitAfterEnd = false;
        End(); // the link never started: no step to wait for
        break;
    case Phase::Connected:
        LostEnd = WaitAfterEnd = false;
        RequestEnd();
        break;
    case Phase::Idle:
    case Phase::Closing:
        break;
    }
}

void Connection::RequestEnd() {
    if (Current == Phase::Connected && Steps && Steps->AskEnd()) {
        Current = Phase::Closing;
        return;
    }
    End();
}

void Connection::OnDeviceLost(const QString &reason) {
    if (Current != Phase::Connected && Current != Phase::Starting)
        return;
    // Whole lines the machine sent before it went are the operator's data: they are logged before
    // the end saves the log and purges what is left.
    ArrivedLine taken;
    while (Port && Current == Phase::Connected && !Taken.empty() && NextLine(taken, 0))
        HandleLine(taken.Text, taken.At);
    std::string line;
    ArrivalTime at;
    while (Port && Current == Phase::Connected && Port->TakeHeldLine(line, &at))
        HandleLine(line, at);
    Observer.DeviceLost(reason.toStdString());
    Audit("device lost", Options.Port.toStdString(), std::string(), reason.toStdString());
    SayState(LineLost);
    LostEnd = true;
    WaitAfterEnd = Options.Reconnect;
    RequestEnd();
}

void Connection::End() {
    if (Current == Phase::Idle || Current == Phase::Waiting)
        return;
    StampTimer->stop();
    const EndOutcome end = Logbook.Disconnect(ArrivalTime::Now().SteadyMs);
    ReportSaves(end.Fills, end.FillsSaved, end.Save);
    ClosePort();
    const bool lost = LostEnd;
    const bool wait = WaitAfterEnd && !Ending;
    LostEnd = WaitAfterEnd = false;
    Current = Phase::Idle;
    Audit("disconnect", Options.Port.toStdString(), std::string(),
          end.Saved ? "every row and fill saved" : "rows or fills wait for the disk");
    Observer.Ended(end, lost);
    if (!lost && !wait)
        SayState(LineDisconnected);
    if (wait)
        StartWaiting();
    ArmRetry();
}

bool Connection::Finish() {
    Ending = true;
    if (Current == Phase::Waiting) {
        Watch->Stop();
        Current = Phase::Idle;
    }
    // What the port holds is logged: a connection still waiting for a second of its own gets one.
    for (int i = 0; i < FinalStampTries && Current == Phase::Starting; ++i) {
        Begin();
        if (Current == Phase::Starting)
            QThread::msleep(StampCheckMs);
    }
    TakeTheRest();
    LostEnd = WaitAfterEnd = false;
    End();
    RetryTimer->stop();
    return SaveLeftovers();
}

bool Connection::SaveLeftovers() {
    const int64_t now = ArrivalTime::Now().SteadyMs;
    if (Logbook.UnsavedFills() > 0)
        Observer.FillsSaved(Logbook.SaveFills(now));
    if (Logbook.UnsavedRows() > 0)
        Observer.RowsSaved(Logbook.SaveRows(now));
    return Logbook.UnsavedRows() == 0 && Logbook.UnsavedFills() == 0;
}

// --- waiting and reconnecting --------------------------------------------------------------------

void Connection::StartWaiting() {
    Current = Phase::Waiting;
    Audit("waiting", Watch->Port().Location, std::string(), "for the device");
    Observer.Waiting(Watch->Port().Location);
    SayState(LineWaiting);
    Watch->Start();
}

void Connection::TryReconnect(const QString &choice) {
    if (Current != Phase::Waiting)
        return;
    // A reconnect is a new connection with files of its own: not within a second that names one.
    if (!Logbook.StampFree(Time.FileStamp(), Options.Units, Options.Logging))
        return;
    std::string error;
    if (!OpenPort(choice, error))
        return; // not ready to be opened yet: the next look tries again
    Watch->Stop();
    const bool renamed = choice.toStdString() != Watch->Port().Location;
    Options.Port = choice;
    Watch->Remember(choice);
    Again = true;
    Current = Phase::Starting;
    Observer.Opened(choice, true, renamed ? choice : QString());
    Begin();
}

void Connection::CopyAudit(MqttPublisher *publisher) {
    AuditCopies = publisher;
    if (!publisher)
        return;
    for (std::string &json : UnsentCopies)
        publisher->PublishAudit(std::move(json));
    UnsentCopies.clear();
}

void Connection::CopyOff(std::string json) {
    if (AuditCopies)
        AuditCopies->PublishAudit(std::move(json));
    else if (UnsentCopies.size() < MaxUnsentCopies)
        UnsentCopies.push_back(std::move(json));
}

void Connection::BeginAudit(const std::string &folder, const AuditIdentity &identity, const std::string &program) {
    Logbook.Audit().SetFolder(folder);
    Logbook.Audit().SetIdentity(identity);
    Audit("start", program, std::string(), identity.Version);
    ClockState.clear();
    LookAtClock();
    ClockTimer->start();
}

void Connection::LookAtClock() {
    const std::string state = ClockSyncState();
    if (state != ClockState)
        Audit("clock", "the PC's clock", ClockState, state);
    ClockState = state;
}

void Connection::EndAudit(bool saved) {
    ClockTimer->stop();
    Audit("end", std::string(), std::string(), saved ? "every row and fill saved" : "rows or fills not saved");
}

void Connection::Audit(const std::string &event, const std::string &detail, const std::string &oldValue,
                       const std::string &newValue) {
    if (!Logbook.Audit().Record(event, detail, oldValue, newValue))
        ArmRetry();
    SayAuditState();
}

void Connection::SayAuditState() {
    const bool failing = Logbook.Audit().Waiting();
    if (failing == AuditFailing)
        return;
    AuditFailing = failing;
    Observer.AuditSaved(!failing, failing ? Logbook.Audit().LastError() : std::string());
}

// --- refused saves ---------------------------------------------------------------------------------

// Rows and fills the disk refused are tried again by the clock, whether or not frames come: also
// while the device is away or the link is down, when nothing else would save them.
void Connection::ArmRetry() {
    if (!Logbook.RetryWaiting() && !Logbook.AgeWaiting() && !Logbook.Audit().Waiting())
        RetryTimer->stop();
    else if (!RetryTimer->isActive())
        RetryTimer->start();
}

void Connection::Retry() {
    const int64_t now = ArrivalTime::Now().SteadyMs;
    // Each reported before the next is tried: the status after one save sees the other still waiting.
    ReportSaves({}, Logbook.RetryFills(now), SaveOutcome());
    ReportSaves({}, FillsSave(), Logbook.RetryRows(now));
    ReportSaves({}, FillsSave(), Logbook.SaveAged(now));
    if (Logbook.Audit().Waiting())
        Logbook.Audit().Retry();
    SayAuditState();
    ArmRetry();
}

} // namespace brimora

// The meta-object code in this file's unit: compiled with the headers already read here.
#include "moc_Connection.cpp"
