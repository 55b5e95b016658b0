#include "core/IniFile.h"
#include "core/Decimal.h"
#include "core/FileWrite.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

namespace brimora {

namespace fs = std::filesystem;

namespace {

const std::string Bom = "\xEF\xBB\xBF";

bool IsIniBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool SameName(const std::string &a, const std::string &b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

bool ParseHex(const std::string &digits, bool negative, int32_t &value) {
    if (digits.empty() || digits.size() > 8)
        return false;
    uint64_t v = 0;
    for (char c : digits) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (Lower(c) >= 'a' && Lower(c) <= 'f')
            d = Lower(c) - 'a' + 10;
        else
            return false;
        v = v * 16 + uint64_t(d);
    }
    // Hexadecimal digits name the 32-bit pattern, as "$FFFFFFFF" is -1.
    const int32_t bits = static_cast<int32_t>(static_cast<uint32_t>(v));
    value = negative ? int32_t(0u - static_cast<uint32_t>(bits)) : bits;
    return true;
}

// A decimal number written with "." whatever the locale: [sign] digits [. digits] [e [sign] digits],
// with at least one digit before the exponent, and ending in a digit or the ".".
bool IsDecimalNumber(const std::string &t) {
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])))
        ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])))
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        size_t exponent = 0;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])))
            ++i, ++exponent;
        if (exponent == 0)
            return false;
    }
    return i == t.size();
}

// Reads the whole file; returns 0 or the system's error number.
int ReadWholeFile(const std::string &path, std::string &content, long long limit = -1) {
    errno = 0;
    std::FILE *in = OpenFile(path, "rb");
    if (!in)
        return errno ? errno : EIO;
    char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        content.append(buffer, got);
        if (limit >= 0 && content.size() > size_t(limit)) {
            std::fclose(in);
            return EFBIG;
        }
    }
    const int error = std::ferror(in) ? (errno ? errno : EIO) : 0;
    std::fclose(in);
    return error;
}

// The file is rewritten where it stands. A write that fails part-way would leave it cut short, so
// the size is checked and the previous content put back when the new one did not fully arrive.
std::string RewriteInPlace(const std::string &path, const std::string &content) {
    std::string previous;
    if (const int error = ReadWholeFile(path, previous))
        return SystemReason(error);
    const WriteOutcome written = WriteToFile(path, "wb", content, true);
    int error = written.Error;
    if (!error && InfoOf(path).Size != content.size())
        error = EIO;
    if (!error)
        return std::string();
    if (written.Opened)
        WriteToFile(path, "wb", previous);
    return SystemReason(error);
}

} // namespace

