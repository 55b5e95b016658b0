#pragma once

#include <string>
#include <vector>

namespace brimora {

// A settings file of "[Section]" headers and "key=value" lines. Reading is forgiving (blanks trimmed,
// names matched without regard to case, LF or CR LF); writing keeps every line it does not own in
// place and ends each line with CR LF.
class IniFile {
public:
    // Reads the file if it exists; a missing file gives an empty one. A file that exists but
    // cannot be read also gives an empty one, and the system's reason is returned (empty otherwise).
    // Only a regular file up to MaxFileBytes is read; anything else counts as unreadable.
    std::string Load(const std::string &path);
    static constexpr long long MaxFileBytes = 1024 * 1024;
    void Parse(const std::string &text);

    std::string ReadString(const std::string &section, const std::string &key, const std::string &defaultValue) const;
    void WriteString(const std::string &section, const std::string &key, const std::string &value);

    std::string Serialize() const;

    // Writes to a temporary file beside the target and renames it over the target, so that a save
    // that fails leaves the previous file whole. A file without write permission is refused, not
    // replaced; in a folder closed to new files a writable file is rewritten in place instead.
    // A file that existed but could not be read at Load is never written over.
    // Returns the system's reason, empty on success.
    std::string Save(const std::string &path) const;

private:
    struct Line {
        std::string Text; // the line as read, without its line end
        std::string Key;  // trimmed key; empty for comments and other non-key lines
        std::string Value;
    };
    struct Section {
        std::string Name;
        bool HasHeader = true; // false only for the lines before the first header
        std::vector<Line> Lines;
    };

    Section *FindSection(const std::string &name);
    const Section *FindSection(const std::string &name) const;

    std::vector<Section> Sections;
    bool HasBom = false;
    std::string Unreadable; // the reason the last load could not read an existing file

};

// Trims bytes 0..32 at both ends.
std::string TrimBlanks(const std::string &text);

// A value of at least two characters between matching quotes (" or ') loses them.
std::string StripQuotes(const std::string &value);

// Conversions of settings values. On failure the message names the text as the user wrote it.
bool IniToInteger(const std::string &text, int32_t &value, std::string &message);
bool IniToBoolean(const std::string &text, bool &value, std::string &message);
std::string BooleanToIni(bool value);
std::string QuotedIni(const std::string &text);
int32_t ClampToRange(int64_t value, int32_t minimum, int32_t maximum);

// Typed reads of one window's keys in order. The first value that fails to convert stops every
// read after it, and its message is kept for the user.
class SettingsReader {
public:
    explicit SettingsReader(const IniFile &ini) : Ini(ini) {}

    bool Integer(const std::string &section, const std::string &key, const std::string &defaultValue, int32_t &value);
    bool Boolean(const std::string &section, const std::string &key, const std::string &defaultValue, bool &value);
    bool Text(const std::string &section, const std::string &key, const std::string &defaultValue, std::string &value);

    bool Failed() const { return !Message.empty(); }
    const IniFile &File() const { return Ini; } // for a section read by rules of its own
    const std::string &Error() const { return Message; }

private:
    const IniFile &Ini;
    std::string Message;
};

} // namespace brimora
