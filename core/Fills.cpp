/*
 * Turns the rows of a filling machine's log into one record per fill, and those records into
 * statistics, checks per target and CSV text. LogLineReader parses a row into a FillSample,
 * FillTracker watches the status go from running to stopped and holds the record back while the
 * weight settles, and BatchTally groups the records by unit and target for TargetReport to put
 * into words. Samples must reach a tracker in log order, with Finish after the last, or a fill
 * still settling is lost. The pass or fail decisions compare whole tenths of a gram, so no
 * floating-point rounding can tip them.
 */
#include "Fills.h"

#include "CsvLog.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>

namespace brimora {

namespace {

// Both statuses belong to one fill: a change from 1 to 2 is neither a stop nor a new start.
bool Running(int32_t fillStatus) { return fillStatus == 1 || fillStatus == 2; }

// Always with a decimal point: printf would take the separator from the C locale, which a window
// toolkit sets from the user's language.
std::string Number(double value, int decimals) {
    // The largest double has 309 digits before the point, so 400 leaves room for the sign, the
    // point and the few decimals asked for here; a text that does not fit becomes "?".
    char buffer[400];
    const std::to_chars_result r =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("?");
}

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // The year is counted from March, so that a leap day comes last in it and January and February
    // belong to the year before. 1970-01-01 becomes year 1969 with era 4, yoe 369, doy 306 and doe
    // 135080; 4 * 146097 + 135080 - 719468 is 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The month must be 1 to 12, since it indexes the table; LogTimeSeconds tests it earlier in the
// same && chain, and that order has to stay.
int64_t DaysInMonth(int64_t year, int64_t month) {
    static const int64_t days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// A plain signed decimal as the log writes it, 64 bits.
bool ParseWhole(std::string_view text, int64_t &value) {
    // The usual cell: a few digits, perhaps a minus; no overflow is possible below 19 digits.
    if (!text.empty() && text.size() < 19) {
        const bool negative = text[0] == '-';
        size_t i = negative ? 1 : 0;
        int64_t magnitude = 0;
        bool digits = i < text.size();
        for (; i < text.size() && digits; ++i) {
            // A character below '0' wraps round to a large unsigned number, so the one comparison
            // with 9 refuses it as well as those above '9'.
            const unsigned digit = unsigned(static_cast<unsigned char>(text[i])) - unsigned('0');
            digits = digit <= 9;
            magnitude = magnitude * 10 + int64_t(digit);
        }
        if (digits) {
            value = negative ? -magnitude : magnitude;
            return true;
        }
    }
    // std::from_chars takes no leading plus, so it is removed here. The look at the next character
    // keeps "+-5" from being read as -5.
    if (!text.empty() && text[0] == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text[0] == '-')
            return false;
    }
    const std::from_chars_result r = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text: from "12a" from_chars would read 12 and stop, which
    // is not accepted.
    return !text.empty() && r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// "yyyy/mm/dd hh:nn:ss.zzz" as the log writes it (any single separators): its seven numbers at
// their places, without a search.
bool FixedTime(std::string_view t, int64_t parts[7]) {
    if (t.size() != 23)
        return false;
    auto digit = [&t](size_t i) { return unsigned(static_cast<unsigned char>(t[i])) - unsigned('0'); };
    bool ok = true;
    for (const size_t i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18, 20, 21, 22})
        ok = ok && digit(i) <= 9;
    // A digit where a separator belongs means the numbers do not sit at these places;
    // LogTimeSeconds then falls back to its search through the text.
    for (const size_t i : {4, 7, 10, 13, 16, 19})
        ok = ok && digit(i) > 9;
    if (!ok)
        return false;
    parts[0] = digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3);
    parts[1] = digit(5) * 10 + digit(6);
    parts[2] = digit(8) * 10 + digit(9);
    parts[3] = digit(11) * 10 + digit(12);
    parts[4] = digit(14) * 10 + digit(15);
    parts[5] = digit(17) * 10 + digit(18);
    parts[6] = digit(20) * 100 + digit(21) * 10 + digit(22);
    return true;
}

} // namespace

