/*
 * Makes the texts of a log row: captions, time, action and fill status words, and the ten cells
 * put together from them. The words also serve as a file format, since LogLineReader matches them
 * by exact text when a log is read back. The time is formatted beforehand and handed to
 * BuildLogRow as finished text.
 */
#include "core/LogRow.h"

#include <cstdio>

namespace brimora {

// Caption i names cell i of BuildLogRow, so both change together. One caption too few still
// compiles and leaves a null pointer at the end.
const std::array<const char *, LogColumnCount> &LogColumnCaptions() {
    static const std::array<const char *, LogColumnCount> Captions = {
        "TIME",         "CONTAINER NUMBER", "WEIGHT",      "WEIGHT TARED", "TARE",
        "WEIGHT LIMIT", "ACTION",           "FILL STATUS", "DURATION",     "HOLD"};
    return Captions;
}

namespace {

// As "%0*d" does; written out by hand, as every row's time is made of seven of them.
void AppendPadded(std::string &out, int value, int width) {
    if (value < 0) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
        out += buffer;
        return;
    }
    char digits[12];
    int count = 0;
    unsigned rest = unsigned(value);
    // Digits come out lowest first and are appended backwards below: 7 at width 3 stores "7", adds
    // two zeros and gives "007". The do loop gives 0 its one digit, and a value wider than `width`
    // is not cut.
    do {
        digits[count++] = char('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    for (int i = count; i < width; ++i)
        out += '0';
    while (count > 0)
        out += digits[--count];
}

std::string Padded(int value, int width) {
    std::string out;
    AppendPadded(out, value, width);
    return out;
}

} // namespace

std::string FormatLogTime(const LocalTime &t, const std::string &dateSeparator, const std::string &timeSeparator) {
    std::string out;
    out.reserve(17 + 2 * dateSeparator.size() + 2 * timeSeparator.size());
    AppendPadded(out, t.Year, 4);
    out += dateSeparator;
    AppendPadded(out, t.Month, 2);
    out += dateSeparator;
    AppendPadded(out, t.Day, 2);
    out += ' ';
    AppendPadded(out, t.Hour, 2);
    out += timeSeparator;
    AppendPadded(out, t.Minute, 2);
    out += timeSeparator;
    AppendPadded(out, t.Second, 2);
    out += '.';
    AppendPadded(out, t.Millisecond, 3);
    return out;
}

std::string FormatFileStamp(const LocalTime &t) {
    return Padded(t.Year, 4) + "-" + Padded(t.Month, 2) + "-" + Padded(t.Day, 2) + "-" + Padded(t.Hour, 2) + "-" +
           Padded(t.Minute, 2) + "-" + Padded(t.Second, 2);
}

// The first flag that holds wins: with both AutoFillAborted and AutoFill set, the row reads "Auto
// fill aborted".
std::string ActionText(const DeviceStatus &s) {
    if (s.Weighing)
        return "Weighing";
    if (s.AutoFillAborted)
        return "Auto fill aborted";
    if (s.AutoFill)
        return "Auto fill";
    if (s.ManualFill)
        return "Manual fill";
    return "Idle";
}

std::string FillStatusText(int32_t fillStatus) {
    switch (fillStatus) {
    case 0:
        return "Stopped";
    case 1:
        return "Started";
    case 2:
        return "Filling";
    case 3:
        return "Stopped [manual]";
    case 4:
        return "Stopped [auto]";
    // -1 lands here too, which is how LogLineReader gets "N/A" into its table; a new code needs
    // the loops there widened as well.
    default:
        return "N/A";
    }
}

LogRow BuildLogRow(const DeviceStatus &s, const std::string &timeText, bool hold) {
    return {timeText,
            std::to_string(s.ContainerNumber),
            std::to_string(s.Weight),
            std::to_string(s.Tared()),
            std::to_string(s.Tare),
            std::to_string(s.WeightLimit),
            ActionText(s),
            FillStatusText(s.FillStatus),
            std::to_string(s.Duration),
            hold ? "true" : "false"};
}

} // namespace brimora
