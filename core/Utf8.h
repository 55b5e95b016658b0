#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brimora {

// The length of the well-formed UTF-8 sequence that begins at `at`, or 0 when none does (a stray
// continuation byte, a cut sequence, an overlong form, a surrogate, beyond U+10FFFF).
size_t Utf8SequenceAt(std::string_view text, size_t at);
bool IsValidUtf8(std::string_view text);
// `text` with each byte that begins no well-formed sequence replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);

} // namespace brimora
