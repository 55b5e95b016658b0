#pragma once

#include "core/FillTracker.h"
#include "core/LogClock.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brimora {

// Reading a log file back.

// A line of a log read back is at most this long; a longer one is a broken line, skipped in little
// memory.
inline constexpr size_t MaxLogLineBytes = 64 * 1024;
struct LogReadError {
    size_t Line = 0; // 1-based
    std::string Reason;
};
// Reads a log file one line at a time, in one pass and without keeping the text.
class LogLineReader {
public:
    // `line` without its line end; `number` 1-based. True with `sample` filled for a row; false for
    // the header, an empty line or a broken line (broken lines add to `errors`). A file whose first
    // line is not the header is read with the log's column order, and that is said once.
    bool Read(std::string_view line, size_t number, FillSample &sample, std::vector<LogReadError> &errors);

private:
    bool SawFirst = false;
    LogClock Clock;
};

} // namespace brimora
