#pragma once

#include "DeviceStatus.h"
#include "LogRow.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brimora {

// What the fill rules need of one valid frame (or of one row of a log file).
struct FillSample {
    double Seconds = 0; // the PC's time of the frame, in seconds on any steady scale
    std::string Time;   // the same time as the log writes it
    int64_t Container = 0;
    int64_t Tared = 0;      // Weight - Tare
    int32_t Target = 0;     // WeightLimit
    int32_t FillStatus = 0; // outside 0..4 (a log's "N/A"): unknown, neither starts nor ends a fill
    bool AutoFill = false;
    bool Aborted = false; // AutoFillAborted
    int64_t Duration = 0;
    std::string IsoTime; // the time in ISO 8601 with its offset, when the plant's messages need it
};

FillSample SampleOf(const DeviceStatus &status, double seconds, const std::string &time,
                    const std::string &isoTime = {});

// The seconds of a log time ("yyyy/mm/dd hh:nn:ss.zzz", any separators) on one steady scale: the
// fill rules time a frame by the time its row carries, live and when a log is read back.
std::optional<double> LogTimeSeconds(std::string_view logTime);

// One container's result.
struct FillRecord {
    std::string EndTime;    // the time of the frame that showed the stop
    std::string EndIsoTime; // the same in ISO 8601 with its offset, when known
    int64_t Container = 0;
    bool Automatic = false;   // AutoFill was set at some frame of the fill
    bool Aborted = false;     // an automatic fill the machine aborted; left out of the statistics
    bool Interrupted = false; // went back to "stopped" (0) without the abort flag; left out too
    std::string Units;        // "gr", "dg", or empty when not known
    int32_t Target = 0;       // WeightLimit at the stop
    int64_t Duration = 0;     // of the stop frame
    int64_t NetAtStop = 0;    // tared weight at the stop
    int64_t FinalNet = 0;     // settled tared weight after the stop (see FillTracker)
    std::string Batch;        // the batch (lot) and the article the fill was made for
    std::string Article;
    int64_t Deviation() const { return FinalNet - Target; }
    bool Counted() const { return !Aborted && !Interrupted; }
};

// Finds the fills in a stream of valid frames.
//
// A fill ends when FillStatus goes from 1 or 2 (started, filling) to 3 or 4 (stopped by hand,
// stopped automatically) between two consecutive frames; going back to 0 ends it too, as aborted
// when the abort flag shows and as interrupted otherwise. A frame whose status is not 0..4 is
// unknown: its weight counts for the settling, it neither starts nor ends a fill. Liquid still in flight lands after
// the stop, so the record's final net weight is the settled tared weight: the last tared weight seen before the first
// of
//   - the container being taken off (the tared weight falls below SettleOffFraction of the net
//     weight at the stop),
//   - the next fill starting (FillStatus 1 or 2 again),
//   - SettleSeconds passing since the stop.
// A record is therefore complete only some frames after its stop; Finish() completes the last one
// at the end of a connection or of a log.
class FillTracker {
public:
    static constexpr double SettleSeconds = 3.0;
    static constexpr double SettleOffFraction = 0.5;

    explicit FillTracker(std::string units = {}) : Units(std::move(units)) {}

    // The records this frame completes (none or one).
    std::vector<FillRecord> Add(const FillSample &sample);
    std::optional<FillRecord> Finish();

private:
    std::string Units;
    bool HavePrevious = false;
    int32_t PreviousStatus = 0;
    bool InFill = false;
    bool AutoSeen = false;
    bool AbortSeen = false;
    std::optional<FillRecord> Settling;
    double StopSeconds = 0;
};

// Records from a whole run of samples, the last one finished.
std::vector<FillRecord> FindFills(const std::vector<FillSample> &samples, const std::string &units = {});

struct FillStatistics {
    size_t Count = 0; // counted fills (neither aborted nor interrupted)
    double Mean = 0;
    double StdDev = 0; // sample standard deviation; 0 with fewer than two fills
    double Min = 0;
    double Max = 0;
    double MeanDeviation = 0;
    double ShareWithinTolerance = 0; // 0..1
};

// `tolerance`: the +- band around each fill's target; when absent, 1 % of that target.
FillStatistics ComputeStatistics(const std::vector<FillRecord> &fills, std::optional<double> tolerance = {});

// The tolerable negative error of the average-quantity system, in tenths of a gram, of a nominal
// quantity in tenths of a gram, for 5 g to 10 kg; nothing outside. The percentages of the bands are
// rounded up to the next tenth of a gram, as the rules say; whole tenths keep it exact.
std::optional<int64_t> TneTenths(int64_t nominalTenths);
// The same in grams, for a nominal quantity in grams (rounded to a tenth first).
std::optional<double> TolerableNegativeError(double nominalGrams);

// The weight unit's size in grams ("gr" 1, "dg" 0.1); nothing for other units.
std::optional<double> GramsPerUnit(const std::string &units);
// The same in tenths of a gram ("gr" 10, "dg" 1).
std::optional<int64_t> TenthsPerUnit(const std::string &units);

// The prepackage check of the fills with one target in one unit.
struct PrepackageCheck {
    int32_t Target = 0; // in the machine's unit
    std::string Units;
    double NominalGrams = 0;
    double TneGrams = 0; // rounded up to 0.1 g
    size_t Count = 0;
    double MeanGrams = 0;
    size_t T1 = 0; // below nominal - TNE
    size_t T2 = 0; // below nominal - 2 TNE
    bool MeanOk = false;
    bool T1Ok = false; // at most 2.5 % of the fills
    bool T2Ok = false; // none
    bool Passed() const { return MeanOk && T1Ok && T2Ok; }
};


// One line per (unit, target) of a batch's fills, in the order the targets first appear.
struct TargetReport {
    int32_t Target = 0;
    std::string Units; // empty when not known: listed, not checked
    size_t Count = 0;  // counted fills
    size_t Aborted = 0;
    size_t Interrupted = 0;
    double Mean = 0, StdDev = 0, Min = 0, Max = 0; // in the unit, of the counted fills
    std::optional<PrepackageCheck> Check;          // when the target can be checked
    std::optional<double> Cpk;                     // (mean - (nominal - TNE)) / 3 SD, when SD > 0
    // The criteria that fail, as a reader should see them; empty when it passes.
    std::vector<std::string> Failures() const;
    // With fewer than 40 fills, 2.5 % of them is less than one: none may be below nominal - TNE.
    bool FewFills() const { return Check && Count < 40; }
    // "passes", "fails: <criteria>", or why there is no verdict.
    std::string Verdict() const;
    // "Target 1000 gr: 20 fills (1 aborted, 0 interrupted), mean ... : passes"
    std::string Line() const;
    // The figures as every report prints them. A mean below its nominal quantity has the decimals
    // that make it read below it (49.99875 g is "49.999", never "50.00"); the SD of fewer than two
    // fills is "-".
    std::string MeanText() const;      // in the unit
    std::string MeanGramsText() const; // of the check, in grams
    std::string StdDevText() const;
};
// One line per (unit, target) of the fills; the prepackage check of each target that can be
// checked (5 g .. 10 kg in a unit of grams), compared in whole tenths of a gram.
std::vector<TargetReport> ReportByTarget(const std::vector<FillRecord> &fills);

// A batch's figures gathered fill by fill, without keeping the fills: the reports of a log of any
// length take the same little memory.
class BatchTally {
public:
    void Add(const FillRecord &fill);
    // One line per (unit, target), in the order the targets first appear.
    std::vector<TargetReport> ByTarget() const;
    // "Fills: <counted> (<n> aborted, <n> interrupted, not counted)", the first line of every report.
    std::string CountsLine() const;
    // The summary of `--fills`: the counts, then one line per (unit, target) with its verdict.
    std::string Summary() const;

private:
    struct Group {
        std::string Units;
        int32_t Target = 0;
        size_t Count = 0, Aborted = 0, Interrupted = 0;
        double Sum = 0, Min = 0, Max = 0;
        double RunningMean = 0, Squares = 0;                // for the SD, updated fill by fill
        std::optional<int64_t> TenthsPerUnit, Nominal, Tne; // in tenths of a gram
        int64_t SumTenths = 0;
        size_t T1 = 0, T2 = 0;
    };
    std::vector<Group> Groups;
    std::map<std::pair<std::string, int32_t>, size_t> Index;
    size_t Counted = 0, Aborted = 0, Interrupted = 0;
    bool UnknownUnit = false;
};

// A text cell of a CSV file, quoted when it holds a comma, a quote or a line end.
std::string CsvText(const std::string &text);

// The fills file: header and one line per record, ended by CR LF. Columns are only ever added at
// the end.
std::string FillsHeaderLine();
std::string FillsRowLine(const FillRecord &record);
// <connectStamp>-<units>-fills.csv
std::string FillsBaseName(const std::string &connectStamp, const std::string &units);

// Reading a log file back.
// The machine's fields are 32-bit: a tared weight is the difference of two of them, and a value
// beyond what that can be is a broken line, not a weight.
inline constexpr int64_t MaxTaredMagnitude = 4294967295;
inline bool PlausibleTared(int64_t value) { return value >= -MaxTaredMagnitude && value <= MaxTaredMagnitude; }
inline bool Fits32(int64_t value) { return value >= INT32_MIN && value <= INT32_MAX; }
// A line of a log read back is at most this long; a longer one is a broken line, skipped in little
// memory.
inline constexpr size_t MaxLogLineBytes = 64 * 1024;
struct LogReadError {
    size_t Line = 0; // 1-based
    std::string Reason;
};
struct LogSamples {
    std::vector<FillSample> Samples;
    std::vector<LogReadError> Errors;
};
// Reads a log file one line at a time, in one pass and without keeping the text.
class LogLineReader {
public:
    // `line` without its line end; `number` 1-based. True with `sample` filled for a row; false for
    // the header, an empty line or a broken line (broken lines add to `errors`). A file whose first
    // line is not the header is read with the log's column order, and that is said once.
    bool Read(std::string_view line, size_t number, FillSample &sample, std::vector<LogReadError> &errors);

private:
    bool SawFirst = false;
};

// The rows of a log file's text as samples; broken lines are reported and skipped.
LogSamples ReadLogSamples(const std::string &text);

// The fills as the fills file has them: the header, then a line per record.
std::string FillsTable(const std::vector<FillRecord> &fills);
// A batch exported from the plant view: the fills file's columns, then each fill's unit and the
// machine, so that the file says what it holds and `--fills` reads it back.
std::string FillsExportTable(const std::vector<FillRecord> &fills, const std::string &machine);

// Reading a fills file (or an export) back: whether a first line is its header, and one row of
// it into a record (the unit from the row when it has one); empty when good, else why not.
bool IsFillsHeader(std::string_view line);
std::string ReadFillsRow(std::string_view row, FillRecord &out);
// Whether a row's quotes are all closed: a quoted cell may hold a line end, and then the row
// goes on in the next line.
bool FillsRowComplete(std::string_view row);

} // namespace brimora
