#include "core/Decimal.h"

#include <charconv>

namespace brimora {

// Always with a decimal point: printf would take the separator from the C locale, which a window
// toolkit sets from the user's language.
std::string FixedDecimals(double value, int decimals) {
    char buffer[400];
    const std::to_chars_result r =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("?");
}

// A plain signed decimal as the log writes it, 64 bits.
bool ParseWhole(std::string_view text, int64_t &value) {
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
    if (!text.empty() && text[0] == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text[0] == '-')
            return false;
    }
    const std::from_chars_result r = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && r.ec == std::errc() && r.ptr == text.data() + text.size();
}

} // namespace brimora
