#pragma once

#include <functional>
#include <string>

namespace brimora {

// The translation of a text the user reads on a command line or in a window, by its context and
// its English words; empty: the English as written. The programs give Qt's translations.
using Translation = std::function<std::string(const char *context, const char *text)>;

// `text` in the language `translate` gives, or as written.
inline std::string Translated(const Translation &translate, const char *context, const char *text) {
    return translate ? translate(context, text) : std::string(text);
}

// "%1" in `text` (its first) replaced by `value`.
std::string WithValue(std::string text, const std::string &value);

} // namespace brimora

// Marks a text for Qt Linguist, which finds it in the sources by this name; the text is unchanged.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif
