#pragma once

#include "core/FillTracker.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace brimora {

// Count, mean, spread and range of the counted fills' net weights, gathered one at a time
// (Welford's update: the spread without a second pass, the fills not kept).
struct NetSpread {
    size_t Count = 0;
    double Sum = 0, Min = 0, Max = 0;
    void Add(double net);
    double Mean() const { return Count > 0 ? Sum / double(Count) : 0; }
    double StdDev() const; // sample standard deviation; 0 with fewer than two

private:
    double RunningMean = 0, Squares = 0;
};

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

struct BatchCounts {
    size_t Counted = 0, Aborted = 0, Interrupted = 0;
};

// A batch's figures gathered fill by fill, without keeping the fills: the reports of a log of any
// length take the same little memory.
class BatchTally {
public:
    void Add(const FillRecord &fill);
    // One line per (unit, target), in the order the targets first appear.
    std::vector<TargetReport> ByTarget() const;
    // "Fills: <counted> (<n> aborted, <n> interrupted, not counted)", the first line of every report.
    std::string CountsLine() const;
    BatchCounts Counts() const { return {Counted, Aborted, Interrupted}; }
    // The summary of `--fills`: the counts, then one line per (unit, target) with its verdict.
    std::string Summary() const;

private:
    struct Group {
        std::string Units;
        int32_t Target = 0;
        size_t Aborted = 0, Interrupted = 0;
        NetSpread Nets;
        std::optional<int64_t> TenthsPerUnit, Nominal, Tne; // in tenths of a gram
        int64_t SumTenths = 0;
        size_t T1 = 0, T2 = 0;
    };
    std::vector<Group> Groups;
    std::map<std::pair<std::string, int32_t>, size_t> Index;
    size_t Counted = 0, Aborted = 0, Interrupted = 0;
    bool UnknownUnit = false;
};

} // namespace brimora
