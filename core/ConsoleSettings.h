#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace brimora {

class IniFile;
class SettingsReader;

// The "[Settings]" section of Settings.ini, which the window reads and writes and the headless
// logger reads: each key's default and range are here and nowhere else.
struct ConsoleSettings {
    static constexpr int32_t MinFontSize = 8, MaxFontSize = 99;
    static constexpr int32_t MinAutosave = 1, MaxAutosave = 9999;
    // "Also save every N seconds": 0 is off; the headless logger's own default when the file has
    // no such key.
    static constexpr int32_t MaxSaveEverySeconds = 3600, HeadlessSaveEverySeconds = 5;
    static constexpr int32_t MaxKeptRows = 9999;

    std::string InterfacePort;
    int32_t FontSize = MinFontSize;
    bool ShowDetails = true;
    bool EnableLogging = true;
    bool EnableGraph = true;
    std::string OutputPath;
    int32_t Autosave = MinAutosave; // rows that make a save due ("SaveEveryXMs")
    bool UseDg = false;
    bool Reconnect = false;
    // The windows' language ("de", ...); empty: the desktop's. Written only when set, so that a
    // file that never chose one stays as it was.
    std::string Language;
    // Rows waiting this long are saved, whatever their count ("SaveEverySeconds", at the end of
    // the section); nothing: not in the file (the window is then off, the headless logger on).
    std::optional<int32_t> SaveEverySeconds;
    // Saved rows the window's log table keeps in view ("KeepRowsInView", at the end of the
    // section); 0: none, the table of unsaved rows alone.
    int32_t KeepRowsInView = 0;
};

enum class ConsoleKey {
    InterfacePort,
    FontSize,
    ShowDetails,
    EnableLogging,
    EnableGraph,
    OutputPath,
    Autosave,
    UseDg,
    Reconnect,
    Language,
    SaveEverySeconds,
    KeepRowsInView
};

// Reads the keys in the file's order, each clamped into its range, and calls `applied` (when
// given) after each, so that the window applies them key by key. Stops at a key that does not
// convert: false with the reader's message; the keys before it stay read and applied.
bool ReadConsoleSettings(SettingsReader &reader, ConsoleSettings &settings,
                         const std::function<void(ConsoleKey)> &applied = {});
// Writes the keys in the same order; the output path quoted.
void WriteConsoleSettings(IniFile &ini, const ConsoleSettings &settings);

// A key whose value differs, by its name in the file and its values as the file writes them.
struct SettingChange {
    std::string Key, Old, New;
};
// The keys that differ between two states of the settings, in the file's order.
std::vector<SettingChange> ChangedSettings(const ConsoleSettings &before, const ConsoleSettings &after);
// The same of any section's `keys` between two files' contents.
std::vector<SettingChange> ChangedKeys(const IniFile &before, const IniFile &after, const std::string &section,
                                       const std::vector<std::string> &keys);

} // namespace brimora
