#include "Fills.h"

#include "CsvLog.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace brimora {

namespace {

bool Running(int32_t fillStatus) { return fillStatus == 1 || fillStatus == 2; }

// Always with a decimal point: printf would take the separator from the C locale, which a window
// toolkit sets from the user's language.
std::string Number(double value, int decimals) {
    char buffer[400];
    const std::to_chars_result r =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("?");
}

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// A plain signed decimal as the log writes it, 64 bits.
bool ParseWhole(std::string_view text, int64_t &value) {
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative || (!text.empty() && text[0] == '+'))
        ++i;
    if (i == text.size())
        return false;
    uint64_t magnitude = 0;
    const uint64_t limit = negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        const uint64_t digit = uint64_t(text[i] - '0');
        if (magnitude > (limit - digit) / 10)
            return false;
        magnitude = magnitude * 10 + digit;
    }
    value = negative ? int64_t(0 - magnitude) : int64_t(magnitude);
    return true;
}

} // namespace

FillSample SampleOf(const DeviceStatus &s, double seconds, const std::string &time, const std::string &isoTime) {
    return {seconds,        time,       s.ContainerNumber,   s.Tared(), s.WeightLimit, s.FillStatus,
            s.AutoFill,     s.AutoFillAborted, s.Duration, isoTime};
}

std::optional<double> LogTimeSeconds(std::string_view text) {
    int64_t parts[7] = {};
    size_t count = 0, i = 0;
    while (i < text.size() && count < 7) {
        if (text[i] < '0' || text[i] > '9') {
            ++i;
            continue;
        }
        int64_t value = 0;
        size_t digits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 9) {
            value = value * 10 + (text[i++] - '0');
            ++digits;
        }
        parts[count++] = value;
    }
    if (count != 7 || parts[1] < 1 || parts[1] > 12 || parts[2] < 1 || parts[2] > 31)
        return std::nullopt;
    return double(DaysFromCivil(parts[0], parts[1], parts[2])) * 86400 + double(parts[3] * 3600 + parts[4] * 60 + parts[5]) +
           double(parts[6]) / 1000;
}

std::vector<FillRecord> FillTracker::Add(const FillSample &s) {
    std::vector<FillRecord> done;
    const bool known = s.FillStatus >= 0 && s.FillStatus <= 4;
    const bool running = Running(s.FillStatus);
    if (Settling) {
        const bool takenOff = Settling->NetAtStop > 0 && double(s.Tared) < double(Settling->NetAtStop) * SettleOffFraction;
        if (running || takenOff || s.Seconds - StopSeconds > SettleSeconds) {
            done.push_back(*Settling);
            Settling.reset();
        } else {
            Settling->FinalNet = s.Tared;
        }
    }
    if (!known)
        return done;
    if (running) {
        if (!InFill) {
            InFill = true;
            AutoSeen = false;
            AbortSeen = false;
        }
        AutoSeen = AutoSeen || s.AutoFill;
        AbortSeen = AbortSeen || s.Aborted;
    }
    // The stop: from running to any stopped status. Back to 0 is what an automatic fill the
    // machine aborts does (with its flag), and what a fill cut short some other way does.
    if (HavePrevious && Running(PreviousStatus) && !running) {
        FillRecord r;
        r.EndTime = s.Time;
        r.EndIsoTime = s.IsoTime;
        r.Container = s.Container;
        r.Automatic = AutoSeen || s.AutoFill || s.Aborted;
        r.Aborted = AbortSeen || s.Aborted;
        r.Interrupted = !r.Aborted && s.FillStatus == 0;
        r.Units = Units;
        r.Target = s.Target;
        r.Duration = s.Duration;
        r.NetAtStop = r.FinalNet = s.Tared;
        Settling = r;
        StopSeconds = s.Seconds;
    }
    if (!running)
        InFill = false;
    HavePrevious = true;
    PreviousStatus = s.FillStatus;
    return done;
}

std::optional<FillRecord> FillTracker::Finish() {
    std::optional<FillRecord> last = Settling;
    Settling.reset();
    return last;
}

std::vector<FillRecord> FindFills(const std::vector<FillSample> &samples, const std::string &units) {
    FillTracker tracker(units);
    std::vector<FillRecord> records;
    for (const FillSample &s : samples)
        for (FillRecord &r : tracker.Add(s))
            records.push_back(std::move(r));
    if (std::optional<FillRecord> last = tracker.Finish())
        records.push_back(*last);
    return records;
}

