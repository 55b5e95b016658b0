#pragma once

#include <optional>
#include <string>
#include <vector>

namespace brimora {

// The languages the windows are shown in. English is the program's own; the others come with
// translations. Files, settings keys, MQTT payloads and the machine's display are never
// translated: only what the windows, dialogs and the printed report show.
const std::vector<std::string> &TranslatedLanguages(); // "de", "es", "fr", "it"
inline constexpr const char *LanguageOption = "--language";
inline constexpr const char *SourceLanguage = "en";

// The language of a locale or language name ("de", "de_AT", "fr-CH", "it_IT.UTF-8"); "" when it
// names none of ours.
std::string OurLanguage(const std::string &name);

// What a `--language` value is: empty when it is one of ours (or a locale of one), else why not.
std::string CheckLanguageOption(const std::string &value);

// The language to show: the command line's, else the setting's (when it names one of ours), else
// the first of the desktop's languages that is ours, else English.
std::string ChooseLanguage(const std::optional<std::string> &commandLine, const std::string &setting,
                           const std::vector<std::string> &desktop);

// The `--language` value among a command line's arguments, when there is one.
std::optional<std::string> LanguageArgument(const std::vector<std::string> &arguments);

} // namespace brimora
