#include "LogRow.h"

#include <cstdio>

namespace brimora {

const std::array<const char *, LogColumnCount> &LogColumnCaptions() {
    static const std::array<const char *, LogColumnCount> Captions = {
        "TIME",         "CONTAINER NUMBER", "WEIGHT",      "WEIGHT TARED", "TARE",
        "WEIGHT LIMIT", "ACTION",           "FILL STATUS", "DURATION",     "HOLD"};
    return Captions;
}

namespace {

std::string Padded(int value, int width) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    return buffer;
}

} // namespace

LocalTime LocalTimeFromMs(int64_t ms) {
    const int64_t msPerDay = 86400000;
    int64_t days = ms / msPerDay;
    int64_t rest = ms % msPerDay;
    if (rest < 0) {
        rest += msPerDay;
        --days;
    }
    // Days to a civil date (proleptic Gregorian).
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    return {int(year),
            int(month),
            int(day),
            int(rest / 3600000),
            int(rest / 60000 % 60),
            int(rest / 1000 % 60),
            int(rest % 1000)};
}

std::string FormatLogTime(const LocalTime &t, const std::string &dateSeparator, const std::string &timeSeparator) {
    return Padded(t.Year, 4) + dateSeparator + Padded(t.Month, 2) + dateSeparator + Padded(t.Day, 2) + " " +
           Padded(t.Hour, 2) + timeSeparator + Padded(t.Minute, 2) + timeSeparator + Padded(t.Second, 2) + "." +
           Padded(t.Millisecond, 3);
}

std::string FormatFileStamp(const LocalTime &t) {
    return Padded(t.Year, 4) + "-" + Padded(t.Month, 2) + "-" + Padded(t.Day, 2) + "-" + Padded(t.Hour, 2) + "-" +
           Padded(t.Minute, 2) + "-" + Padded(t.Second, 2);
}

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
