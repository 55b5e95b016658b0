/*
 * Gathers fills into groups by unit and target, checks each group against the tolerable negative
 * error, and words the result. BatchTally::Add updates a group's running figures, ByTarget turns
 * the groups into TargetReport values, and Summary prints their lines; ReportByTarget takes the
 * same path for a list of fills. Pass or fail is decided on integers in tenths of a gram, while
 * the doubles serve for display, spread and Cpk. ComputeStatistics stands apart: it makes one pass
 * over all the fills it gets, without separating units or targets.
 */
#include "core/BatchReport.h"

#include "core/Decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace brimora {

void NetSpread::Add(double net) {
    // The first value sets both ends; starting from the initial 0 would leave Min at 0 for
    // positive weights.
    Min = Count == 0 ? net : std::min(Min, net);
    Max = Count == 0 ? net : std::max(Max, net);
    ++Count;
    Sum += net;
    // The deviation is taken from the old mean and multiplied by the one from the new mean, so the
    // order of these lines matters. For 10 then 14 the mean goes from 10 to 12 and Squares becomes
    // 4 * 2 = 8, which gives a deviation of sqrt(8 / 1), about 2.83.
    const double delta = net - RunningMean;
    RunningMean += delta / double(Count);
    Squares += delta * (net - RunningMean);
}

double NetSpread::StdDev() const { return Count > 1 ? std::sqrt(Squares / double(Count - 1)) : 0; }

FillStatistics ComputeStatistics(const std::vector<FillRecord> &fills, std::optional<double> tolerance) {
    FillStatistics st;
    NetSpread nets;
    double sumDeviation = 0;
    size_t within = 0;
    for (const FillRecord &f : fills) {
        if (!f.Counted())
            continue;
        nets.Add(double(f.FinalNet));
        sumDeviation += double(f.Deviation());
        const double band = tolerance ? *tolerance : std::abs(double(f.Target)) * 0.01;
        // The small allowance keeps a fill exactly on the edge inside despite floating-point
        // rounding: a target of 1000 with no tolerance given accepts deviations up to 10.
        if (std::abs(double(f.Deviation())) <= band + 1e-9)
            ++within;
    }
    st.Count = nets.Count;
    // Leaves all figures at 0 and avoids dividing by a zero count.
    if (st.Count == 0)
        return st;
    st.Mean = nets.Mean();
    st.Min = nets.Min;
    st.Max = nets.Max;
    st.StdDev = nets.StdDev();
    st.MeanDeviation = sumDeviation / double(st.Count);
    st.ShareWithinTolerance = double(within) / double(st.Count);
    return st;
}

// Each test relies on the ones above it having returned. Adding 999 before the division rounds up:
// 255 tenths at 90 per mille is 22.95, which becomes 23, or 2.3 g. Neighbouring bands meet at
// their limits, for example 45 at both 500 and 1000, and 150 at both 5000 and 10000.
std::optional<int64_t> TneTenths(int64_t q) {
    // The percentages as a fraction num / 1000 of q, rounded up to a whole tenth.
    auto percent = [q](int64_t perMille) { return (q * perMille + 999) / 1000; };
    if (q < 50 || q > 100000)
        return std::nullopt;
    if (q <= 500)
        return percent(90);
    if (q <= 1000)
        return 45;
    if (q <= 2000)
        return percent(45);
    if (q <= 3000)
        return 90;
    if (q <= 5000)
        return percent(30);
    if (q <= 10000)
        return 150;
    return percent(15);
}

std::optional<double> TolerableNegativeError(double q) {
    const std::optional<int64_t> tenths = TneTenths(int64_t(std::llround(q * 10)));
    // The unrounded quantity is tested too, since rounding could lift it into range: 4.96 g
    // becomes 50 tenths but still lies below 5 g. The 1e-6 lets values exactly on a limit through.
    if (!tenths || q * 10 < 50 - 1e-6 || q * 10 > 100000 + 1e-6)
        return std::nullopt;
    return double(*tenths) / 10;
}

std::optional<double> GramsPerUnit(const std::string &units) {
    if (const std::optional<int64_t> tenths = TenthsPerUnit(units))
        return double(*tenths) / 10;
    return std::nullopt;
}

std::optional<int64_t> TenthsPerUnit(const std::string &units) {
    if (units == "gr")
        return 10;
    if (units == "dg")
        return 1;
    return std::nullopt;
}

