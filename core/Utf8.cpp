/*
 * Checks text for well-formed UTF-8 and repairs it. Utf8SequenceAt judges one sequence, and the
 * other two step through the text by the length it returns; `at` must lie inside the text, which
 * both loops ensure.
 */
#include "core/Utf8.h"

#include <cstdint>

namespace brimora {

size_t Utf8SequenceAt(std::string_view text, size_t at) {
    const auto c = static_cast<unsigned char>(text[at]);
    size_t more = 0;
    uint32_t code = 0;
    if (c < 0x80)
        return 1;
    if ((c & 0xE0) == 0xC0) {
        more = 1;
        code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        more = 2;
        code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        more = 3;
        code = c & 0x07;
    } else {
        return 0;
    }
    if (at + more >= text.size())
        return 0;
    for (size_t k = 1; k <= more; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    // A code that a shorter form could hold is refused: C0 80 decodes to 0, below 0x80.
    if ((more == 1 && code < 0x80) || (more == 2 && code < 0x800) || (more == 3 && code < 0x10000) ||
        (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return 0;
    return more + 1;
}

bool IsValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const size_t length = Utf8SequenceAt(text, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::string ValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t length = Utf8SequenceAt(text, i);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            // Only one byte is skipped, so what follows a broken start is kept: E2 41 gives U+FFFD
            // and then "A".
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

} // namespace brimora
