#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace brimora {

// The seconds of a log time ("yyyy/mm/dd hh:nn:ss.zzz", any separators) on one steady scale: the
// fill rules time a frame by the time its row carries, live and when a log is read back. A log's
// rows share their date for hours and their minute for a minute: each clock remembers the last
// ones it read, so a reader of its own keeps one.
class LogClock {
public:
    std::optional<double> Seconds(std::string_view logTime);

private:
    char LastMinute[17] = {};
    bool HaveMinute = false;
    double MinuteSeconds = 0;
    int64_t LastDate = -1, LastDays = 0;
    bool LastValid = false;
};

} // namespace brimora