// The braces fill FillSample by position, so a change in the order of its fields has to be
// followed here; two neighbours of one type would swap without a compile error.
FillSample SampleOf(const DeviceStatus &s, double seconds, const std::string &time, const std::string &isoTime) {
    return {seconds,      time,       s.ContainerNumber, s.Tared(),  s.WeightLimit,
            s.FillStatus, s.AutoFill, s.AutoFillAborted, s.Duration, isoTime};
}

// Seconds from 1970-01-01 of the time as written, with no time zone applied: "1970/01/02
// 00:01:05.250" gives 86400 + 60 + 5.25 = 86465.25. There are three ways through, from fast to
// slow: the remembered minute, the fixed 23-character layout, and a search for seven numbers. A
// text that is not a valid time gives nullopt.
std::optional<double> LogTimeSeconds(std::string_view text) {
    // A log's rows share their date, hour and minute ("yyyy/mm/dd hh:nn:") for a minute at a time:
    // when they are the last row's, only the seconds are read. The sum is made in the same order
    // as below, so that the result is the same to the last bit.
    static thread_local char lastMinute[17];
    // The memory is kept per thread, so logs can be read on several threads without a lock.
    static thread_local bool haveMinute = false;
    static thread_local double minuteSeconds = 0;
    if (haveMinute && text.size() == 23 && std::equal(text.begin(), text.begin() + 17, lastMinute)) {
        auto digit = [&text](size_t i) { return unsigned(static_cast<unsigned char>(text[i])) - unsigned('0'); };
        // The comparison covers only the first 17 characters, so the rest is tested here. A text
        // that fails, such as one with second 75, goes on to the full reading below, which refuses
        // it.
        if (digit(17) <= 9 && digit(18) <= 9 && digit(19) > 9 && digit(20) <= 9 && digit(21) <= 9 && digit(22) <= 9) {
            const unsigned second = digit(17) * 10 + digit(18);
            if (second <= 59)
                return minuteSeconds + double(second) + double(digit(20) * 100 + digit(21) * 10 + digit(22)) / 1000;
        }
    }
    // From here on no minute counts as remembered, until a time in the fixed layout has passed
    // every check.
    haveMinute = false;
    int64_t parts[7] = {};
    size_t count = 0, i = 0;
    const bool fixed = FixedTime(text, parts);
    if (fixed) {
        count = 7;
        i = text.size();
    }
    // The year comes first, in four digits: "-2026" or "99999" is no year a log writes.
    if (!fixed && (text.empty() || text[0] < '0' || text[0] > '9'))
        return std::nullopt;
    // Any run of other characters separates two numbers, so "2026-3-7 9:05:00.120" reads like the
    // padded form. One number takes nine digits at most, which keeps it far from overflow, and
    // what follows the seventh number is not looked at.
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
        if (count == 0 && digits != 4)
            return std::nullopt;
        parts[count++] = value;
    }
    // Only a time a clock can show: a row stamped 99:99:99 or 31 February is a broken row.
    if (count != 7 || parts[0] < 1 || parts[3] > 23 || parts[4] > 59 || parts[5] > 59 || parts[6] > 999)
        return std::nullopt;
    // A log's rows share their date for hours: the date is checked and numbered when it changes.
    static thread_local int64_t lastDate = -1, lastDays = 0;
    static thread_local bool lastValid = false;
    // The packed date, 20260307 for 7 March 2026, is the key for the remembered check and day
    // number. A refused date is remembered too. The starting value -1 matches no date, because the
    // year is at least 1 by now.
    const int64_t date = (parts[0] * 100 + parts[1]) * 100 + parts[2];
    if (date != lastDate) {
        lastValid = parts[1] >= 1 && parts[1] <= 12 && parts[2] >= 1 && parts[2] <= DaysInMonth(parts[0], parts[1]);
        lastDays = lastValid ? DaysFromCivil(parts[0], parts[1], parts[2]) : 0;
        lastDate = date;
    }
    if (!lastValid)
        return std::nullopt;
    if (fixed) {
        // Only the fixed layout is remembered: there the first 17 characters hold exactly the
        // date, hour and minute with their separators, which is what the shortcut above compares.
        std::copy(text.begin(), text.begin() + 17, lastMinute);
        minuteSeconds = double(lastDays) * 86400 + double(parts[3] * 3600 + parts[4] * 60);
        haveMinute = true;
    }
    return double(lastDays) * 86400 + double(parts[3] * 3600 + parts[4] * 60 + parts[5]) + double(parts[6]) / 1000;
}

