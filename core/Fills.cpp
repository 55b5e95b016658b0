#include "Fills.h"

#include "CsvLog.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace brimora {

namespace {

bool Running(int32_t fillStatus) { return fillStatus == 1 || fillStatus == 2; }

std::string Number(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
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

FillSample SampleOf(const DeviceStatus &s, double seconds, const std::string &time) {
    return {seconds, time, s.ContainerNumber, s.Tared(), s.WeightLimit, s.FillStatus, s.AutoFill, s.AutoFillAborted,
            s.Duration};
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

std::string FillsHeaderLine() {
    return "END TIME,CONTAINER NUMBER,KIND,TARGET,DURATION,NET AT STOP,FINAL NET,DEVIATION,ABORTED,INTERRUPTED\r\n";
}

std::string FillsRowLine(const FillRecord &r) {
    return r.EndTime + "," + std::to_string(r.Container) + "," + (r.Automatic ? "Automatic" : "Manual") + "," +
           std::to_string(r.Target) + "," + std::to_string(r.Duration) + "," + std::to_string(r.NetAtStop) + "," +
           std::to_string(r.FinalNet) + "," + std::to_string(r.Deviation()) + "," + (r.Aborted ? "true" : "false") + "," +
           (r.Interrupted ? "true" : "false") + "\r\n";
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

namespace {

std::string UnitLabel(const std::string &units) { return units.empty() ? "(unit unknown)" : units; }

} // namespace

std::string FillReport(const std::vector<FillRecord> &fills) {
    std::string out = FillsHeaderLine();
    for (const FillRecord &f : fills)
        out += FillsRowLine(f);
    size_t aborted = 0, interrupted = 0;
    std::vector<std::string> units; // in the order they first appear
    for (const FillRecord &f : fills) {
        aborted += f.Aborted ? 1 : 0;
        interrupted += f.Interrupted ? 1 : 0;
        if (std::find(units.begin(), units.end(), f.Units) == units.end())
            units.push_back(f.Units);
    }
    const FillStatistics all = ComputeStatistics(fills);
    out += "\r\nFills: " + std::to_string(all.Count) + " (" + std::to_string(aborted) + " aborted, " +
           std::to_string(interrupted) + " interrupted, not counted)\r\n";
    // Weights in different units are never pooled.
    for (const std::string &unit : units) {
        std::vector<FillRecord> same;
        for (const FillRecord &f : fills)
            if (f.Units == unit)
                same.push_back(f);
        const FillStatistics st = ComputeStatistics(same);
        if (units.size() > 1)
            out += "In " + UnitLabel(unit) + ": " + std::to_string(st.Count) + " fills\r\n";
        if (st.Count == 0)
            continue;
        out += "Mean: " + Number(st.Mean, 2) + " " + UnitLabel(unit) + ", standard deviation " + Number(st.StdDev, 2) +
               ", minimum " + Number(st.Min, 0) + ", maximum " + Number(st.Max, 0) + "\r\n";
        out += "Mean deviation from the target: " + Number(st.MeanDeviation, 2) + " " + UnitLabel(unit) +
               "; within +-1 % of the target: " + Number(st.ShareWithinTolerance * 100, 1) + " %\r\n";
    }
    for (const PrepackageCheck &c : CheckPrepackages(fills)) {
        out += "Target " + std::to_string(c.Target) + " " + c.Units + " (" + Number(c.NominalGrams, 1) + " g): TNE " +
               Number(c.TneGrams, 1) + " g, mean " + Number(c.MeanGrams, 2) + " g, " + std::to_string(c.T1) + " of " +
               std::to_string(c.Count) + " below nominal - TNE, " + std::to_string(c.T2) +
               " below nominal - 2 TNE: " + (c.Passed() ? "passes" : "fails") + "\r\n";
    }
    if (std::find(units.begin(), units.end(), std::string()) != units.end())
        out += "Fills of a log whose name does not give the unit are not checked.\r\n";
    out += "An indication from the machine's own scale, not a legal verification.\r\n";
    return out;
}

} // namespace brimora