FillStatistics ComputeStatistics(const std::vector<FillRecord> &fills, std::optional<double> tolerance) {
    FillStatistics st;
    double sum = 0, sumDeviation = 0;
    size_t within = 0;
    for (const FillRecord &f : fills) {
        if (!f.Counted())
            continue;
        const double net = double(f.FinalNet);
        st.Min = st.Count == 0 ? net : std::min(st.Min, net);
        st.Max = st.Count == 0 ? net : std::max(st.Max, net);
        ++st.Count;
        sum += net;
        sumDeviation += double(f.Deviation());
        const double band = tolerance ? *tolerance : std::abs(double(f.Target)) * 0.01;
        if (std::abs(double(f.Deviation())) <= band + 1e-9)
            ++within;
    }
    if (st.Count == 0)
        return st;
    st.Mean = sum / double(st.Count);
    st.MeanDeviation = sumDeviation / double(st.Count);
    st.ShareWithinTolerance = double(within) / double(st.Count);
    if (st.Count > 1) {
        double squares = 0;
        for (const FillRecord &f : fills)
            if (f.Counted())
                squares += (double(f.FinalNet) - st.Mean) * (double(f.FinalNet) - st.Mean);
        st.StdDev = std::sqrt(squares / double(st.Count - 1));
    }
    return st;
}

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

std::vector<PrepackageCheck> CheckPrepackages(const std::vector<FillRecord> &fills) {
    std::vector<PrepackageCheck> checks;
    // Units in the order they first appear, targets in order within each.
    std::vector<std::string> units;
    std::map<std::pair<size_t, int32_t>, std::vector<int64_t>> groups; // nets in tenths of a gram
    for (const FillRecord &f : fills) {
        const std::optional<int64_t> tenths = TenthsPerUnit(f.Units);
        if (!f.Counted() || !tenths)
            continue;
        const size_t unit = size_t(std::find(units.begin(), units.end(), f.Units) - units.begin());
        if (unit == units.size())
            units.push_back(f.Units);
        groups[{unit, f.Target}].push_back(f.FinalNet * *tenths);
    }
    for (const auto &[key, nets] : groups) {
        const std::string &unit = units[key.first];
        const int64_t nominal = int64_t(key.second) * *TenthsPerUnit(unit);
        const std::optional<int64_t> tne = TneTenths(nominal);
        if (!tne)
            continue;
        PrepackageCheck c;
        c.Units = unit;
        c.Target = key.second;
        c.NominalGrams = double(nominal) / 10;
        c.TneGrams = double(*tne) / 10;
        c.Count = nets.size();
        int64_t sum = 0;
        for (const int64_t net : nets) {
            sum += net;
            c.T1 += net < nominal - *tne ? 1 : 0;
            c.T2 += net < nominal - 2 * *tne ? 1 : 0;
        }
        c.MeanGrams = double(sum) / double(c.Count) / 10;
        c.MeanOk = sum >= nominal * int64_t(c.Count);
        c.T1Ok = c.T1 * 40 <= c.Count; // at most 2.5 %
        c.T2Ok = c.T2 == 0;
        checks.push_back(c);
    }
    return checks;
}

std::string CsvText(const std::string &text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

std::string FillsHeaderLine() {
    return "END TIME,CONTAINER NUMBER,KIND,TARGET,DURATION,NET AT STOP,FINAL NET,DEVIATION,ABORTED,INTERRUPTED,BATCH,"
           "ARTICLE\r\n";
}

std::string FillsRowLine(const FillRecord &r) {
    return r.EndTime + "," + std::to_string(r.Container) + "," + (r.Automatic ? "Automatic" : "Manual") + "," +
           std::to_string(r.Target) + "," + std::to_string(r.Duration) + "," + std::to_string(r.NetAtStop) + "," +
           std::to_string(r.FinalNet) + "," + std::to_string(r.Deviation()) + "," + (r.Aborted ? "true" : "false") + "," +
           (r.Interrupted ? "true" : "false") + "," + CsvText(r.Batch) + "," + CsvText(r.Article) + "\r\n";
}

std::string FillsBaseName(const std::string &connectStamp, const std::string &units) {
    return connectStamp + "-" + units + "-fills.csv";
}

bool LogLineReader::Read(std::string_view line, size_t number, FillSample &s, std::vector<LogReadError> &errors) {
    static const std::string header = CsvHeaderLine().substr(0, CsvHeaderLine().size() - 2);
    if (line.empty())
        return false;
    const bool first = !SawFirst;
    SawFirst = true;
    if (line == header)
        return false;
    if (first)
        errors.push_back({number, "no header line: read with the log's column order"});
    std::string_view cells[LogColumnCount];
    size_t count = 0, start = 0;
    for (;;) {
        const size_t comma = line.find(',', start);
        if (count < size_t(LogColumnCount))
            cells[count] = line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        ++count;
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    if (count != size_t(LogColumnCount)) {
        errors.push_back({number, "a row of " + std::to_string(count) + " cells, not 10"});
        return false;
    }
    const std::optional<double> seconds = LogTimeSeconds(cells[0]);
    int64_t target = 0;
    int32_t fillStatus = -2;
    for (int32_t code = -1; code <= 4; ++code) // -1: "N/A", a status the log could not name
        if (FillStatusText(code) == cells[7])
            fillStatus = code;
    if (!seconds || !ParseWhole(cells[1], s.Container) || !ParseWhole(cells[3], s.Tared) ||
        !ParseWhole(cells[5], target) || target < INT32_MIN || target > INT32_MAX ||
        !ParseWhole(cells[8], s.Duration) || fillStatus < -1) {
        errors.push_back({number, "a cell that is not what a log row holds"});
        return false;
    }
    s.Seconds = *seconds;
    s.Time.assign(cells[0]);
    s.Target = int32_t(target);
    s.FillStatus = fillStatus;
    s.Aborted = cells[6] == "Auto fill aborted";
    s.AutoFill = cells[6] == "Auto fill" || s.Aborted;
    return true;
}

LogSamples ReadLogSamples(const std::string &text) {
    LogSamples out;
    LogLineReader reader;
    size_t lineNumber = 0, pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        FillSample s;
        if (reader.Read(line, lineNumber, s, out.Errors))
            out.Samples.push_back(std::move(s));
    }
    return out;
}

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
        out += " (" + Number(Check->NominalGrams, 1) + " g)";
    out += ": " + std::to_string(Count) + " fills (" + std::to_string(Aborted) + " aborted, " +
           std::to_string(Interrupted) + " interrupted)";
    if (Count > 0)
        out += ", mean " + Number(Mean, 2) + " " + unit + ", SD " + Number(StdDev, 2) + ", min " + Number(Min, 0) +
               ", max " + Number(Max, 0);
    if (Check && Count > 0)
        out += "; TNE " + Number(Check->TneGrams, 1) + " g, mean " + Number(Check->MeanGrams, 2) + " g, " +
               std::to_string(Check->T1) + " of " + std::to_string(Check->Count) + " below nominal - TNE, " +
               std::to_string(Check->T2) + " below nominal - 2 TNE, Cpk " + (Cpk ? Number(*Cpk, 2) : "-");
    out += ": " + Verdict();
    if (FewFills() && Count > 0)
        out += " (fewer than 40 fills: none may be below nominal - TNE)";
    return out;
}

