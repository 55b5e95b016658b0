/*
 * Reads the system's clocks and converts between counts since 1970 and calendar dates. NowIsoTime
 * shifts the UTC milliseconds by the zone's offset, lets LocalTimeFromMs split them and passes the
 * parts with the offset to IsoTime. The date arithmetic counts years from March, which puts the
 * leap day last in the year.
 */
#include "core/Times.h"

#include "core/PlantMessages.h"

#include <chrono>
#include <ctime>

namespace brimora {

ArrivalTime ArrivalTime::Now() {
    using namespace std::chrono;
    return {duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count(),
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count()};
}

std::string NowIsoTime() {
    using namespace std::chrono;
    const int64_t utcMs = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const std::time_t seconds = std::time_t(utcMs / 1000);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &seconds);
    // The local fields are read back as if they were UTC, so the difference is the offset: 11:00
    // local at 10:00 UTC gives 3600.
    const int64_t offset = int64_t(_mkgmtime(&local)) - int64_t(seconds);
#else
    localtime_r(&seconds, &local);
    const int64_t offset = int64_t(local.tm_gmtoff);
#endif
    return IsoTime(LocalTimeFromMs(utcMs + offset * 1000), int(offset));
}

LocalTime LocalTimeFromMs(int64_t ms) {
    const int64_t msPerDay = 86400000;
    int64_t days = ms / msPerDay;
    int64_t rest = ms % msPerDay;
    // Division truncates towards zero, so times before 1970 need this step: -1 ms becomes day -1
    // with 86399999 ms, 1969-12-31 23:59:59.999.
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
    return {int(year),       int(month), int(day), int(rest / 3600000), int(rest / 60000 % 60), int(rest / 1000 % 60),
            int(rest % 1000)};
}

int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // January and February belong to the year that began the March before: 1970-01-01 is counted
    // in 1969, with doy 306, and gives 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

} // namespace brimora
