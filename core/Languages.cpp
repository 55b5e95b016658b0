/*
 * Reduces locale names to the program's language codes and picks the one to show. Checking and
 * choosing both judge a name by OurLanguage, where an empty result means "not ours", so an option
 * value that passes the check is also one the choice accepts.
 */
#include "core/Languages.h"

#include <algorithm>
#include <cctype>

namespace brimora {

const std::vector<std::string> &TranslatedLanguages() {
    static const std::vector<std::string> languages = {"de", "es", "fr", "it"};
    return languages;
}

// "de_AT.UTF-8" is cut at the underscore to "de"; a name without a separator is kept whole.
std::string OurLanguage(const std::string &name) {
    // The language is what comes before the territory, the encoding or the variant.
    std::string language = name.substr(0, name.find_first_of("_-.@"));
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    // English is not in the translated list, so without this test "en_GB" would count as unknown.
    if (language == SourceLanguage)
        return language;
    const std::vector<std::string> &ours = TranslatedLanguages();
    return std::find(ours.begin(), ours.end(), language) != ours.end() ? language : std::string();
}

std::string CheckLanguageOption(const std::string &value) {
    if (!OurLanguage(value).empty())
        return std::string();
    std::string known = SourceLanguage;
    for (const std::string &language : TranslatedLanguages())
        known += ", " + language;
    return "the language \"" + value + "\" is not one of the program's (" + known + ")";
}

std::string ChooseLanguage(const std::optional<std::string> &commandLine, const std::string &setting,
                           const std::vector<std::string> &desktop) {
    if (commandLine && !OurLanguage(*commandLine).empty())
        return OurLanguage(*commandLine);
    if (!OurLanguage(setting).empty())
        return OurLanguage(setting);
    for (const std::string &name : desktop)
        if (!OurLanguage(name).empty())
            return OurLanguage(name);
    return SourceLanguage;
}

std::optional<std::string> LanguageArgument(const std::vector<std::string> &arguments) {
    // An option standing last has no value and is passed over; the first one with a value wins.
    for (size_t i = 0; i + 1 < arguments.size(); ++i)
        if (arguments[i] == LanguageOption)
            return arguments[i + 1];
    return std::nullopt;
}

} // namespace brimora
