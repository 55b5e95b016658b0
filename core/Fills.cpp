#include "Fills.h"

#include "CsvLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace brimora {

namespace {

bool Running(int32_t fillStatus) { return fillStatus == 1 || fillStatus == 2; }
bool Stopped(int32_t fillStatus) { return fillStatus == 3 || fillStatus == 4; }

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

// "yyyy/mm/dd hh:nn:ss.zzz" with any separators: the seven numbers, as seconds.
std::optional<double> LogTimeSeconds(const std::string &text) {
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

bool ParseWhole(const std::string &text, int64_t &value) {
    int32_t v = 0;
    if (!ParseDecimal32(text, v))
        return false;
    value = v;
    return true;
}

std::vector<std::string> SplitCommas(const std::string &line) {
    std::vector<std::string> cells;
    size_t start = 0;
    for (;;) {
        const size_t comma = line.find(',', start);
        cells.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return cells;
        start = comma + 1;
    }
}

} // namespace

FillSample SampleOf(const DeviceStatus &s, double seconds, const std::string &time) {
    return {seconds, time, s.ContainerNumber, s.Tared(), s.WeightLimit, s.FillStatus, s.AutoFill, s.AutoFillAborted,
            s.Duration};
}

std::vector<FillRecord> FillTracker::Add(const FillSample &s) {
    std::vector<FillRecord> done;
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
    if (running) {
        if (!InFill) {
            InFill = true;
            AutoSeen = false;
            AbortSeen = false;
        }
        AutoSeen = AutoSeen || s.AutoFill;
        AbortSeen = AbortSeen || s.Aborted;
    }
    // The stop: from running to stopped; an automatic fill the machine aborts may also drop
    // straight back to "stopped" (0), with its aborted flag set.
    const bool ended = HavePrevious && Running(PreviousStatus) && (Stopped(s.FillStatus) || (!running && s.Aborted));
    if (ended) {
        FillRecord r;
        r.EndTime = s.Time;
        r.Container = s.Container;
        r.Automatic = AutoSeen || s.AutoFill || s.Aborted;
        r.Aborted = AbortSeen || s.Aborted;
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

std::vector<FillRecord> FindFills(const std::vector<FillSample> &samples) {
    FillTracker tracker;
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
        if (f.Aborted)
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
            if (!f.Aborted)
                squares += (double(f.FinalNet) - st.Mean) * (double(f.FinalNet) - st.Mean);
        st.StdDev = std::sqrt(squares / double(st.Count - 1));
    }
    return st;
}

std::optional<double> TolerableNegativeError(double q) {
    if (q < 5 || q > 10000)
        return std::nullopt;
    if (q <= 50)
        return q * 0.09;
    if (q <= 100)
        return 4.5;
    if (q <= 200)
        return q * 0.045;
    if (q <= 300)
        return 9.0;
    if (q <= 500)
        return q * 0.03;
    if (q <= 1000)
        return 15.0;
    return q * 0.015;
}

std::optional<double> GramsPerUnit(const std::string &units) {
    if (units == "gr")
        return 1.0;
    if (units == "dg")
        return 0.1;
    return std::nullopt;
}

std::vector<PrepackageCheck> CheckPrepackages(const std::vector<FillRecord> &fills, const std::string &units) {
    std::vector<PrepackageCheck> checks;
    const std::optional<double> grams = GramsPerUnit(units);
    if (!grams)
        return checks;
    std::map<int32_t, std::vector<double>> byTarget;
    for (const FillRecord &f : fills)
        if (!f.Aborted)
            byTarget[f.Target].push_back(double(f.FinalNet) * *grams);
    for (const auto &[target, nets] : byTarget) {
        PrepackageCheck c;
        c.Target = target;
        c.NominalGrams = double(target) * *grams;
        const std::optional<double> tne = TolerableNegativeError(c.NominalGrams);
        if (!tne)
            continue;
        c.TneGrams = *tne;
        c.Count = nets.size();
        double sum = 0;
        for (const double net : nets) {
            sum += net;
            // A little slack for the unit conversion: 0.1 g steps are not exact in binary.
            if (net < c.NominalGrams - c.TneGrams - 1e-9)
                ++c.T1;
            if (net < c.NominalGrams - 2 * c.TneGrams - 1e-9)
                ++c.T2;
        }
        c.MeanGrams = sum / double(c.Count);
        c.MeanOk = c.MeanGrams >= c.NominalGrams - 1e-9;
        c.T1Ok = double(c.T1) <= 0.025 * double(c.Count) + 1e-9;
        c.T2Ok = c.T2 == 0;
        checks.push_back(c);
    }
    return checks;
}

std::string FillsHeaderLine() {
    return "END TIME,CONTAINER NUMBER,KIND,TARGET,DURATION,NET AT STOP,FINAL NET,DEVIATION,ABORTED\r\n";
}

std::string FillsRowLine(const FillRecord &r) {
    return r.EndTime + "," + std::to_string(r.Container) + "," + (r.Automatic ? "Automatic" : "Manual") + "," +
           std::to_string(r.Target) + "," + std::to_string(r.Duration) + "," + std::to_string(r.NetAtStop) + "," +
           std::to_string(r.FinalNet) + "," + std::to_string(r.Deviation()) + "," + (r.Aborted ? "true" : "false") +
           "\r\n";
}

std::string FillsBaseName(const std::string &connectStamp, const std::string &units) {
    return connectStamp + "-" + units + "-fills.csv";
}

LogSamples ReadLogSamples(const std::string &text) {
    LogSamples out;
    const std::string header = CsvHeaderLine().substr(0, CsvHeaderLine().size() - 2);
    size_t lineNumber = 0, pos = 0;
    bool sawHeader = false;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        if (line == header) {
            sawHeader = true;
            continue;
        }
        if (!sawHeader) {
            out.Errors.push_back({lineNumber, "not a log file: the first line is not the log's header"});
            return out;
        }
        const std::vector<std::string> cells = SplitCommas(line);
        if (cells.size() != size_t(LogColumnCount)) {
            out.Errors.push_back({lineNumber, "a row of " + std::to_string(cells.size()) + " cells, not 10"});
            continue;
        }
        FillSample s;
        const std::optional<double> seconds = LogTimeSeconds(cells[0]);
        int64_t target = 0, fillStatus = -1;
        for (int32_t code = 0; code <= 4; ++code)
            if (FillStatusText(code) == cells[7])
                fillStatus = code;
        if (!seconds || !ParseWhole(cells[1], s.Container) || !ParseWhole(cells[3], s.Tared) ||
            !ParseWhole(cells[5], target) || !ParseWhole(cells[8], s.Duration) || fillStatus < 0) {
            out.Errors.push_back({lineNumber, "a cell that is not what a log row holds"});
            continue;
        }
        s.Seconds = *seconds;
        s.Time = cells[0];
        s.Target = int32_t(target);
        s.FillStatus = int32_t(fillStatus);
        s.Aborted = cells[6] == "Auto fill aborted";
        s.AutoFill = cells[6] == "Auto fill" || s.Aborted;
        out.Samples.push_back(std::move(s));
    }
    if (!sawHeader && out.Errors.empty())
        out.Errors.push_back({1, "not a log file: no header line"});
    return out;
}

std::string FillReport(const std::vector<FillRecord> &fills, const std::string &units) {
    std::string out = FillsHeaderLine();
    for (const FillRecord &f : fills)
        out += FillsRowLine(f);
    const FillStatistics st = ComputeStatistics(fills);
    size_t aborted = 0;
    for (const FillRecord &f : fills)
        aborted += f.Aborted ? 1 : 0;
    out += "\r\nFills: " + std::to_string(st.Count) + " (" + std::to_string(aborted) + " aborted, not counted)\r\n";
    if (st.Count > 0) {
        out += "Mean: " + Number(st.Mean, 2) + " " + units + ", standard deviation " + Number(st.StdDev, 2) +
               ", minimum " + Number(st.Min, 0) + ", maximum " + Number(st.Max, 0) + "\r\n";
        out += "Mean deviation from the target: " + Number(st.MeanDeviation, 2) + " " + units +
               "; within +-1 % of the target: " + Number(st.ShareWithinTolerance * 100, 1) + " %\r\n";
    }
    for (const PrepackageCheck &c : CheckPrepackages(fills, units)) {
        out += "Target " + std::to_string(c.Target) + " " + units + " (" + Number(c.NominalGrams, 1) +
               " g): TNE " + Number(c.TneGrams, 2) + " g, mean " + Number(c.MeanGrams, 2) + " g, " +
               std::to_string(c.T1) + " of " + std::to_string(c.Count) + " below nominal - TNE, " +
               std::to_string(c.T2) + " below nominal - 2 TNE: " + (c.Passed() ? "passes" : "fails") + "\r\n";
    }
    out += "An indication from the machine's own scale, not a legal verification.\r\n";
    return out;
}

} // namespace brimora