// One sample can do two things: end the settling of the last fill, whose record is then returned,
// and mark the stop of the current fill, whose record starts to settle. A record therefore comes
// out some samples after its stop, and at most one comes out per call.
std::vector<FillRecord> FillTracker::Add(const FillSample &s) {
    std::vector<FillRecord> done;
    const bool known = s.FillStatus >= 0 && s.FillStatus <= 4;
    const bool running = Running(s.FillStatus);
    if (Settling) {
        // A net at stop of zero or less gives nothing to compare with; such a record settles until
        // the next fill or until the time is up. The sample that ends the settling does not enter
        // FinalNet, because its weight may already be that of an empty scale or of the next
        // container.
        const bool takenOff =
            Settling->NetAtStop > 0 && double(s.Tared) < double(Settling->NetAtStop) * SettleOffFraction;
        if (running || takenOff || s.Seconds - StopSeconds > SettleSeconds) {
            done.push_back(*Settling);
            Settling.reset();
        } else {
            Settling->FinalNet = s.Tared;
        }
    }
    // A sample with an unknown status may end or update the settling above but leaves the fill's
    // state alone: 1, -1, 2 stays one fill, and 1, -1, 3 still counts as a stop.
    if (!known)
        return done;
    if (running) {
        // The two flags are cleared at the first running sample only and then gathered, so a flag
        // seen once holds for the whole fill.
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
        // The stopping sample's own flags count as well, since an abort may show only there. An
        // aborted fill is taken as automatic even if no earlier sample said so.
        r.Automatic = AutoSeen || s.AutoFill || s.Aborted;
        r.Aborted = AbortSeen || s.Aborted;
        // Going from 2 to 0 with the abort flag is an aborted fill, without it an interrupted one;
        // going from 2 to 3 is neither.
        r.Interrupted = !r.Aborted && s.FillStatus == 0;
        r.Units = Units;
        r.Target = s.Target;
        r.Duration = s.Duration;
        r.NetAtStop = r.FinalNet = s.Tared;
        // No earlier record is overwritten here: the running sample before this stop has already
        // handed it over and emptied Settling.
        Settling = r;
        StopSeconds = s.Seconds;
    }
    if (!running)
        InFill = false;
    HavePrevious = true;
    PreviousStatus = s.FillStatus;
    return done;
}

// Hands over a record whose settling the samples never ended, with the last net weight seen. A
// second call gives nothing.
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

// Goes over the fills twice, because the standard deviation needs the finished mean. Fills that
// are not counted are left out of both passes, and without a counted fill the result keeps its
// initial values.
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
        // Without a given tolerance each fill is held to 1 % of its own target: 5 either way for a
        // target of 500. The 1e-9 lets a deviation exactly on the edge pass although the product
        // may be rounded.
        const double band = tolerance ? *tolerance : std::abs(double(f.Target)) * 0.01;
        if (std::abs(double(f.Deviation())) <= band + 1e-9)
            ++within;
    }
    if (st.Count == 0)
        return st;
    st.Mean = sum / double(st.Count);
    st.MeanDeviation = sumDeviation / double(st.Count);
    st.ShareWithinTolerance = double(within) / double(st.Count);
    // The sum is divided by one less than the count, so a single fill gets no deviation. For 498
    // and 502 the mean is 500, the squares add up to 8 and the result is about 2.83.
    if (st.Count > 1) {
        double squares = 0;
        for (const FillRecord &f : fills)
            if (f.Counted())
                squares += (double(f.FinalNet) - st.Mean) * (double(f.FinalNet) - st.Mean);
        st.StdDev = std::sqrt(squares / double(st.Count - 1));
    }
    return st;
}

