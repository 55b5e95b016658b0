/*
 * Settles what a logger without a window runs with, from its command line and Settings.ini, along
 * with the broker, password and batch details that go with it. ResolveHeadlessSettings is the
 * centre: it reads the file, lays the given options over it, and then checks the port and, if
 * publishing is on, the broker address and machine id. ChooseBatch comes after it, combining the
 * resolved settings with the batch ReadKeptBatch found. Functions that can fail report through a
 * returned or passed text instead of throwing one of their own.
 */
#include "core/PlantSettings.h"

#include "core/ReferenceTest.h"

#include "core/ConsoleSettings.h"
#include "core/IniFile.h"
#include "core/PlantMessages.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace brimora {

bool ReadMqttSettings(SettingsReader &r, MqttSettings &s) {
    int32_t limit = 0;
    // The chain stops at the first key that cannot be read. `s` may then be partly filled, and the
    // reader's Error() says why.
    if (!r.Boolean("Mqtt", "Enabled", "false", s.Enabled) || !r.Text("Mqtt", "Broker", "", s.Broker) ||
        !r.Text("Mqtt", "MachineId", "", s.MachineId) || !r.Text("Mqtt", "User", "", s.User) ||
        !r.Text("Mqtt", "PasswordFile", "", s.PasswordFile) || !r.Text("Mqtt", "CaFile", "", s.CaFile) ||
        !r.Integer("Mqtt", "QueueLimit", std::to_string(DefaultMqttQueueLimit), limit))
        return false;
    // A limit out of range is pulled to the nearest bound and not refused: 0 becomes 1.
    s.QueueLimit = ClampToRange(limit, 1, MaxMqttQueueLimit);
    return true;
}

// The password itself is not written, just the path of its file. Texts are quoted and the keys are
// written even when empty, so an old value does not survive in the file.
void WriteMqttSettings(IniFile &ini, const MqttSettings &s) {
    ini.WriteString("Mqtt", "Enabled", BooleanToIni(s.Enabled));
    ini.WriteString("Mqtt", "Broker", QuotedIni(s.Broker));
    ini.WriteString("Mqtt", "MachineId", QuotedIni(s.MachineId));
    ini.WriteString("Mqtt", "User", QuotedIni(s.User));
    ini.WriteString("Mqtt", "PasswordFile", QuotedIni(s.PasswordFile));
    ini.WriteString("Mqtt", "CaFile", QuotedIni(s.CaFile));
    ini.WriteString("Mqtt", "QueueLimit", std::to_string(s.QueueLimit));
}

std::string BrokerAddress(const std::string &url, std::string &error) {
    static const struct {
        const char *Scheme;
        const char *Client;
        const char *Port;
    } Schemes[] = {{"mqtt://", "tcp://", "1883"},
                   {"tcp://", "tcp://", "1883"},
                   {"mqtts://", "ssl://", "8883"},
                   {"ssl://", "ssl://", "8883"}};
    for (const auto &s : Schemes) {
        const size_t length = std::strlen(s.Scheme);
        if (url.compare(0, length, s.Scheme) != 0)
            continue;
        std::string rest = url.substr(length);
        if (!rest.empty() && rest.back() == '/')
            rest.pop_back();
        // This message, unlike the others, does not repeat the address, so a password typed into
        // it is not shown again.
        if (rest.find('@') != std::string::npos) {
            error = "the broker address must not hold a user or password: give the user with --mqtt-user and the "
                    "password in " +
                    std::string(MqttPasswordVariable) + " or a password file";
            return std::string();
        }
        std::string host = rest, port = s.Port;
        const size_t colon = rest.rfind(':');
        // A colon with a "]" after it lies inside a bracketed IPv6 address and is no port
        // separator: "[A:B]" keeps the default port, while "[A:B]:1884" gives 1884.
        if (colon != std::string::npos && rest.find(']', colon) == std::string::npos) {
            host = rest.substr(0, colon);
            port = rest.substr(colon + 1);
        }
        int32_t number = 0;
        // One closing slash was removed above; one still left means a path, which a broker address
        // does not have.
        const bool hostOk = !host.empty() && host.find_first_of("/?# \t") == std::string::npos;
        if (!hostOk || !ParseDecimal32(port, number) || number < 1 || number > 65535 || port[0] == '+') {
            error = "\"" + url +
                    "\" is not a broker address (mqtt://HOST[:PORT] or mqtts://HOST[:PORT]; tcp:// and ssl:// alike)";
            return std::string();
        }
        return std::string(s.Client) + host + ":" + std::to_string(number);
    }
    error =
        "\"" + url + "\" is not a broker address (mqtt://HOST[:PORT] or mqtts://HOST[:PORT]; tcp:// and ssl:// alike)";
    return std::string();
}

