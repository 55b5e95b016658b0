#pragma once

#include "core/DeviceStatus.h"
#include "core/Times.h"

#include <array>
#include <string>

namespace brimora {

inline constexpr int LogColumnCount = 10;
using LogRow = std::array<std::string, LogColumnCount>;

const std::array<const char *, LogColumnCount> &LogColumnCaptions();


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
