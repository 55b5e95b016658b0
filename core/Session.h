#pragma once

#include "core/AuditTrail.h"
#include "core/ReferenceTest.h"

#include "core/DeviceStatus.h"
#include "core/FillTracker.h"
#include "core/FramePipeline.h"
#include "core/LogBook.h"
#include "core/LogClock.h"
#include "core/RunOptions.h"
#include "core/Times.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace brimora {

// What a connection takes from the settings when it starts; they cannot change while it runs
// (the details can: SetShowDetails).
struct ConnectionOptions : RunOptions {
    std::string Stamp; // "yyyy-mm-dd-hh-nn-ss" of connecting: names its files and its messages
    int64_t SaveAfterMs = 0; // the age of the oldest unsaved row that makes a save due (0: none)
    bool Publishing = false; // make the plant's messages
};

struct SessionLimits {
    int64_t CsvRetryMs = 1000;  // while saves fail, the least pause between two tries
    size_t CsvBatchRows = 1000; // rows per write, so that a nearly full disk takes what fits
};

// A save of the log rows.
// A save of rows or of fills.
struct SaveOutcome {
    bool Tried = false;
    bool Ok = true;
    std::string Path;            // the file a failed write went to
    std::string Error;           // and why it failed
    bool EpisodeStarted = false; // the first failure since the last good save
    bool ReasonChanged = false;  // a failure for another reason than the last
    bool Recovered = false;      // a good save that ended a failure episode
    // "<path> not saved (<reason>)", or empty.
    std::string Text() const { return Ok ? std::string() : Path + " not saved (" + Error + ")"; }
};
// A save of the fills file.
using FillsSave = SaveOutcome;

// The refusals of one kind of save, from the first to the next good save: what each outcome says
// of it, and when it was last tried.
class SaveEpisode {
public:
    void Refused(SaveOutcome &out, const std::string &path, const std::string &error, int64_t steadyMs);
    void Succeeded(SaveOutcome &out);
    bool Failing() const { return IsFailing; }
    const std::string &Reason() const { return LastReason; }
    // Whether a try now would come a pause after the last refused one.
    bool PauseOver(int64_t steadyMs, int64_t pauseMs) const { return steadyMs - LastTryMs >= pauseMs; }

private:
    bool IsFailing = false;
    std::string LastReason;
    int64_t LastTryMs = 0;
};

struct EndedFill {
    FillRecord Record;
    std::string Message; // the plant's message, when publishing
};

// What one line read from the port did.
struct LineOutcome {
    bool Framed = false; // the line passed the framing rule
    FrameResult Frame;   // when framed; `Frame.Row` is moved into the log book (`Logged`)
    bool Logged = false;
    std::string FrameMessage; // the plant's message of a decoded frame, when publishing
    std::vector<EndedFill> Fills;
    FillsSave FillsSaved; // when fills ended
    SaveOutcome Save;     // the autosave this frame made due, if any
};

struct EndOutcome {
    std::vector<EndedFill> Fills; // the fill still settling, completed
    FillsSave FillsSaved;
    SaveOutcome Save;
    bool Saved = true; // every row and fill of the run is on disk
};

// Everything a connection and the run keep, and the one rule that turns a line read at an instant
// into what the program does: decode with the status carried through every connection of the run
// (nothing resets it), the display and keys, the log row with the Hold mark, the autosave and its
// failure episode, the fills and their file, the plant's messages. The window and the headless
// logger drive it and apply its outcomes; neither keeps any of this.
class Session {
public:
    explicit Session(SessionLimits limits = {}) : Limits(limits) {}

    // The folder rows and fills are saved to; taken at each save, so that rows a failed save left
    // can go to another folder chosen later.
    void SetDirectory(std::string directory) { Directory = std::move(directory); }
    void SetLimits(SessionLimits limits) { Limits = limits; }
    const SessionLimits &CurrentLimits() const { return Limits; }
    // Runs before rows or fills are written: the plant's store takes their messages first.
    void SetBeforeSave(std::function<void()> hook) { BeforeSave = std::move(hook); }
    // Where the plant's messages go as soon as they are made (`fill`: a fill's, else a frame's),
    // so that a message is queued before its row can be saved. Without one, they are handed
    // back in the outcomes.
    using MessageSink = std::function<void(bool fill, std::string json)>;
    void SetMessageSink(MessageSink sink) { Sink = std::move(sink); }
    // Each link a save of rows or fills added to its file's record chain, for a copy off the PC.
    using ChainSink = std::function<void(const std::string &file, const ChainLink &link)>;
    void SetChainSink(ChainSink sink) { Chains = std::move(sink); }

