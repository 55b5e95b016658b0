#include "core/LogClock.h"

#include "core/Times.h"

#include <algorithm>

namespace brimora {

namespace {

int64_t DaysInMonth(int64_t year, int64_t month) {
    static const int64_t days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// "yyyy/mm/dd hh:nn:ss.zzz" as the log writes it (any single separators): its seven numbers at
// their places, without a search.
bool FixedTime(std::string_view t, int64_t parts[7]) {
    if (t.size() != 23)
        return false;
    auto digit = [&t](size_t i) { return unsigned(static_cast<unsigned char>(t[i])) - unsigned('0'); };
    bool ok = true;
    for (const size_t i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18, 20, 21, 22})
        ok = ok && digit(i) <= 9;
    for (const size_t i : {4, 7, 10, 13, 16, 19})
        ok = ok && digit(i) > 9;
    if (!ok)
        return false;
    parts[0] = digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3);
    parts[1] = digit(5) * 10 + digit(6);
    parts[2] = digit(8) * 10 + digit(9);
    parts[3] = digit(11) * 10 + digit(12);
    parts[4] = digit(14) * 10 + digit(15);
    parts[5] = digit(17) * 10 + digit(18);
    parts[6] = digit(20) * 100 + digit(21) * 10 + digit(22);
    return true;
}

} // namespace

std::optional<double> LogClock::Seconds(std::string_view text) {
    // A log's rows share their date, hour and minute ("yyyy/mm/dd hh:nn:") for a minute at a time:
    // when they are the last row's, only the seconds are read. The sum is made in the same order
    // as below, so that the result is the same to the last bit.
    if (HaveMinute && text.size() == 23 && std::equal(text.begin(), text.begin() + 17, LastMinute)) {
        auto digit = [&text](size_t i) { return unsigned(static_cast<unsigned char>(text[i])) - unsigned('0'); };
        if (digit(17) <= 9 && digit(18) <= 9 && digit(19) > 9 && digit(20) <= 9 && digit(21) <= 9 && digit(22) <= 9) {
            const unsigned second = digit(17) * 10 + digit(18);
            if (second <= 59)
                return MinuteSeconds + double(second) + double(digit(20) * 100 + digit(21) * 10 + digit(22)) / 1000;
        }
    }
    HaveMinute = false;
    int64_t parts[7] = {};
    size_t count = 0, i = 0;
    const bool fixed = FixedTime(text, parts);
    if (fixed) {
        count = 7;
        i = text.size();
    }
    // The year comes first, in four digits: "-2026" or "99999" is no year a log writes.
    if (!fixed && (text.empty() || text[0] < '0' || text[0] > '9'))
        return std::nullopt;
    while (i < text.size() && count < 7) {
        if (text[i] < '0' || text[i] > '9') {
            ++i;
            continue;
        }
        int64_t value = 0;
        size_t digits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 9) {
            value = value * 10 + (text[i++] - '0');
            ++digits;
        }
        if (count == 0 && digits != 4)
            return std::nullopt;
        parts[count++] = value;
    }
    // Only a time a clock can show: a row stamped 99:99:99 or 31 February is a broken row.
    if (count != 7 || parts[0] < 1 || parts[3] > 23 || parts[4] > 59 || parts[5] > 59 || parts[6] > 999)
        return std::nullopt;
    // A log's rows share their date for hours: the date is checked and numbered when it changes.
    const int64_t date = (parts[0] * 100 + parts[1]) * 100 + parts[2];
    if (date != LastDate) {
        LastValid = parts[1] >= 1 && parts[1] <= 12 && parts[2] >= 1 && parts[2] <= DaysInMonth(parts[0], parts[1]);
        LastDays = LastValid ? DaysFromCivil(parts[0], parts[1], parts[2]) : 0;
        LastDate = date;
    }
    if (!LastValid)
        return std::nullopt;
    if (fixed) {
        std::copy(text.begin(), text.begin() + 17, LastMinute);
        MinuteSeconds = double(LastDays) * 86400 + double(parts[3] * 3600 + parts[4] * 60);
        HaveMinute = true;
    }
    return double(LastDays) * 86400 + double(parts[3] * 3600 + parts[4] * 60 + parts[5]) + double(parts[6]) / 1000;
}

} // namespace brimora
