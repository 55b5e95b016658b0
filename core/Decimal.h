#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

namespace brimora {

// Numbers as the program's files write them, whatever the user's language: a decimal point, never
// the locale's separator.
std::string FixedDecimals(double value, int decimals);
// A plain decimal number, "12", "1.25" or ".5", with a point whatever the locale; the whole text.
bool ParseDecimal(std::string_view text, double &value);
// A plain signed decimal of 64 bits, the whole text and nothing else (a leading + is taken).
// Inline: a frame's 21 fields and every cell of a log read back go through it.
bool ParseWholeSlowly(std::string_view text, int64_t &value);
inline bool ParseWhole(std::string_view text, int64_t &value) {
    // The usual cell: a few digits, perhaps a minus; no overflow is possible below 19 digits.
    if (!text.empty() && text.size() < 19) {
        const bool negative = text[0] == '-';
        size_t i = negative ? 1 : 0;
        int64_t magnitude = 0;
        bool digits = i < text.size();
        for (; i < text.size() && digits; ++i) {
            const unsigned digit = unsigned(static_cast<unsigned char>(text[i])) - unsigned('0');
            digits = digit <= 9;
            magnitude = magnitude * 10 + int64_t(digit);
        }
        if (digits) {
            value = negative ? -magnitude : magnitude;
            return true;
        }
    }
    return ParseWholeSlowly(text, value);
}
inline bool Fits32(int64_t value) { return value >= INT32_MIN && value <= INT32_MAX; }

} // namespace brimora
