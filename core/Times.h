#pragma once

#include <cstdint>
#include <string>

namespace brimora {

// The program's readings of time, from the port to the row: when a line arrived, the calendar
// time the log writes, and the one reading of both that a frame's row, message and fill share.

// When bytes were read off the line: the wall clock (UTC, ms) for the row's time, and a steady
// clock (ms) for pauses.
struct ArrivalTime {
    int64_t UtcMs = 0;
    int64_t SteadyMs = 0;

    // Both clocks now.
    static ArrivalTime Now();
};

// A calendar time as the log writes it.
struct LocalTime {
    int Year = 0;
    int Month = 0;
    int Day = 0;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Millisecond = 0;
};

// The wall clock now in ISO 8601 with its offset from UTC ("2027-01-04T10:00:00.123+01:00"), as
// the system's time zone gives it.
std::string NowIsoTime();

// The calendar time of milliseconds since 1970-01-01 00:00, counted in local time.
LocalTime LocalTimeFromMs(int64_t localMs);
// Days from 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day);

// One reading of the clock, made once per frame: the row, the plant's message and the fill rules
// all take the frame's time from it.
struct Instant {
    std::string LogTime;  // "yyyy/mm/dd hh:nn:ss.zzz" with the regional separators
    std::string IsoTime;  // the same moment in ISO 8601 with its offset
    int64_t SteadyMs = 0; // a steady clock, for the pause between retries of a failed save
};

} // namespace brimora