// An empty result means either no password or a file that would not open. `error` is written in
// the second case alone, so the caller must pass it in empty and look at it afterwards.
std::string ReadMqttPassword(const char *environmentValue, const std::string &passwordFile, std::string &error) {
    // A variable that is set but empty still wins over the file.
    if (environmentValue)
        return environmentValue;
    if (passwordFile.empty())
        return std::string();
    std::ifstream in(passwordFile, std::ios::binary);
    if (!in) {
        error = "the password file \"" + passwordFile + "\" could not be read: " + std::strerror(errno);
        return std::string();
    }
    std::string line;
    std::getline(in, line);
    // The file is opened as binary, so a line ended by CR LF keeps its CR, which would become part
    // of the password. Spaces are kept, and lines after the first are ignored.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// Returns empty when the settings can be used, else the reason; `out` may be partly filled by
// then. For most values an option beats the file, and the file beats a built-in default.
std::string ResolveHeadlessSettings(const HeadlessArguments &a, const IniFile &ini, HeadlessSettings &out) {
    out = HeadlessSettings();
    SettingsReader r(ini);
    ConsoleSettings window;
    if (!ReadConsoleSettings(r, window) || !ReadMqttSettings(r, out.Mqtt))
        return "Settings.ini: " + r.Error();
    out.Logging = window.EnableLogging;
    out.Port = a.Port.value_or(window.InterfacePort);
    out.Output = a.Output.value_or(window.OutputPath.empty() ? std::string(".") : window.OutputPath);
    out.Autosave = a.Autosave.value_or(window.Autosave);
    out.SaveEverySeconds =
        a.SaveEverySeconds.value_or(window.SaveEverySeconds.value_or(ConsoleSettings::HeadlessSaveEverySeconds));
    out.Units = a.Units.value_or(window.UseDg ? "dg" : "gr");
    // The option can only switch reconnecting on; it cannot undo the file's setting.
    out.Reconnect = a.Reconnect || window.Reconnect;
    MqttSettings &m = out.Mqtt;
    // Giving a broker or a machine id switches publishing on even if the file has it off, and the
    // one not given comes from the file. The user, password file and other options do not switch
    // it on.
    if (a.MqttUrl || a.MachineId) {
        m.Enabled = true;
        m.Broker = a.MqttUrl.value_or(m.Broker);
        m.MachineId = a.MachineId.value_or(m.MachineId);
    }
    m.User = a.MqttUser.value_or(m.User);
    m.PasswordFile = a.MqttPasswordFile.value_or(m.PasswordFile);
    m.CaFile = a.MqttCaFile.value_or(m.CaFile);
    m.QueueLimit = a.MqttQueueLimit.value_or(m.QueueLimit);
    // Has to follow out.Output, as the default store lies inside the output folder settled above.
    out.MqttStore = a.MqttStore.value_or(WithTrailingSeparator(out.Output) + ".mqtt-queue");
    // The batch and article: the option, else the key of [Settings] when the file has one.
    for (const auto &[key, given, into] :
         {std::make_tuple("Batch", &a.Batch, &out.Batch), std::make_tuple("Article", &a.Article, &out.Article)}) {
        const std::string text = StripQuotes(ini.ReadString("Settings", key, std::string()));
        // An option counts even when it is empty, but an empty key in the file counts as absent.
        // With neither, the value stays unset, which ChooseBatch takes as leave to use the kept
        // one.
        if (*given)
            *into = **given;
        else if (!text.empty())
            *into = text;
    }
    out.Operator = a.Operator.value_or(std::string());
    // The article's rules: those given, else the window's, from the settings file.
    out.Rules = a.RulesGiven ? a.Rules : ReadArticleSection(ini);
    if (out.Port.empty())
        return "no port: give one with --port (or InterfacePort in Settings.ini)";
    // Checked only when publishing is on, so a half-filled [Mqtt] section does not stop a logger
    // that does not use it.
    if (m.Enabled) {
        std::string error;
        if (m.Broker.empty())
            return "no broker: give one with --mqtt URL";
        // Called for its verdict alone: m.Broker keeps the address as it was written.
        if (BrokerAddress(m.Broker, error).empty())
            return error;
        if (!IsValidMachineId(m.MachineId))
            return m.MachineId.empty() ? "no machine id: give one with --machine ID"
                                       : "the machine id \"" + m.MachineId +
                                             "\" must be 1 to 64 letters, digits, \"-\", \"_\" or \".\"";
    }
    return std::string();
}

KeptBatch ChooseBatch(const HeadlessSettings &settings, const std::optional<KeptBatch> &kept,
                      const std::string &startStamp) {
    KeptBatch chosen;
    // Batch and article are chosen separately: with "B2" set, no article set and a kept "B1" with
    // "A1", the result is "B2" with "A1". The start stamp names the batch when there is nothing
    // else.
    chosen.Batch = settings.Batch ? *settings.Batch : kept ? kept->Batch : startStamp;
    chosen.Article = settings.Article ? *settings.Article : kept ? kept->Article : std::string();
    return chosen;
}

std::optional<KeptBatch> ReadKeptBatch(const IniFile &ini) {
    const std::string batch = StripQuotes(ini.ReadString("Batch", "Batch", std::string()));
    // The batch decides: an article stored without one is not read back.
    if (batch.empty())
        return std::nullopt;
    return KeptBatch{batch, StripQuotes(ini.ReadString("Batch", "Article", std::string()))};
}

void WriteKeptBatch(IniFile &ini, const KeptBatch &batch) {
    ini.WriteString("Batch", "Batch", QuotedIni(batch.Batch));
    ini.WriteString("Batch", "Article", QuotedIni(batch.Article));
}

// Compares "device:inode", the form systemd uses for JOURNAL_STREAM, with the numbers given:
// "8:1234" matches device 8 and inode 1234. A null, a missing colon or a malformed number gives
// false.
bool WritesToJournal(const char *journalStream, uint64_t device, uint64_t inode) {
    if (!journalStream)
        return false;
    const std::string_view text(journalStream);
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return false;
    uint64_t d = 0, i = 0;
    const auto first = std::from_chars(text.data(), text.data() + colon, d);
    const auto second = std::from_chars(text.data() + colon + 1, text.data() + text.size(), i);
    // The end pointers must reach the colon and the end of the text, otherwise "8:1234x" would
    // pass as 1234.
    return first.ec == std::errc() && first.ptr == text.data() + colon && second.ec == std::errc() &&
           second.ptr == text.data() + text.size() && colon > 0 && colon + 1 < text.size() && d == device &&
           i == inode;
}

} // namespace brimora
