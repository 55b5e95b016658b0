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