// An empty list also comes back when nothing was checked, so Verdict rules out those cases before
// it reads empty as a pass.
std::vector<std::string> TargetReport::Failures() const {
    std::vector<std::string> out;
    if (!Check || Count == 0)
        return out;
    if (!Check->MeanOk)
        out.push_back("mean below nominal");
    if (!Check->T1Ok)
        out.push_back(FewFills() ? std::to_string(Check->T1) + " below nominal - TNE (none allowed with fewer than 40)"
                                 : "more than 2.5 % below nominal - TNE (" + std::to_string(Check->T1) + ")");
    if (!Check->T2Ok)
        out.push_back(std::to_string(Check->T2) + " below nominal - 2 TNE");
    return out;
}

std::string TargetReport::Verdict() const {
    // Comes first because ByTarget sets no Check for a group without counted fills, even when its
    // target could be checked.
    if (Count == 0)
        return "no counted fills";
    if (!Check)
        return Units.empty() ? "not checked (unit not known)" : "not checked (target outside 5 g to 10 kg)";
    const std::vector<std::string> failures = Failures();
    if (failures.empty())
        return "passes";
    std::string out = "fails: ";
    for (size_t i = 0; i < failures.size(); ++i)
        out += (i > 0 ? "; " : "") + failures[i];
    return out;
}

std::string TargetReport::Line() const {
    const std::string unit = Units.empty() ? "(unit unknown)" : Units;
    std::string out = "Target " + std::to_string(Target) + " " + unit;
    if (Check)
        out += " (" + FixedDecimals(Check->NominalGrams, 1) + " g)";
    out += ": " + std::to_string(Count) + (Count == 1 ? " fill (" : " fills (") + std::to_string(Aborted) +
           " aborted, " + std::to_string(Interrupted) + " interrupted)";
    if (Count > 0)
        out += ", mean " + MeanText() + " " + unit + ", SD " + StdDevText() + ", min " + FixedDecimals(Min, 0) + ", max " +
               FixedDecimals(Max, 0);
    if (Check && Count > 0)
        out += "; TNE " + FixedDecimals(Check->TneGrams, 1) + " g, mean " + MeanGramsText() + " g, " +
               std::to_string(Check->T1) + " of " + std::to_string(Check->Count) + " below nominal - TNE, " +
               std::to_string(Check->T2) + " below nominal - 2 TNE, Cpk " + (Cpk ? FixedDecimals(*Cpk, 2) : "-");
    out += ": " + Verdict();
    if (FewFills() && Count > 0)
        out += " (fewer than 40 fills: none may be below nominal - TNE)";
    return out;
}

namespace {

// `value` with `decimals` decimals, or with as many more as it takes (up to nine) to read below
// `limit` when it is below it.
std::string BelowOrAt(double value, double limit, bool below, int decimals) {
    std::string text = FixedDecimals(value, decimals);
    auto shown = [&text] {
        double read = 0;
        std::from_chars(text.data(), text.data() + text.size(), read); // not the C locale's separator
        return read;
    };
    // A mean of 999.996 against 1000 first reads "1000.00", so one more decimal is tried and
    // "999.996" is kept. The text is parsed back because only the printed figure shows whether
    // rounding reached the limit.
    for (int more = decimals + 1; below && more <= 9 && shown() >= limit; ++more)
        text = FixedDecimals(value, more);
    return text;
}

} // namespace

std::string TargetReport::MeanText() const {
    // Whether the mean is below the target is decided in whole units: exact, whatever the division gives.
    const bool below = Check ? !Check->MeanOk : Mean < double(Target);
    return BelowOrAt(Mean, double(Target), below, 2);
}

std::string TargetReport::MeanGramsText() const {
    return Check ? BelowOrAt(Check->MeanGrams, Check->NominalGrams, !Check->MeanOk, 2) : std::string("-");
}

std::string TargetReport::StdDevText() const { return Count < 2 ? std::string("-") : FixedDecimals(StdDev, 2); }

