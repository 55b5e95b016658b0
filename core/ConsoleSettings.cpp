/*
 * Moves the console's settings between the "Settings" section of an INI file and a ConsoleSettings
 * value, and lists what differs between two sets. Reading takes the keys in a fixed order, limits
 * the numbers to their ranges and reports each key once its field is set. Writing leaves some
 * optional keys out, and ChangedSettings builds on that same writing: it writes both sets to INI
 * objects in memory and compares the texts.
 */
#include "core/ConsoleSettings.h"

#include "core/IniFile.h"

namespace brimora {

namespace {

constexpr const char *Section = "Settings";

// Read as text first to tell a missing or blank key, which leaves the setting empty, from a number
// such as 0, which is a choice. If the text read fails, the old value stays; if the number read
// fails, it has already been cleared.
bool ReadSaveEvery(SettingsReader &r, std::optional<int32_t> &seconds) {
    std::string text;
    if (!r.Text(Section, "SaveEverySeconds", "", text))
        return false;
    seconds.reset();
    if (TrimBlanks(text).empty())
        return true;
    int32_t value = 0;
    if (!r.Integer(Section, "SaveEverySeconds", "0", value))
        return false;
    seconds = ClampToRange(value, 0, ConsoleSettings::MaxSaveEverySeconds);
    return true;
}

} // namespace

// The chain stops at the first key that fails to read, so false means the keys before it are
// already set and reported, while those after it keep their old values.
bool ReadConsoleSettings(SettingsReader &r, ConsoleSettings &s, const std::function<void(ConsoleKey)> &applied) {
    // The read has finished by the time this runs, so the callback finds the new value in place;
    // an empty callback is allowed.
    auto done = [&](bool ok, ConsoleKey key) {
        if (ok && applied)
            applied(key);
        return ok;
    };
    // Numbers land here first, so that only values already limited to their range reach the
    // settings.
    int32_t fontSize = 0, autosave = 0, kept = 0;
    return done(r.Text(Section, "InterfacePort", "", s.InterfacePort), ConsoleKey::InterfacePort) &&
           done(r.Integer(Section, "FontSize", "0", fontSize) &&
                    (s.FontSize = ClampToRange(fontSize, ConsoleSettings::MinFontSize, ConsoleSettings::MaxFontSize),
                     true),
                ConsoleKey::FontSize) &&
           done(r.Boolean(Section, "ShowDetails", "true", s.ShowDetails), ConsoleKey::ShowDetails) &&
           done(r.Boolean(Section, "EnableLogging", "true", s.EnableLogging), ConsoleKey::EnableLogging) &&
           done(r.Boolean(Section, "EnableGraph", "true", s.EnableGraph), ConsoleKey::EnableGraph) &&
           done(r.Text(Section, "OutputPath", "", s.OutputPath), ConsoleKey::OutputPath) &&
           done(r.Integer(Section, "SaveEveryXMs", "0", autosave) &&
                    (s.Autosave = ClampToRange(autosave, ConsoleSettings::MinAutosave, ConsoleSettings::MaxAutosave),
                     true),
                ConsoleKey::Autosave) &&
           done(r.Boolean(Section, "UseDg", "false", s.UseDg), ConsoleKey::UseDg) &&
           done(r.Boolean(Section, "Reconnect", "false", s.Reconnect), ConsoleKey::Reconnect) &&
           done(r.Text(Section, "Language", "", s.Language), ConsoleKey::Language) &&
           done(ReadSaveEvery(r, s.SaveEverySeconds), ConsoleKey::SaveEverySeconds) &&
           done(r.Integer(Section, "KeepRowsInView", "0", kept) &&
                    (s.KeepRowsInView = ClampToRange(kept, 0, ConsoleSettings::MaxKeptRows), true),
                ConsoleKey::KeepRowsInView);
}

void WriteConsoleSettings(IniFile &ini, const ConsoleSettings &s) {
    ini.WriteString(Section, "InterfacePort", s.InterfacePort);
    ini.WriteString(Section, "FontSize", std::to_string(s.FontSize));
    ini.WriteString(Section, "ShowDetails", BooleanToIni(s.ShowDetails));
    ini.WriteString(Section, "EnableLogging", BooleanToIni(s.EnableLogging));
    ini.WriteString(Section, "EnableGraph", BooleanToIni(s.EnableGraph));
    ini.WriteString(Section, "OutputPath", QuotedIni(s.OutputPath));
    ini.WriteString(Section, "SaveEveryXMs", std::to_string(s.Autosave));
    ini.WriteString(Section, "UseDg", BooleanToIni(s.UseDg));
    ini.WriteString(Section, "Reconnect", BooleanToIni(s.Reconnect));
    // An empty language leaves the key alone, so a value already in the file stays.
    if (!s.Language.empty())
        ini.WriteString(Section, "Language", s.Language);
    // Written only once chosen, so that a file that never had it stays as it was.
    if (s.SaveEverySeconds.value_or(0) > 0 || !ini.ReadString(Section, "SaveEverySeconds", std::string()).empty())
        ini.WriteString(Section, "SaveEverySeconds", std::to_string(s.SaveEverySeconds.value_or(0)));
    // A zero is written only over an existing value; otherwise turning the limit off would leave
    // the old number in the file.
    if (s.KeepRowsInView > 0 || !ini.ReadString(Section, "KeepRowsInView", std::string()).empty())
        ini.WriteString(Section, "KeepRowsInView", std::to_string(s.KeepRowsInView));
}

// A missing key reads as empty, so it equals an empty one, and quotes are stripped so that quoting
// alone is no change. The result follows the order of the keys given.
std::vector<SettingChange> ChangedKeys(const IniFile &before, const IniFile &after, const std::string &section,
                                       const std::vector<std::string> &keys) {
    std::vector<SettingChange> changes;
    for (const std::string &key : keys) {
        const std::string old = StripQuotes(before.ReadString(section, key, std::string()));
        const std::string now = StripQuotes(after.ReadString(section, key, std::string()));
        if (old != now)
            changes.push_back({key, old, now});
    }
    return changes;
}

std::vector<SettingChange> ChangedSettings(const ConsoleSettings &before, const ConsoleSettings &after) {
    // Both start empty, so keys that are left out compare as empty: KeepRowsInView going from 50
    // to 0 is listed as "50" to "", and SaveEverySeconds going from unset to 0 is not listed.
    IniFile was, is;
    WriteConsoleSettings(was, before);
    WriteConsoleSettings(is, after);
    // A key added to WriteConsoleSettings must be added here too, or its changes go unlisted.
    return ChangedKeys(was, is, Section,
                       {"InterfacePort", "FontSize", "ShowDetails", "EnableLogging", "EnableGraph", "OutputPath",
                        "SaveEveryXMs", "UseDg", "Reconnect", "Language", "SaveEverySeconds", "KeepRowsInView"});
}

} // namespace brimora
