#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

namespace brimora {

// Numbers as the program's files write them, whatever the user's language: a decimal point, never
// the locale's separator.
std::string FixedDecimals(double value, int decimals);
// A plain signed decimal of 64 bits, the whole text and nothing else (a leading + is taken).
bool ParseWhole(std::string_view text, int64_t &value);
inline bool Fits32(int64_t value) { return value >= INT32_MIN && value <= INT32_MAX; }

} // namespace brimora
