#pragma once

#include "core/LogRow.h"
#include "core/Session.h"
#include "link/LineAssembler.h"

#include <QDateTime>

#include <functional>
#include <string>

namespace brimora {

// The program's clock for frames and file names. Each frame's moment is the arrival the port's
// reader stamped (At), so its row, its plant message and the fill rules carry the same moment. The regional separators
// are read once, and local time comes from a cached offset to UTC: asking the system for local time re-reads the time
// zone and cost a quarter of a frame's work.
class FrameClock {
public:
    FrameClock();

    // The instant a line arrived (the port's reader read it), as the frame's time. `withIsoTime`:
    // also the ISO 8601 text, which only the plant's messages need.
    Instant At(const ArrivalTime &arrival, bool withIsoTime = true);
    // "yyyy-mm-dd-hh-nn-ss" of now, which names a connection's files.
    std::string FileStamp();
    // Tests run the clock at their own pace instead of waiting for wall-clock seconds.
    void SetOverride(std::function<QDateTime()> clock) { Override = std::move(clock); }

private:
    LocalTime Local(qint64 utcMs);

    std::string DateSep;
    std::string TimeSep;
    qint64 OffsetMinute = -1; // the minute the cached offset was read in
    qint64 OffsetMs = 0;
    std::function<QDateTime()> Override;
};

LocalTime ToLocalTime(const QDateTime &now);

} // namespace brimora