// Aborted and interrupted fills raise their counts and can open a group, but stay out of the
// weights and the check.
void BatchTally::Add(const FillRecord &f) {
    Counted += f.Counted() ? 1 : 0;
    Aborted += f.Aborted ? 1 : 0;
    Interrupted += f.Interrupted ? 1 : 0;
    UnknownUnit = UnknownUnit || f.Units.empty();
    const auto key = std::make_pair(f.Units, f.Target);
    // Index holds positions in Groups rather than pointers, since the vector may move its elements
    // as it grows; Groups itself keeps the order of first appearance.
    auto found = Index.find(key);
    if (found == Index.end()) {
        Group g;
        g.Units = f.Units;
        g.Target = f.Target;
        g.TenthsPerUnit = TenthsPerUnit(f.Units);
        if (g.TenthsPerUnit) {
            g.Nominal = int64_t(f.Target) * *g.TenthsPerUnit;
            // Stays empty for a nominal quantity out of range, which later leaves the group
            // unchecked.
            g.Tne = TneTenths(*g.Nominal);
        }
        // The size before the push_back is the position the new group gets.
        found = Index.emplace(key, Groups.size()).first;
        Groups.push_back(std::move(g));
    }
    Group &g = Groups[found->second];
    g.Aborted += f.Aborted ? 1 : 0;
    g.Interrupted += f.Interrupted ? 1 : 0;
    if (!f.Counted())
        return;
    g.Nets.Add(double(f.FinalNet));
    // Tne is set only along with TenthsPerUnit and Nominal, so one test covers all three.
    if (g.Tne) {
        const int64_t tenths = f.FinalNet * *g.TenthsPerUnit;
        g.SumTenths += tenths;
        // For a 1000 gr target the nominal is 10000 tenths and the TNE 150, so T1 counts fills
        // under 985 g and T2 those under 970 g. A fill of exactly 985 g counts in neither, one of
        // 969 g in both.
        g.T1 += tenths < *g.Nominal - *g.Tne ? 1 : 0;
        g.T2 += tenths < *g.Nominal - 2 * *g.Tne ? 1 : 0;
    }
}

std::vector<TargetReport> BatchTally::ByTarget() const {
    std::vector<TargetReport> out;
    for (const Group &g : Groups) {
        TargetReport t;
        t.Units = g.Units;
        t.Target = g.Target;
        t.Aborted = g.Aborted;
        t.Interrupted = g.Interrupted;
        t.Count = g.Nets.Count;
        t.Mean = g.Nets.Mean();
        t.Min = g.Nets.Min;
        t.Max = g.Nets.Max;
        t.StdDev = g.Nets.StdDev();
        if (g.Tne && t.Count > 0) {
            PrepackageCheck c;
            c.Units = g.Units;
            c.Target = g.Target;
            c.NominalGrams = double(*g.Nominal) / 10;
            c.TneGrams = double(*g.Tne) / 10;
            c.Count = t.Count;
            c.MeanGrams = double(g.SumTenths) / double(t.Count) / 10;
            c.T1 = g.T1;
            c.T2 = g.T2;
            // Comparing the sum with nominal times count avoids a division: 10000, 10000 and 9999
            // tenths add up to 29999, less than 30000, so the mean fails.
            c.MeanOk = g.SumTenths >= *g.Nominal * int64_t(t.Count);
            // In integers, one fill in 40 passes and one in 39 does not.
            c.T1Ok = c.T1 * 40 <= c.Count; // at most 2.5 %
            c.T2Ok = c.T2 == 0;
            t.Check = c;
            // The deviation is in the machine's unit and is converted to grams here. With nominal
            // 1000 g, TNE 15 g, mean 1001 g and deviation 2 g, Cpk is 16 / 6, about 2.67. Without
            // any spread it stays unset and prints as "-".
            if (t.StdDev > 0)
                t.Cpk = (c.MeanGrams - (c.NominalGrams - c.TneGrams)) / (3 * t.StdDev * double(*g.TenthsPerUnit) / 10);
        }
        out.push_back(std::move(t));
    }
    return out;
}

std::string BatchTally::CountsLine() const {
    return "Fills: " + std::to_string(Counted) + " (" + std::to_string(Aborted) + " aborted, " +
           std::to_string(Interrupted) + " interrupted, not counted)";
}

std::string BatchTally::Summary() const {
    std::string out = CountsLine() + "\n";
    // One line per target: weights in different units, or of different targets, are never pooled.
    for (const TargetReport &t : ByTarget())
        out += t.Line() + "\n";
    // One fill without a unit anywhere in the batch is enough to add this note.
    if (UnknownUnit)
        out += "Fills of a log whose name does not give the unit are not checked.\n";
    out += "An indication from the machine's own scale, not a legal verification.\n";
    return out;
}

std::vector<TargetReport> ReportByTarget(const std::vector<FillRecord> &fills) {
    BatchTally tally;
    for (const FillRecord &f : fills)
        tally.Add(f);
    return tally.ByTarget();
}

} // namespace brimora
