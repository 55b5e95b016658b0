#pragma once

#include "LogRow.h"
#include "PortChoice.h"

#include <QDateTime>
#include <QString>

#include <string>

namespace brimora {

// How the system describes a port now; a port it does not list is known by its name only.
PortDescription DescribePort(const QString &name);

// Where a lost machine is now: the port to open, or empty while it is not back. `listPorts` asks
// the system's port list, which takes milliseconds; without it only the old name is looked at.
QString FindReturnedPort(const PortDescription &lost, bool listPorts);

// Whether finding a renamed port needs the system's port list at all (a USB adapter does).
bool NeedsPortList(const PortDescription &lost);

// The log times of frames: the regional separators are read once, and local time comes from a
// cached offset to UTC, since asking the system for local time re-reads the time zone and cost a
// quarter of a frame's work.
class LogClock {
public:
    LogClock();
    // "yyyy/mm/dd hh:nn:ss.zzz" of now, with the regional separators.
    std::string LogTime(qint64 utcMs);
    // The same moment as ISO 8601 with its offset.
    std::string IsoTime(qint64 utcMs);
    LocalTime Local(qint64 utcMs);
    const std::string &DateSeparator() const { return DateSep; }
    const std::string &TimeSeparator() const { return TimeSep; }

private:
    std::string DateSep;
    std::string TimeSep;
    qint64 OffsetMinute = -1; // the minute the cached offset was read in
    qint64 OffsetMs = 0;
};

LocalTime ToLocalTime(const QDateTime &now);

} // namespace brimora