    // A new connection; the status, the notice and the Hold mark of the run carry on.
    void Connect(ConnectionOptions options);
    bool Connected() const { return IsConnected; }
    const ConnectionOptions &Options() const { return Current; }
    // The log file this connection writes; empty when it does not log.
    std::string LogPath() const;
    void SetShowDetails(bool on) { Current.ShowDetails = on; }
    // Whether `stamp` can name a new connection: not the last connection's, and no file of it in
    // the folder yet (a service restarted within the second).
    bool StampFree(const std::string &stamp, const std::string &units, bool logging) const;
    // StampFree, and the connection's log file made at once, empty and exclusively, so that no
    // other process (on this PC or sharing the folder) can take the same name meanwhile. False
    // when the name is taken; a folder that cannot take the file yet does not stop the connection
    // (its first save says why, and is retried).
    bool ClaimStamp(const std::string &stamp, const std::string &units, bool logging) const;

    LineOutcome Line(const std::string &line, const Instant &at);
    // The batch (lot) and article every fill that ends from now on belongs to; kept across
    // connections, until the next call.
    void SetBatch(std::string batch, std::string article);
    const std::string &Batch() const { return BatchName; }
    const std::string &Article() const { return ArticleText; }
    // The article's rules the inspector's view takes, said in each fill's MQTT message.
    void SetArticleRules(const ArticleRules &rules) { Rules = rules; }
    // The operator named for the batch, said in each fill's MQTT message.
    void SetOperator(std::string name);
    void Hold();
    // What was done at the bench, in the working folder's audit trail (its folder the program's).
    AuditTrail &Audit() { return Trail; }
    const AuditTrail &Audit() const { return Trail; }

    // The connection ends: the settling fill completes, every fill and row is saved (with logging
    // on, a connection without rows still gets its file with the header line).
    EndOutcome Disconnect(int64_t steadyMs);

    // Saves every unsaved row now, oldest first, each into its own connection's file; a refusal
    // is timed by `steadyMs`, from which its retry waits a pause.
    SaveOutcome SaveRows(int64_t steadyMs);
    // What failed waits for the next save.
    FillsSave SaveFills(int64_t steadyMs);
    // The retries of refused saves, made by the clock whether or not frames come: rows while
    // their saves fail, once the pause since the last try has passed (not tried otherwise), and
    // fills that wait.
    SaveOutcome RetryRows(int64_t steadyMs);
    FillsSave RetryFills(int64_t steadyMs);
    // Whether a refused save waits to be tried again.
    bool RetryWaiting() const { return (RowSaves.Failing() && !Rows.Empty()) || !PendingFills.empty(); }
    // The save by age, made by the clock when no frame comes: rows that have waited the
    // connection's SaveAfterMs are saved whatever their count (a refused save is retried as ever).
    SaveOutcome SaveAged(int64_t steadyMs);
    // Whether rows wait for a save by age.
    bool AgeWaiting() const { return Current.SaveAfterMs > 0 && !Rows.Empty() && !RowSaves.Failing(); }

    const LogBook &Book() const { return Rows; }
    // The last `count` saved rows stay in the book for the view (0: none).
    void KeepSavedRows(size_t count) { Rows.KeepSaved(count); }
    size_t UnsavedRows() const { return Rows.Count(); }
    size_t UnsavedFills() const { return PendingFills.size(); }
    bool SaveFailing() const { return RowSaves.Failing(); }
    const std::string &SaveFailReason() const { return RowSaves.Reason(); }
    const DeviceStatus &Status() const { return State; }
    int32_t Notice() const { return NoticeCode; }
    uint64_t FramesDecoded() const { return Frames; }
    // The sequence number of the connection's last fill message (0: none yet).
    uint64_t FillsNumbered() const { return FillSequence; }

private:
    EndedFill Ended(FillRecord record);
    void KeepFill(const FillRecord &record);

    SessionLimits Limits;
    std::string Directory;
    std::function<void()> BeforeSave;
    MessageSink Sink;
    ChainSink Chains;

    // The run's.
    DeviceStatus State;
    int32_t NoticeCode = 0;
    bool HoldMark = false;
    uint64_t Frames = 0;
    LogBook Rows;
    std::vector<std::pair<std::string, std::string>> PendingFills; // (file, line)
    SaveEpisode RowSaves, FillSaves;
    LogClock Clock; // the frames' times, as the fill rules read them
    int64_t FirstUnsavedMs = 0; // when the oldest row that waits was logged
    std::string BatchName;
    std::string ArticleText;
    ArticleRules Rules;
    std::string OperatorName;
    AuditTrail Trail;

    // The connection's.
    bool IsConnected = false;
    ConnectionOptions Current;
    FillTracker Fills;
    uint64_t Sequence = 0;
    uint64_t FillSequence = 0; // the fills' messages are numbered apart from the frames'
    double LastSeconds = 0;
};

} // namespace brimora