std::string TrimBlanks(const std::string &text) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsIniBlank(text[begin]))
        ++begin;
    while (end > begin && IsIniBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

std::string StripQuotes(const std::string &value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::string IniFile::Load(const std::string &path) {
    Parse(std::string());
    Unreadable.clear();
    // Only a regular file of a sensible size is read: a pipe or a device of that name would hang
    // or flood the start-up.
    const PathInfo info = InfoOf(path);
    if (info.Exists) {
        if (!info.Regular)
            return Unreadable = "not a regular file";
        if (info.Size > uint64_t(MaxFileBytes))
            return Unreadable = "larger than " + std::to_string(MaxFileBytes / (1024 * 1024)) + " MiB";
    }
    std::string content;
    const int error = ReadWholeFile(path, content, MaxFileBytes);
    // A file that is not there reads as empty; one that is there but cannot be read is reported,
    // so that nobody saves defaults over it.
    if (error == ENOENT || error == ENOTDIR)
        return std::string();
    if (error)
        return Unreadable = SystemReason(error);
    Parse(content);
    return std::string();
}

void IniFile::Parse(const std::string &text) {
    Sections.clear();
    HasBom = text.compare(0, Bom.size(), Bom) == 0;
    Sections.push_back(Section{std::string(), false, {}});
    size_t pos = HasBom ? Bom.size() : 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string raw = text.substr(pos, end - pos);
        pos = end + 1;
        std::string line = TrimBlanks(raw);
        // A byte-order mark behind leading blanks is still the file's mark; kept in the line, it
        // would become a real mark at the start of the file once the blanks are gone.
        while (Sections.size() == 1 && Sections[0].Lines.empty() && line.compare(0, Bom.size(), Bom) == 0) {
            HasBom = true;
            line = TrimBlanks(line.substr(Bom.size()));
        }
        if (line.empty())
            continue;
        if (line.front() == '[' && line.back() == ']') {
            Sections.push_back(Section{TrimBlanks(line.substr(1, line.size() - 2)), true, {}});
            continue;
        }
        Line entry;
        entry.Text = line;
        const size_t equals = line.find('=');
        if (equals != std::string::npos && line.front() != ';' && line.front() != '#') {
            entry.Key = TrimBlanks(line.substr(0, equals));
            entry.Value = TrimBlanks(line.substr(equals + 1));
        }
        Sections.back().Lines.push_back(entry);
    }
}

IniFile::Section *IniFile::FindSection(const std::string &name) {
    for (Section &s : Sections)
        if (s.HasHeader && SameName(s.Name, name))
            return &s;
    return nullptr;
}

const IniFile::Section *IniFile::FindSection(const std::string &name) const {
    return const_cast<IniFile *>(this)->FindSection(name);
}

std::string IniFile::ReadString(const std::string &section, const std::string &key,
                                const std::string &defaultValue) const {
    if (const Section *s = FindSection(section))
        for (const Line &line : s->Lines)
            if (!line.Key.empty() && SameName(line.Key, key))
                return line.Value;
    return defaultValue;
}

void IniFile::WriteString(const std::string &section, const std::string &key, const std::string &value) {
    Section *s = FindSection(section);
    if (!s) {
        Sections.push_back(Section{section, true, {}});
        s = &Sections.back();
    }
    Line entry{key + "=" + value, key, TrimBlanks(value)};
    for (Line &line : s->Lines)
        if (!line.Key.empty() && SameName(line.Key, key)) {
            line = entry;
            return;
        }
    s->Lines.push_back(entry);
}

std::string IniFile::Serialize() const {
    std::string out = HasBom ? Bom : std::string();
    bool first = true;
    for (const Section &s : Sections) {
        if (!s.HasHeader && s.Lines.empty())
            continue;
        if (!first)
            out += "\r\n";
        first = false;
        if (s.HasHeader)
            out += "[" + s.Name + "]\r\n";
        for (const Line &line : s.Lines)
            out += line.Text + "\r\n";
    }
    return out;
}

std::string IniFile::Save(const std::string &named) const {
    // What could not be read would be lost by writing over it.
    if (!Unreadable.empty())
        return Unreadable;
    const std::string content = Serialize();
    // A link planted by someone else (to their file, or to a system file when run as root) is
    // never written through.
    if (const std::string refused = WriteRefusal(named); !refused.empty())
        return refused;
    // A symbolic link of the user's own stays a link: its target gets the new content.
    std::string path = named;
    for (int hops = 0; InfoOf(path).Link; ++hops) {
        std::error_code unreadable;
        const fs::path link = fs::u8path(path);
        const fs::path target = fs::read_symlink(link, unreadable);
        if (unreadable)
            return unreadable.message();
        if (hops == 40)
            return SystemReason(ELOOP);
        path = (target.is_absolute() ? target : link.parent_path() / target).u8string();
    }
    const PathInfo existing = InfoOf(path);
    const bool exists = existing.Exists;
    // A file the user made read-only is not replaced behind their back through the rename.
    if (exists && !MayWrite(path))
        return SystemReason(EACCES);
    // A file with other names (hard links) keeps its inode: a rename would split it from them.
    if (exists && existing.Links > 1)
        return RewriteInPlace(path, content);
    std::random_device random;
    const std::string temporary = path + ".tmp-" + std::to_string(random()) + std::to_string(random());
    const WriteOutcome written = WriteToFile(temporary, "wbx", content, true);
    std::error_code ec;
    if (!written.Opened && exists && (written.Error == EACCES || written.Error == EPERM || written.Error == EROFS))
        return RewriteInPlace(path, content); // the folder is closed to new files, the file itself is not
    if (written.Error) {
        if (written.Opened)
            fs::remove(fs::u8path(temporary), ec);
        return SystemReason(written.Error);
    }
    if (exists)
        SetMode(temporary, existing.Mode); // the file keeps the mode it had
    if (const int error = PutInPlace(temporary, path)) {
        std::error_code ignored;
        fs::remove(fs::u8path(temporary), ignored);
        return SystemReason(error);
    }
    SyncDirectory(fs::u8path(path).parent_path().string());
    return std::string();
}

bool IniToInteger(const std::string &text, int32_t &value, std::string &message) {
    const std::string t = TrimBlanks(text);
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        negative = t[i] == '-';
        ++i;
    }
    const std::string rest = t.substr(i);
    bool ok = false;
    if (!rest.empty() && rest[0] == '$')
        ok = ParseHex(rest.substr(1), negative, value);
    else if (rest.size() > 1 && rest[0] == '0' && Lower(rest[1]) == 'x')
        ok = ParseHex(rest.substr(2), negative, value);
    else if (!rest.empty()) {
        // Digits only after the one sign (leading zeros carry no value).
        int64_t v = 0;
        ok = rest[0] >= '0' && rest[0] <= '9' && ParseWhole(rest, v) && Fits32(negative ? -v : v);
        if (ok)
            value = int32_t(negative ? -v : v);
    }
    if (!ok)
        message = "\"" + text + "\" is an invalid integer";
    return ok;
}

bool IniToBoolean(const std::string &text, bool &value, std::string &message) {
    const std::string t = TrimBlanks(text);
    if (SameName(t, "true") || SameName(t, "false")) {
        value = SameName(t, "true");
        return true;
    }
    if (IsDecimalNumber(t)) {
        // Any digit other than zero makes the number non-zero; the separator is always ".".
        value = t.find_first_of("123456789") < t.find_first_of("eE");
        return true;
    }
    message = "\"" + text + "\" is not a valid boolean.";
    return false;
}

std::string BooleanToIni(bool value) { return value ? "-1" : "0"; }

std::string QuotedIni(const std::string &text) { return "\"" + text + "\""; }

int32_t ClampToRange(int64_t value, int32_t minimum, int32_t maximum) {
    return value < minimum ? minimum : value > maximum ? maximum : int32_t(value);
}

bool SettingsReader::Integer(const std::string &section, const std::string &key, const std::string &defaultValue,
                             int32_t &value) {
    return !Failed() && IniToInteger(StripQuotes(Ini.ReadString(section, key, defaultValue)), value, Message);
}

bool SettingsReader::Boolean(const std::string &section, const std::string &key, const std::string &defaultValue,
                             bool &value) {
    return !Failed() && IniToBoolean(StripQuotes(Ini.ReadString(section, key, defaultValue)), value, Message);
}

bool SettingsReader::Text(const std::string &section, const std::string &key, const std::string &defaultValue,
                          std::string &value) {
    if (Failed())
        return false;
    value = StripQuotes(Ini.ReadString(section, key, defaultValue));
    return true;
}

} // namespace brimora
