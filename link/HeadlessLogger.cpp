/*
 * Runs a logging connection from an event loop and turns what happens on it into text lines for
 * the caller's log. The constructor sets up the connection, audit trail and batch, Start opens the
 * port or begins waiting for it, and Stop finishes the run. Arrivals raise an atomic flag and
 * queue DrainSoon, which starts a timer that ends in Drain on this object's thread. The connection
 * reports back through the observer methods, and Began joins the port name kept by Opened with the
 * constructor's BatchText.
 */
#include "link/HeadlessLogger.h"

#include "core/CsvLog.h"
#include "core/IniFile.h"
#include "link/LinkControl.h"

#include <QTimer>

namespace brimora {


HeadlessLogger::HeadlessLogger(HeadlessSettings settings, EventLog log, MqttPublisher *publisher,
                               const std::string &version, QObject *parent)
    : QObject(parent), Settings(std::move(settings)), Log(std::move(log)) {
    // The connection gets this object twice: as the observer it reports to and as the QObject
    // parent that deletes it. The timer is owned the same way.
    Link = new Connection(*this, this);
    DrainTimer = new QTimer(this);
    DrainTimer->setSingleShot(true);
    DrainTimer->setInterval(LinePace); // a logger that shows nothing handles its lines at the pace
    connect(DrainTimer, &QTimer::timeout, this, &HeadlessLogger::Drain);
    // One call is asked of this thread per batch, not one per arrival.
    Link->SetArrivalHook([this] {
        // exchange returns the old value, so the first arrival of a batch sees false and queues
        // the call. Later ones see true and queue nothing until Drain clears the flag.
        if (!DrainAsked.exchange(true))
            QMetaObject::invokeMethod(this, "DrainSoon", Qt::QueuedConnection);
    });
    Link->SetPublisher(publisher);
    Link->Run().SetDirectory(Settings.Output);
    Link->BeginAudit(Settings.Output,
                     {SystemUserName(), Settings.Mqtt.MachineId.empty() ? ComputerName() : Settings.Mqtt.MachineId, version},
                     "brimora-datalogger --headless");
    // A batch lasts until another is asked for, over restarts of the logger: the one kept beside
    // the logs goes on unless --batch (or the settings) names another.
    const std::string keptPath = WithTrailingSeparator(Settings.Output) + KeptBatchFileName;
    IniFile kept;
    // Load returns an error text, and empty means the file was read.
    const bool readable = kept.Load(keptPath).empty();
    const std::optional<KeptBatch> before = readable ? ReadKeptBatch(kept) : std::nullopt;
    const KeptBatch batch = ChooseBatch(Settings, before, Link->Clock().FileStamp());
    Link->Run().SetBatch(batch.Batch, batch.Article);
    Link->Run().SetArticleRules(Settings.Rules);
    Link->Run().SetOperator(Settings.Operator);
    // Writes only when the batch or article differs from what was kept, so a restart with the same
    // pair leaves the file alone.
    if (!before || before->Batch != batch.Batch || before->Article != batch.Article) {
        WriteKeptBatch(kept, batch);
        // A file that could not be read is not saved over. The error is held in KeptError until
        // Start, which logs it before opening the port.
        if (const std::string error = readable ? kept.Save(keptPath) : std::string("unreadable"); !error.empty())
            KeptError = keptPath + " not written (" + error + "); the batch is not kept over a restart";
    }
    // The closing note depends on the batch name alone: the same batch with a new article still
    // counts as kept.
    BatchText = "batch \"" + batch.Batch + "\"" + (batch.Article.empty() ? "" : ", article \"" + batch.Article + "\"") +
                (before && before->Batch == batch.Batch ? " (kept from the last run)" : "");
}

HeadlessLogger::~HeadlessLogger() = default;

void HeadlessLogger::Event(const std::string &text) const {
    if (Log)
        Log(text);
}

bool HeadlessLogger::Start(std::string &error) {
    if (!KeptError.empty())
        Event(KeptError);
    LinkOptions options;
    // Copies the part both types share as RunOptions; the port and output folder are set
    // separately below.
    static_cast<RunOptions &>(options) = Settings;
    options.Port = QString::fromStdString(Settings.Port);
    options.Output = Settings.Output;
    if (Link->Open(options, error))
        return true;
    if (!Settings.Reconnect)
        return false;
    Event("could not open " + Settings.Port + " (" + error + "); waiting for the device");
    // Waiting counts as a successful start, so the caller gets true and no leftover error text.
    error.clear();
    Link->Wait(options);
    return true;
}

void HeadlessLogger::DrainSoon() {
    // A running timer is left alone, because start() on an active QTimer begins its interval anew
    // and would put the batch off.
    if (!DrainTimer->isActive())
        DrainTimer->start();
}

void HeadlessLogger::Drain() {
    // Asked again from here on: lines that come while these are handled call for the next batch.
    DrainAsked = false;
    Link->Drain();
}

bool HeadlessLogger::Stop() {
    DrainTimer->stop();
    // The result of Finish also goes into the end of the audit trail, so EndAudit has to come
    // after it.
    const bool saved = Link->Finish();
    Link->EndAudit(saved);
    const Session &run = Link->Run();
    if (!saved)
        Event(std::to_string(run.UnsavedRows()) + " log rows could not be saved to " + Settings.Output + " (" +
              run.SaveFailReason() + ")");
    return saved;
}

// --- what the connection did, as event lines ----------------------------------------------------------

void HeadlessLogger::Opened(const QString &port, bool, const QString &cameBackAs) {
    // Kept because Began is not given the port name; its line shows whatever Opened stored last.
    OpenedPort = port;
    if (!cameBackAs.isEmpty())
        Event("the machine came back as " + cameBackAs.toStdString());
}

void HeadlessLogger::Began(const ConnectionOptions &options, bool again) {
    const std::string where = options.Logging
                                  ? ", logging to " + CsvFileName(Settings.Output, options.Stamp, options.Units)
                                  : ", logging off";
    // With logging off, port COM3 and batch B7 this reads: connected to COM3, logging off, batch
    // "B7".
    Event((again ? "reconnected to " : "connected to ") + OpenedPort.toStdString() + where + ", " + BatchText);
}

void HeadlessLogger::BytesDropped(size_t count) { Event(std::to_string(count) + " bytes without a line end dropped"); }

// A failure with neither flag set is silent, so a repeated failure adds no line, while a changed
// reason within the episode does.
void HeadlessLogger::RowsSaved(const SaveOutcome &save) {
    // The latest reason while an episode lasts, but one line for the episode.
    if (!save.Ok && (save.EpisodeStarted || save.ReasonChanged))
        Event("CSV save failed: " + save.Path + " (" + save.Error + "); " + std::to_string(Link->Run().UnsavedRows()) +
              " rows kept in memory");
    if (save.Recovered)
        Event("CSV saved again");
}

void HeadlessLogger::FillsSaved(const FillsSave &save) {
    // Here a changed reason adds no line: only the start of an episode and the recovery are
    // logged.
    if (!save.Ok && save.EpisodeStarted)
        Event("fills file " + save.Text() + "; " + std::to_string(Link->Run().UnsavedFills()) +
              " fills kept in memory");
    if (save.Recovered)
        Event("fills file saved again");
}

void HeadlessLogger::KeyWritten(bool ok, const std::string &reason) {
    Event(ok ? std::string("keys sent again") : "key not sent (" + reason + ")");
}

void HeadlessLogger::DeviceLost(const std::string &reason) { Event("device lost (" + reason + ")"); }

void HeadlessLogger::AuditSaved(bool ok, const std::string &reason) {
    Event(ok ? std::string("audit trail saved again") : "audit trail not saved: " + reason + "; its events kept in memory");
}

void HeadlessLogger::Waiting(const std::string &location) { Event("waiting for the device on " + location); }

} // namespace brimora

// The meta-object code in this file's unit: compiled with the headers already read here.
#include "moc_HeadlessLogger.cpp"
