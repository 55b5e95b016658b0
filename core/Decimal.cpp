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

bool ParseWholeSlowly(std::string_view text, int64_t &value) {
    if (!text.empty() && text[0] == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text[0] == '-')
            return false;
    }
    const std::from_chars_result r = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && r.ec == std::errc() && r.ptr == text.data() + text.size();
}

bool ParseDecimal(std::string_view text, double &value) {
    // Digits with at most one point: no sign, exponent, "inf" or "nan" for a quantity.
    bool digit = false, point = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    if (!digit)
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace brimora