// Both the quantity and the result are in tenths of a gram. A quantity of 1001 (100.1 g) at 45 per
// mille is 45.045, rounded up to 46, or 4.6 g. The bands meet at their ends, for 90 per mille of
// 500 is the fixed 45 that follows, so the error never falls as the quantity grows. Outside 50 to
// 100000 there is no value.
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
    // The range is tested again before rounding: 4.96 g would round to 50 tenths and be let in,
    // but 49.6 lies below the limit. The 1e-6 only absorbs the error of the multiplication.
    if (!tenths || q * 10 < 50 - 1e-6 || q * 10 > 100000 + 1e-6)
        return std::nullopt;
    return double(*tenths) / 10;
}

std::optional<double> GramsPerUnit(const std::string &units) {
    if (const std::optional<int64_t> tenths = TenthsPerUnit(units))
        return double(*tenths) / 10;
    return std::nullopt;
}

// Whole tenths of a gram per unit keep the checks in integers: 500 "gr" is 5000 tenths, 500 "dg"
// is 500. For any other text there is no factor, and fills with that unit are tallied but not
// checked.
std::optional<int64_t> TenthsPerUnit(const std::string &units) {
    if (units == "gr")
        return 10;
    if (units == "dg")
        return 1;
    return std::nullopt;
}

// A text with a comma, quote or line break is put in quotes and its own quotes are doubled: 5"
// pipe becomes "5"" pipe". ReadFillsRow undoes this.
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
    // Built in place: a long log's report writes a line per fill.
    std::string out;
    out.reserve(r.EndTime.size() + r.Batch.size() + r.Article.size() + 96);
    auto whole = [&out](int64_t value) {
        // An int64_t takes 20 characters at most, sign included, so the conversion cannot run out
        // of room and its error code need not be looked at.
        char digits[24];
        const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
        out.append(digits, end.ptr);
        out += ',';
    };
    out += r.EndTime;
    out += ',';
    whole(r.Container);
    out += r.Automatic ? "Automatic," : "Manual,";
    whole(r.Target);
    whole(r.Duration);
    whole(r.NetAtStop);
    whole(r.FinalNet);
    whole(r.Deviation());
    out += r.Aborted ? "true," : "false,";
    out += r.Interrupted ? "true," : "false,";
    out += CsvText(r.Batch);
    out += ',';
    out += CsvText(r.Article);
    out += "\r\n";
    return out;
}

std::string FillsBaseName(const std::string &connectStamp, const std::string &units) {
    return connectStamp + "-" + units + "-fills.csv";
}