std::vector<TargetReport> ReportByTarget(const std::vector<FillRecord> &fills) {
    std::vector<std::pair<std::string, int32_t>> keys; // in the order they first appear
    std::map<std::pair<std::string, int32_t>, std::vector<FillRecord>> groups;
    for (const FillRecord &f : fills) {
        const auto key = std::make_pair(f.Units, f.Target);
        auto &group = groups[key];
        if (group.empty())
            keys.push_back(key);
        group.push_back(f);
    }
    std::vector<TargetReport> out;
    for (const auto &key : keys) {
        const std::vector<FillRecord> &group = groups[key];
        TargetReport t;
        t.Units = key.first;
        t.Target = key.second;
        for (const FillRecord &f : group) {
            t.Aborted += f.Aborted ? 1 : 0;
            t.Interrupted += f.Interrupted ? 1 : 0;
        }
        const FillStatistics st = ComputeStatistics(group);
        t.Count = st.Count;
        t.Mean = st.Mean;
        t.StdDev = st.StdDev;
        t.Min = st.Min;
        t.Max = st.Max;
        const std::vector<PrepackageCheck> checks = CheckPrepackages(group);
        if (!checks.empty())
            t.Check = checks.front();
        const std::optional<double> grams = GramsPerUnit(t.Units);
        if (t.Check && grams && st.StdDev > 0)
            t.Cpk = (t.Check->MeanGrams - (t.Check->NominalGrams - t.Check->TneGrams)) / (3 * st.StdDev * *grams);
        out.push_back(std::move(t));
    }
    return out;
}

std::string FillsTable(const std::vector<FillRecord> &fills) {
    std::string out = FillsHeaderLine();
    for (const FillRecord &f : fills)
        out += FillsRowLine(f);
    return out;
}

std::string FillCountsLine(const std::vector<FillRecord> &fills) {
    size_t counted = 0, aborted = 0, interrupted = 0;
    for (const FillRecord &f : fills) {
        counted += f.Counted() ? 1 : 0;
        aborted += f.Aborted ? 1 : 0;
        interrupted += f.Interrupted ? 1 : 0;
    }
    return "Fills: " + std::to_string(counted) + " (" + std::to_string(aborted) + " aborted, " +
           std::to_string(interrupted) + " interrupted, not counted)";
}

std::string FillSummary(const std::vector<FillRecord> &fills) {
    const bool unknownUnit =
        std::any_of(fills.begin(), fills.end(), [](const FillRecord &f) { return f.Units.empty(); });
    std::string out = FillCountsLine(fills) + "\n";
    // One line per target: weights in different units, or of different targets, are never pooled.
    for (const TargetReport &t : ReportByTarget(fills))
        out += t.Line() + "\n";
    if (unknownUnit)
        out += "Fills of a log whose name does not give the unit are not checked.\n";
    out += "An indication from the machine's own scale, not a legal verification.\n";
    return out;
}

} // namespace brimora
