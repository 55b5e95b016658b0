#pragma once

#include "DeviceStatus.h"

#include <array>
#include <string>

namespace brimora {

inline constexpr int LogColumnCount = 10;
using LogRow = std::array<std::string, LogColumnCount>;

const std::array<const char *, LogColumnCount> &LogColumnCaptions();

struct LocalTime {
    int Year = 0;
    int Month = 0;
    int Day = 0;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Millisecond = 0;
};

// The calendar time of milliseconds since 1970-01-01 00:00, counted in local time.
LocalTime LocalTimeFromMs(int64_t localMs);

// "yyyy/mm/dd hh:nn:ss.zzz" with the regional date and time separators in place of "/" and ":".
std::string FormatLogTime(const LocalTime &t, const std::string &dateSeparator = "/",
                          const std::string &timeSeparator = ":");

// "yyyy-mm-dd-hh-nn-ss", used in file names.
std::string FormatFileStamp(const LocalTime &t);

std::string ActionText(const DeviceStatus &status);
std::string FillStatusText(int32_t fillStatus);

// The ten cells of a log row; the hold cell reads "true" or "false".
LogRow BuildLogRow(const DeviceStatus &status, const std::string &timeText, bool hold);

} // namespace brimora