// Returns true only when the line gave a sample. Empty lines and the header are passed over
// silently, while a broken row adds an error. After false the sample may already hold some cells
// of the broken row and must not be used.
bool LogLineReader::Read(std::string_view line, size_t number, FillSample &s, std::vector<LogReadError> &errors) {
    // The header is compared without its CR LF, so the caller has to pass lines with their ending
    // removed.
    static const std::string header = CsvHeaderLine().substr(0, CsvHeaderLine().size() - 2);
    if (line.empty())
        return false;
    const bool first = !SawFirst;
    SawFirst = true;
    if (line == header)
        return false;
    // The missing header is only reported; the line is still read as a row below, so a log without
    // a header does not lose its first sample.
    if (first)
        errors.push_back({number, "no header line: read with the log's column order"});
    std::string_view cells[LogColumnCount];
    size_t count = 0, start = 0;
    for (;;) {
        const size_t comma = line.find(',', start);
        // Cells past the last column are counted but not stored, which keeps the array in bounds
        // and lets the error name the true number.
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
    // -1: "N/A", a status the log could not name. The texts are made once, not per row.
    static const std::vector<std::string> statuses = [] {
        std::vector<std::string> texts;
        for (int32_t code = -1; code <= 4; ++code)
            texts.push_back(FillStatusText(code));
        return texts;
    }();
    // -2 means that no text matched, which is kept apart from -1, the status the log itself writes
    // as unknown. The list starts with the text for -1, hence the index code + 1.
    int32_t fillStatus = -2;
    for (int32_t code = -1; code <= 4 && fillStatus == -2; ++code)
        if (statuses[size_t(code + 1)] == cells[7])
            fillStatus = code;
    if (!seconds) {
        errors.push_back({number, "the time \"" + std::string(cells[0]) + "\" is not a date and time a clock shows"});
        return false;
    }
    // Each value is parsed before its range is tested, so the order within this chain matters. The
    // target is read in 64 bits first, because a number too large for int32_t would no longer be
    // recognised after the cast.
    if (!ParseWhole(cells[1], s.Container) || !ParseWhole(cells[3], s.Tared) || !ParseWhole(cells[5], target) ||
        !Fits32(target) || !ParseWhole(cells[8], s.Duration) || fillStatus < -1 || !Fits32(s.Container) ||
        !Fits32(s.Duration) || !PlausibleTared(s.Tared)) {
        errors.push_back({number, "a cell that is not what a log row holds"});
        return false;
    }
    s.Seconds = *seconds;
    // Into the text the sample already holds: a log's times are all of one length.
    if (s.Time.size() != cells[0].size())
        s.Time.resize(cells[0].size());
    std::copy(cells[0].begin(), cells[0].end(), s.Time.begin());
    s.Target = int32_t(target);
    s.FillStatus = fillStatus;
    using namespace std::string_view_literals;
    s.Aborted = cells[6] == "Auto fill aborted"sv;
    s.AutoFill = s.Aborted || cells[6] == "Auto fill"sv;
    return true;
}

// One reader serves the whole text, as it remembers whether the first line has been seen. Lines
// are numbered from 1, with empty ones and the header included, so that an error names the line an
// editor shows. Each line gets a fresh sample, and a last line without a line break is read too.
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

// An empty list means either that all checks passed or that none was made; Verdict tells the two
// apart before it asks.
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
    // ByTarget makes no check for a group without counted fills, so the count is tested first;
    // otherwise such a group would be reported as having an unsuitable unit or target.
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

// The parts that need counted fills or a check are left out when there are none: a group with one
// aborted fill reads "Target 500 gr: 0 fills (1 aborted, 0 interrupted): no counted fills".
std::string TargetReport::Line() const {
    const std::string unit = Units.empty() ? "(unit unknown)" : Units;
    std::string out = "Target " + std::to_string(Target) + " " + unit;
    if (Check)
        out += " (" + Number(Check->NominalGrams, 1) + " g)";
    out += ": " + std::to_string(Count) + (Count == 1 ? " fill (" : " fills (") + std::to_string(Aborted) +
           " aborted, " + std::to_string(Interrupted) + " interrupted)";
    if (Count > 0)
        out += ", mean " + MeanText() + " " + unit + ", SD " + StdDevText() + ", min " + Number(Min, 0) + ", max " +
               Number(Max, 0);
    if (Check && Count > 0)
        out += "; TNE " + Number(Check->TneGrams, 1) + " g, mean " + MeanGramsText() + " g, " +
               std::to_string(Check->T1) + " of " + std::to_string(Check->Count) + " below nominal - TNE, " +
               std::to_string(Check->T2) + " below nominal - 2 TNE, Cpk " + (Cpk ? Number(*Cpk, 2) : "-");
    out += ": " + Verdict();
    if (FewFills() && Count > 0)
        out += " (fewer than 40 fills: none may be below nominal - TNE)";
    return out;
}

namespace {

// `value` with `decimals` decimals, or with as many more as it takes (up to nine) to read below
// `limit` when it is below it.
std::string BelowOrAt(double value, double limit, bool below, int decimals) {
    // A mean of 499.998 against a limit of 500 would read "500.00" and seem to contradict a failed
    // check. The text is read back and lengthened until it shows less than the limit, here as
    // "499.998".
    std::string text = Number(value, decimals);
    auto shown = [&text] {
        double read = 0;
        std::from_chars(text.data(), text.data() + text.size(), read); // not the C locale's separator
        return read;
    };
    for (int more = decimals + 1; below && more <= 9 && shown() >= limit; ++more)
        text = Number(value, more);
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

std::string TargetReport::StdDevText() const { return Count < 2 ? std::string("-") : Number(StdDev, 2); }

// Groups keeps the order in which the targets first appear, and Index finds a group by unit and
// target. Index holds positions rather than pointers, because the vector moves its groups when it
// grows.
void BatchTally::Add(const FillRecord &f) {
    Counted += f.Counted() ? 1 : 0;
    Aborted += f.Aborted ? 1 : 0;
    Interrupted += f.Interrupted ? 1 : 0;
    UnknownUnit = UnknownUnit || f.Units.empty();
    const auto key = std::make_pair(f.Units, f.Target);
    auto found = Index.find(key);
    if (found == Index.end()) {
        Group g;
        g.Units = f.Units;
        g.Target = f.Target;
        g.TenthsPerUnit = TenthsPerUnit(f.Units);
        // Nominal is set for a known unit, Tne only when the nominal also lies in the range of
        // TneTenths. The later steps test Tne alone, as it implies the other two.
        if (g.TenthsPerUnit) {
            g.Nominal = int64_t(f.Target) * *g.TenthsPerUnit;
            g.Tne = TneTenths(*g.Nominal);
        }
        found = Index.emplace(key, Groups.size()).first;
        Groups.push_back(std::move(g));
    }
    Group &g = Groups[found->second];
    g.Aborted += f.Aborted ? 1 : 0;
    g.Interrupted += f.Interrupted ? 1 : 0;
    // Aborted and interrupted fills have been counted by now, and a group exists even if it holds
    // nothing else; only the weights below are limited to counted fills.
    if (!f.Counted())
        return;
    const double net = double(f.FinalNet);
    g.Min = g.Count == 0 ? net : std::min(g.Min, net);
    g.Max = g.Count == 0 ? net : std::max(g.Max, net);
    ++g.Count;
    g.Sum += net;
    // Welford's update: the spread without a second pass over the fills.
    const double delta = net - g.RunningMean;
    // The second factor takes the mean already updated. For 498 and then 502 the mean goes from
    // 498 to 500, delta is 4 and Squares grows by 4 * 2 = 8, the same sum as two passes give.
    g.RunningMean += delta / double(g.Count);
    g.Squares += delta * (net - g.RunningMean);
    if (g.Tne) {
        const int64_t tenths = f.FinalNet * *g.TenthsPerUnit;
        g.SumTenths += tenths;
        // With a nominal of 5000 and a Tne of 150 tenths, T1 counts fills below 485 g and T2 those
        // below 470 g. A fill exactly on a limit is not counted, and one in T2 is in T1 as well.
        g.T1 += tenths < *g.Nominal - *g.Tne ? 1 : 0;
        g.T2 += tenths < *g.Nominal - 2 * *g.Tne ? 1 : 0;
    }
}

// Works the reports out from the running sums and changes nothing in the tally, so it may be
// called between two calls of Add.
std::vector<TargetReport> BatchTally::ByTarget() const {
    std::vector<TargetReport> out;
    for (const Group &g : Groups) {
        TargetReport t;
        t.Units = g.Units;
        t.Target = g.Target;
        t.Aborted = g.Aborted;
        t.Interrupted = g.Interrupted;
        t.Count = g.Count;
        if (g.Count > 0) {
            t.Mean = g.Sum / double(g.Count);
            t.Min = g.Min;
            t.Max = g.Max;
        }
        if (g.Count > 1)
            t.StdDev = std::sqrt(g.Squares / double(g.Count - 1));
        if (g.Tne && g.Count > 0) {
            PrepackageCheck c;
            c.Units = g.Units;
            c.Target = g.Target;
            c.NominalGrams = double(*g.Nominal) / 10;
            c.TneGrams = double(*g.Tne) / 10;
            c.Count = g.Count;
            c.MeanGrams = double(g.SumTenths) / double(g.Count) / 10;
            c.T1 = g.T1;
            c.T2 = g.T2;
            // The sums are compared instead of the means, which avoids a division: 4999, 5000 and
            // 5001 add up to 15000, equal to 3 * 5000, and pass.
            c.MeanOk = g.SumTenths >= *g.Nominal * int64_t(g.Count);
            // In whole numbers, 39 fills allow none below the limit, 40 allow one and 80 allow
            // two.
            c.T1Ok = c.T1 * 40 <= c.Count; // at most 2.5 %
            c.T2Ok = c.T2 == 0;
            t.Check = c;
            // Fills that all weigh the same have no spread to divide by and get no Cpk. StdDev is
            // in the log's unit and is converted to grams first: a mean of 500 g, a limit of 485 g
            // and a deviation of 2.5 g give 15 / 7.5 = 2.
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

std::string FillsTable(const std::vector<FillRecord> &fills) {
    std::string out = FillsHeaderLine();
    for (const FillRecord &f : fills)
        out += FillsRowLine(f);
    return out;
}

// The extra cells go in before the final CR LF, two characters from the end, in the header and in
// each row alike, so the columns stay aligned. UNITS becomes the thirteenth column, where
// ReadFillsRow looks for it.
std::string FillsExportTable(const std::vector<FillRecord> &fills, const std::string &machine) {
    std::string header = FillsHeaderLine();
    header.insert(header.size() - 2, ",UNITS,MACHINE");
    std::string out = header;
    const std::string machineCell = CsvText(machine);
    for (const FillRecord &f : fills) {
        std::string row = FillsRowLine(f);
        row.insert(row.size() - 2, "," + CsvText(f.Units) + "," + machineCell);
        out += row;
    }
    return out;
}

// Only the beginning has to match, so the header of the export table, with its additional columns,
// is recognised too.
bool IsFillsHeader(std::string_view line) {
    const std::string header = FillsHeaderLine();
    const std::string_view columns(header.data(), header.size() - 2); // without its CR LF
    return line.substr(0, columns.size()) == columns;
}

// Quotes come in pairs, doubled ones included, so an odd number means that a quoted cell is still
// open and the row goes on after the line break.
bool FillsRowComplete(std::string_view row) { return std::count(row.begin(), row.end(), '"') % 2 == 0; }

// Returns the reason a row is refused, or an empty text. The record is built in a local variable
// and moved to `out` at the very end, so a refused row leaves `out` as it was.
std::string ReadFillsRow(std::string_view row, FillRecord &out) {
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (size_t i = 0; i < row.size(); ++i) {
        const char c = row[i];
        if (quoted) {
            if (c != '"') {
                cells.back() += c;
            } else if (i + 1 < row.size() && row[i + 1] == '"') {
                cells.back() += '"'; // a quote doubled in a quoted cell
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == '"' && cells.back().empty()) {
            // A quote opens a quoted cell only while the cell is still empty; further on in an
            // unquoted cell it is kept as an ordinary character.
            quoted = true;
        } else if (c == ',') {
            cells.emplace_back();
        } else {
            cells.back() += c;
        }
    }
    if (quoted)
        return "a quoted cell that does not end";
    if (cells.size() < 12)
        return "a fills row has 12 columns or more, this one " + std::to_string(cells.size());
    // The whole cell must be the number: an empty cell, a leading plus or a trailing blank is
    // refused.
    auto whole = [](const std::string &cell, int64_t &value) {
        const char *end = cell.data() + cell.size();
        const auto [at, error] = std::from_chars(cell.data(), end, value);
        return error == std::errc() && at == end && !cell.empty();
    };
    auto flag = [](const std::string &cell, bool &value) {
        value = cell == "true";
        return value || cell == "false";
    };
    FillRecord r;
    int64_t target = 0;
    r.EndTime = cells[0];
    // cells[7], the deviation, is not read, since Deviation() gives it from the record itself.
    if (!whole(cells[1], r.Container) || !whole(cells[3], target) || !Fits32(target) ||
        !whole(cells[4], r.Duration) || !whole(cells[5], r.NetAtStop) || !whole(cells[6], r.FinalNet) ||
        !PlausibleTared(r.NetAtStop) || !PlausibleTared(r.FinalNet))
        return "a number out of place or out of range";
    if (cells[2] != "Automatic" && cells[2] != "Manual")
        return "KIND is Automatic or Manual, not \"" + cells[2].substr(0, 40) + "\"";
    r.Automatic = cells[2] == "Automatic";
    r.Target = int32_t(target);
    if (!flag(cells[8], r.Aborted) || !flag(cells[9], r.Interrupted))
        return "ABORTED and INTERRUPTED are true or false";
    r.Batch = cells[10];
    r.Article = cells[11];
    // A table without the additional columns has no unit in its rows and leaves Units empty.
    // BatchTally then treats the fills as of an unknown unit, unless the caller fills it in.
    if (cells.size() > 12 && (cells[12] == "gr" || cells[12] == "dg"))
        r.Units = cells[12];
    out = std::move(r);
    return std::string();
}

} // namespace brimora
