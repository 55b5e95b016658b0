#include "Session.h"

#include "CsvLog.h"
#include "FileWrite.h"
#include "FillsFile.h"
#include "PlantMessages.h"

namespace brimora {

namespace {

bool Exists(const std::string &path) { return InfoOf(path).Exists; }

} // namespace

void Session::Connect(ConnectionOptions options) {
    Current = std::move(options);
    IsConnected = true;
    Fills = FillTracker(Current.Units);
    Sequence = 0;
    FillSequence = 0;
    LastSeconds = 0;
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
    return !logging || ClaimNewFile(CsvFileName(Directory, stamp, units)) != ClaimResult::Taken;
}

LineOutcome Session::Line(const std::string &line, const Instant &at) {
    LineOutcome out;
    NowMs = at.SteadyMs;
    out.Framed = IsFrame(line);
    if (!out.Framed || !IsConnected)
        return out;
    FrameOptions options;
    options.Units = Current.Units;
    options.Logging = Current.Logging;
    options.ShowDetails = Current.ShowDetails;
    out.Frame = ApplyFrame(line, State, NoticeCode, HoldMark, options, at.LogTime);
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
    for (FillRecord &record : Fills.Add(SampleOf(State, LastSeconds, at.LogTime, at.IsoTime))) {
        out.Fills.push_back(Ended(std::move(record)));
        KeepFill(out.Fills.back().Record);
    }
    if (!out.Fills.empty())
        out.FillsSaved = SaveFills();
    if (out.Frame.Row) {
        if (Rows.Empty())
            FirstUnsavedMs = NowMs;
        Rows.Append(*out.Frame.Row, CsvBaseName(Current.Stamp, Current.Units));
        out.Frame.Row.reset();
        out.Logged = true;
        const bool aged = Current.SaveAfterMs > 0 && NowMs - FirstUnsavedMs >= Current.SaveAfterMs;
        // While saves fail the rows pile up: a retry at most once a pause, not at every frame.
        if ((Rows.Count() >= Current.Autosave || aged) && (!Failing || NowMs - LastTryMs >= Limits.CsvRetryMs))
            out.Save = SaveRows();
    }
    return out;
}

void Session::SetBatch(std::string batch, std::string article) {
    BatchName = std::move(batch);
    ArticleText = std::move(article);
}

EndedFill Session::Ended(FillRecord record) {
    record.Batch = BatchName;
    record.Article = ArticleText;
    EndedFill ended{std::move(record), std::string()};
    if (Current.Publishing) {
        std::string json = FillJson(++FillSequence, ended.Record, Current.Stamp, Current.Units);
        if (Sink)
            Sink(true, std::move(json));
        else
            ended.Message = std::move(json);
    }
    return ended;
}

void Session::KeepFill(const FillRecord &record) {
    if (Current.Logging)
        PendingFills.emplace_back(FillsBaseName(Current.Stamp, Current.Units), FillsRowLine(record));
}

FillsSave Session::SaveFills() {
    // One line per write, whole or not at all, oldest first; what fails waits for the next try.
    FillsSave out;
    out.Tried = true;
    if (!PendingFills.empty() && BeforeSave)
        BeforeSave();
    while (!PendingFills.empty()) {
        const auto &[file, line] = PendingFills.front();
        const std::string path = WithTrailingSeparator(Directory) + file;
        const FileResult result = AppendWithHeader(path, FillsHeaderLine(), line);
        if (!result.Ok) {
            out.Ok = false;
            out.Path = path;
            out.Error = result.Error;
            out.EpisodeStarted = !FillsFailing;
            FillsFailing = true;
            FillsLastTryMs = NowMs;
            return out;
        }
        PendingFills.erase(PendingFills.begin());
    }
    out.Recovered = FillsFailing;
    FillsFailing = false;
    return out;
}

SaveOutcome Session::RetryRows(int64_t steadyMs) {
    if (!Failing || Rows.Empty() || steadyMs - LastTryMs < Limits.CsvRetryMs)
        return SaveOutcome();
    NowMs = steadyMs;
    return SaveRows();
}

SaveOutcome Session::SaveAged(int64_t steadyMs) {
    if (!AgeWaiting() || steadyMs - FirstUnsavedMs < Current.SaveAfterMs)
        return SaveOutcome();
    NowMs = steadyMs;
    return SaveRows();
}

FillsSave Session::RetryFills(int64_t steadyMs) {
    if (PendingFills.empty() || steadyMs - FillsLastTryMs < Limits.CsvRetryMs)
        return FillsSave();
    NowMs = steadyMs;
    return SaveFills();
}

SaveOutcome Session::SaveRows() {
    SaveOutcome out;
    out.Tried = true;
    if (!Rows.Empty() && BeforeSave)
        BeforeSave();
    // Oldest first, each row into the file of its own connection, in batches that are each written
    // whole or not at all: when space runs short, every batch that fits is written.
    while (!Rows.Empty()) {
        const BatchSave save = SaveOldestBatch(Rows, Directory, Limits.CsvBatchRows);
        if (!save.Result.Ok) {
            LastTryMs = NowMs;
            out.Ok = false;
            out.Path = save.Path;
            out.Error = save.Result.Error;
            out.EpisodeStarted = !Failing;
            out.ReasonChanged = Failing && FailReason != save.Result.Error;
            Failing = true;
            FailReason = save.Result.Error;
            return out;
        }
        Rows.DropFront(save.Written);
    }
    out.Recovered = Failing;
    Failing = false;
    return out;
}

EndOutcome Session::Disconnect() {
    EndOutcome out;
    if (!IsConnected)
        return out;
    if (const std::optional<FillRecord> last = Fills.Finish()) {
        out.Fills.push_back(Ended(*last));
        KeepFill(out.Fills.back().Record);
    }
    out.FillsSaved = SaveFills();
    if (Current.Logging) {
        out.Save = SaveRows();
        if (out.Save.Ok) {
            const std::string path = CsvFileName(Directory, Current.Stamp, Current.Units);
            const FileResult created = AppendCsvText(path, std::string());
            if (!created.Ok) {
                out.Save.Ok = false;
                out.Save.Path = path;
                out.Save.Error = created.Error;
                out.Save.EpisodeStarted = !Failing;
                Failing = true;
                FailReason = created.Error;
            }
        }
    } else if (!Rows.Empty()) {
        out.Save = SaveRows(); // rows left over from an earlier connection
    }
    out.Saved = out.Save.Ok && out.FillsSaved.Ok;
    IsConnected = false;
    return out;
}

} // namespace brimora
