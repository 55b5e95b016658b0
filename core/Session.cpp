/*
 * Turns each line read from the port into a decoded frame, ended fills, a log row and messages,
 * and gets rows and fills onto disk. Line does this in a fixed order: status first, then the
 * frame's message, the fills and their save, and last the row and its autosave. Rows and fills
 * wait in separate queues, each with its own SaveEpisode, and leave them only once written. Those
 * queues outlive a connection, so what a failed save left can still be written after Disconnect or
 * the next Connect.
 */
#include "core/Session.h"

#include "core/CsvLog.h"
#include "core/FileWrite.h"
#include "core/FillsFile.h"
#include "core/PlantMessages.h"

namespace brimora {

namespace {

bool Exists(const std::string &path) { return InfoOf(path).Exists; }

} // namespace

void SaveEpisode::Refused(SaveOutcome &out, const std::string &path, const std::string &error, int64_t steadyMs) {
    out.Ok = false;
    out.Path = path;
    out.Error = error;
    // Both flags compare with the state before this refusal, so they must be set before IsFailing
    // and LastReason change. Refusals for "full", "full" and "locked" give EpisodeStarted, then
    // neither flag, then ReasonChanged.
    out.EpisodeStarted = !IsFailing;
    out.ReasonChanged = IsFailing && LastReason != error;
    IsFailing = true;
    LastReason = error;
    LastTryMs = steadyMs;
}

void SaveEpisode::Succeeded(SaveOutcome &out) {
    out.Recovered = IsFailing;
    IsFailing = false;
}

void Session::Connect(ConnectionOptions options) {
    Current = std::move(options);
    IsConnected = true;
    // A new tracker drops any fill still settling, so Disconnect has to come first for that fill
    // to be kept.
    Fills = FillTracker(Current.Units);
    Sequence = 0;
    FillSequence = 0;
    LastSeconds = 0;
}

std::string Session::LogPath() const {
    return Current.Logging && !Current.Stamp.empty() ? CsvFileName(Directory, Current.Stamp, Current.Units)
                                                     : std::string();
}

bool Session::StampFree(const std::string &stamp, const std::string &units, bool logging) const {
    if (stamp == Current.Stamp)
        return false;
    return !logging || (!Exists(CsvFileName(Directory, stamp, units)) &&
                        !Exists(WithTrailingSeparator(Directory) + FillsBaseName(stamp, units)));
}

bool Session::ClaimStamp(const std::string &stamp, const std::string &units, bool logging) const {
    if (!StampFree(stamp, units, logging))
        return false;
    // The claim creates just the log file; the fills file is covered by the StampFree check above.
    return !logging || ClaimNewFile(CsvFileName(Directory, stamp, units)) != ClaimResult::Taken;
}

LineOutcome Session::Line(const std::string &line, const Instant &at) {
    LineOutcome out;
    const int64_t now = at.SteadyMs;
    out.Framed = IsFrame(line);
    if (!out.Framed || !IsConnected)
        return out;
    out.Frame = ApplyFrame(line, State, NoticeCode, HoldMark, Current, at.LogTime);
    if (!out.Frame.Decoded)
        return out;
    ++Frames;
    if (Current.Publishing) {
        std::string json = FrameJson(++Sequence, Current.Stamp, at.IsoTime, Current.Units, State);
        if (Sink)
            Sink(false, std::move(json));
        else
            out.FrameMessage = std::move(json);
    }
    // The settling rule times a frame by its row's time, as it does when a log is read back.
    if (const std::optional<double> seconds = Clock.Seconds(at.LogTime))
        LastSeconds = *seconds;
    // When the clock gives no seconds for a time, LastSeconds still holds an earlier frame's
    // value.
    for (FillRecord &record : Fills.Add(SampleOf(State, LastSeconds, at.LogTime, at.IsoTime))) {
        out.Fills.push_back(Ended(std::move(record)));
        KeepFill(out.Fills.back().Record);
    }
    if (!out.Fills.empty())
        out.FillsSaved = SaveFills(now);
    if (out.Frame.Row) {
        if (Rows.Empty())
            FirstUnsavedMs = now;
        Rows.Append(*out.Frame.Row, CsvBaseName(Current.Stamp, Current.Units));
        out.Frame.Row.reset();
        out.Logged = true;
        // With Autosave 10 and SaveAfterMs 5000, a row logged at 1000 makes a save due with the
        // first row at or after 6000, even if fewer than ten wait. SaveAged covers the case where
        // no further row comes.
        const bool aged = Current.SaveAfterMs > 0 && now - FirstUnsavedMs >= Current.SaveAfterMs;
        // While saves fail the rows pile up: a retry at most once a pause, not at every frame.
        if ((Rows.Count() >= Current.Autosave || aged) &&
            (!RowSaves.Failing() || RowSaves.PauseOver(now, Limits.CsvRetryMs)))
            out.Save = SaveRows(now);
    }
    return out;
}

void Session::SetBatch(std::string batch, std::string article) {
    // The trail needs the old value beside the new one, so it is written before the assignments.
    // An unchanged value leaves no entry.
    if (batch != BatchName)
        Trail.Record("batch", "batch", BatchName, batch);
    if (article != ArticleText)
        Trail.Record("article", "article", ArticleText, article);
    BatchName = std::move(batch);
    ArticleText = std::move(article);
}

void Session::SetOperator(std::string name) {
    if (name != OperatorName)
        Trail.Record("operator", "operator", OperatorName, name);
    OperatorName = std::move(name);
}

void Session::Hold() {
    HoldMark = true;
    Trail.Record("hold", "the next row", std::string(), "marked");
}

EndedFill Session::Ended(FillRecord record) {
    record.Batch = BatchName;
    record.Article = ArticleText;
    record.Operator = OperatorName;
    EndedFill ended{std::move(record), std::string()};
    if (Current.Publishing) {
        // The message is built after the batch, article and operator are filled in, so it carries
        // them.
        std::string json = FillJson(++FillSequence, ended.Record, Current.Stamp, Current.Units, &Rules);
        if (Sink)
            Sink(true, std::move(json));
        else
            ended.Message = std::move(json);
    }
    return ended;
}

void Session::KeepFill(const FillRecord &record) {
    // The file name is fixed now but the folder is added at the save, so a waiting fill keeps its
    // own connection's file even when the folder changes.
    if (Current.Logging)
        PendingFills.emplace_back(FillsBaseName(Current.Stamp, Current.Units), FillsRowLine(record));
}

FillsSave Session::SaveFills(int64_t steadyMs) {
    // One line per write, whole or not at all, oldest first; what fails waits for the next try.
    FillsSave out;
    out.Tried = true;
    if (!PendingFills.empty() && BeforeSave)
        BeforeSave();
    while (!PendingFills.empty()) {
        const auto &[file, line] = PendingFills.front();
        const std::string path = WithTrailingSeparator(Directory) + file;
        const FileResult result = AppendWithHeader(path, FillsHeaderLine(), line, true, 1);
        if (!result.Ok) {
            FillSaves.Refused(out, path, result.Error, steadyMs);
            return out;
        }
        if (result.Linked && Chains)
            Chains(path, result.Link);
        // `file` and `line` refer into this entry, so it goes last. A refused line stays in front
        // and is tried first next time.
        PendingFills.erase(PendingFills.begin());
    }
    FillSaves.Succeeded(out);
    return out;
}

SaveOutcome Session::RetryRows(int64_t steadyMs) {
    if (!RowSaves.Failing() || Rows.Empty() || !RowSaves.PauseOver(steadyMs, Limits.CsvRetryMs))
        return SaveOutcome();
    return SaveRows(steadyMs);
}

SaveOutcome Session::SaveAged(int64_t steadyMs) {
    // While row saves fail, AgeWaiting is false and the retry is left to RetryRows with its pause.
    if (!AgeWaiting() || steadyMs - FirstUnsavedMs < Current.SaveAfterMs)
        return SaveOutcome();
    return SaveRows(steadyMs);
}

FillsSave Session::RetryFills(int64_t steadyMs) {
    // Any waiting fill counts here. After a refusal at 5000 with a pause of 1000, the next try
    // comes from 6000 on.
    if (PendingFills.empty() || !FillSaves.PauseOver(steadyMs, Limits.CsvRetryMs))
        return FillsSave();
    return SaveFills(steadyMs);
}

SaveOutcome Session::SaveRows(int64_t steadyMs) {
    SaveOutcome out;
    out.Tried = true;
    if (!Rows.Empty() && BeforeSave)
        BeforeSave();
    // Oldest first, each row into the file of its own connection, in batches that are each written
    // whole or not at all: when space runs short, every batch that fits is written.
    while (!Rows.Empty()) {
        const BatchSave save = SaveOldestBatch(Rows, Directory, Limits.CsvBatchRows);
        if (!save.Result.Ok) {
            RowSaves.Refused(out, save.Path, save.Result.Error, steadyMs);
            return out;
        }
        if (save.Result.Linked && Chains)
            Chains(save.Path, save.Result.Link);
        // Rows are dropped batch by batch, so a later refusal does not write earlier ones twice:
        // of 2,500 rows, two good batches of 1,000 leave 500 waiting.
        Rows.DropFront(save.Written);
    }
    RowSaves.Succeeded(out);
    return out;
}

EndOutcome Session::Disconnect(int64_t steadyMs) {
    EndOutcome out;
    if (!IsConnected)
        return out;
    // The settling fill must be completed before SaveFills, or it would miss this save.
    if (const std::optional<FillRecord> last = Fills.Finish()) {
        out.Fills.push_back(Ended(*last));
        KeepFill(out.Fills.back().Record);
    }
    out.FillsSaved = SaveFills(steadyMs);
    if (Current.Logging) {
        out.Save = SaveRows(steadyMs);
        if (out.Save.Ok) {
            const std::string path = CsvFileName(Directory, Current.Stamp, Current.Units);
            // Appending empty text leaves the rows as they are; a refusal here still turns
            // out.Save, and so Saved, to false.
            const FileResult created = AppendCsvText(path, std::string());
            if (!created.Ok)
                RowSaves.Refused(out.Save, path, created.Error, steadyMs);
        }
    } else if (!Rows.Empty()) {
        out.Save = SaveRows(steadyMs); // rows left over from an earlier connection
    }
    out.Saved = out.Save.Ok && out.FillsSaved.Ok;
    // Current is kept, so StampFree can still refuse this connection's stamp.
    IsConnected = false;
    return out;
}

} // namespace brimora
