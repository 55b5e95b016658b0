#include "core/PlantSettings.h"

#include "core/ConsoleSettings.h"

#include "core/CsvLog.h"
#include "core/DeviceStatus.h"
#include "core/IniFile.h"
#include "core/Languages.h"
#include "core/PlantMessages.h"
#include "core/PlantView.h"
#include "core/Texts.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <tuple>

namespace brimora {

namespace {
// What the usage shows of the system's names.
#ifdef _WIN32
const std::string HomeFolderShown = std::string("Documents\\") + HomeFolderName;
const char *const PortExample = "COM3";
#else
const std::string HomeFolderShown = std::string("~/") + HomeFolderName;
const char *const PortExample = "/dev/ttyUSB0, ttyUSB0";
#endif
} // namespace


bool ReadMqttSettings(SettingsReader &r, MqttSettings &s) {
    int32_t limit = 0;
    if (!r.Boolean("Mqtt", "Enabled", "false", s.Enabled) || !r.Text("Mqtt", "Broker", "", s.Broker) ||
        !r.Text("Mqtt", "MachineId", "", s.MachineId) || !r.Text("Mqtt", "User", "", s.User) ||
        !r.Text("Mqtt", "PasswordFile", "", s.PasswordFile) || !r.Text("Mqtt", "CaFile", "", s.CaFile) ||
        !r.Integer("Mqtt", "QueueLimit", "100000", limit))
        return false;
    s.QueueLimit = ClampToRange(limit, 1, MaxMqttQueueLimit);
    return true;
}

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
        if (rest.find('@') != std::string::npos) {
            error = "the broker address must not hold a user or password: give the user with --mqtt-user and the "
                    "password in " +
                    std::string(MqttPasswordVariable) + " or a password file";
            return std::string();
        }
        std::string host = rest, port = s.Port;
        const size_t colon = rest.rfind(':');
        if (colon != std::string::npos && rest.find(']', colon) == std::string::npos) {
            host = rest.substr(0, colon);
            port = rest.substr(colon + 1);
        }
        int32_t number = 0;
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

std::string ReadMqttPassword(const char *environmentValue, const std::string &passwordFile, std::string &error) {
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
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

namespace {

bool ParseCount(const std::string &text, int32_t minimum, int32_t maximum, int32_t &value) {
    return !text.empty() && text[0] != '+' && text[0] != '-' && ParseDecimal32(text, value) && value >= minimum &&
           value <= maximum;
}

} // namespace

std::string CheckWindowArguments(const std::vector<std::string> &arguments) {
    static const char *const toolkitValued[] = {
        "-platform",    "-platformpluginpath", "-platformtheme", "-plugin", "-qwindowgeometry",
        "-qwindowicon", "-qwindowtitle",       "-session",       "-style",  "-stylesheet",
        "-display",     "-geometry",           "-name",          "-title",  "-visual",
        "-dialogs"};
    static const char *const toolkitFlags[] = {"-reverse", "-widgetcount", "-nograb",   "-dograb",       "-sync",
                                               "--help",   "-h",           "--version", HomeFolderOption};
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string &a = arguments[i];
        bool known = false;
        for (const char *flag : toolkitFlags)
            known = known || a == flag;
        for (const char *valued : toolkitValued)
            if (a == valued) {
                if (i + 1 >= arguments.size())
                    return "the option " + a + " needs a value";
                ++i;
                known = true;
            }
        if (known)
            continue;
        if (a == LanguageOption) {
            if (i + 1 >= arguments.size() || arguments[i + 1].empty())
                return "the option " + a + " needs a value";
            if (const std::string wrong = CheckLanguageOption(arguments[++i]); !wrong.empty())
                return wrong;
            continue;
        }
        static const char *const headless[] = {
            "--port",    "--output",    "--autosave",           "--units",   "--reconnect",  "--mqtt",
            "--machine", "--mqtt-user", "--mqtt-password-file", "--mqtt-ca", "--mqtt-queue", "--mqtt-store",
            "--save-every", "--batch", "--article"};
        const std::string name = a.substr(0, a.find('='));
        for (const char *option : headless)
            if (name == option)
                return "the option " + name + " is one of the logger without a window: add --headless";
        return a.rfind("-", 0) == 0 ? "unknown option \"" + a + "\"" : "unexpected argument \"" + a + "\"";
    }
    return std::string();
}

std::string ParseHeadlessArguments(const std::vector<std::string> &arguments, HeadlessArguments &out) {
    out = HeadlessArguments();
    struct Valued {
        const char *Name;
        std::optional<std::string> *Target;
    };
    std::optional<std::string> autosave, queue, saveEvery;
    const Valued valued[] = {{"--port", &out.Port},           {"--output", &out.Output},
                             {"--autosave", &autosave},       {"--units", &out.Units},
                             {"--mqtt", &out.MqttUrl},        {"--machine", &out.MachineId},
                             {"--mqtt-user", &out.MqttUser},  {"--mqtt-password-file", &out.MqttPasswordFile},
                             {"--mqtt-ca", &out.MqttCaFile},  {"--mqtt-queue", &queue},
                             {"--mqtt-store", &out.MqttStore},  {"--save-every", &saveEvery},
                             {"--batch", &out.Batch},           {"--article", &out.Article}};
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> inlineValue;
        if (const size_t equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos) {
            inlineValue = name.substr(equals + 1);
            name.resize(equals);
        }
        if (name == "--headless" || name == "--help" || name == "-h" || name == "--version" || name == "--reconnect") {
            if (inlineValue)
                return "the option " + name + " takes no value";
            out.Help = out.Help || name == "--help" || name == "-h";
            out.Version = out.Version || name == "--version";
            out.Reconnect = out.Reconnect || name == "--reconnect";
            continue;
        }
        const Valued *option = nullptr;
        for (const Valued &v : valued)
            if (name == v.Name)
                option = &v;
        if (!option)
            return "unknown option \"" + arguments[i] + "\"";
        if (!inlineValue) {
            if (i + 1 >= arguments.size())
                return "the option " + name + " needs a value";
            inlineValue = arguments[++i];
        }
        *option->Target = *inlineValue;
    }
    if (autosave) {
        int32_t value = 0;
        if (!ParseCount(*autosave, ConsoleSettings::MinAutosave, ConsoleSettings::MaxAutosave, value))
            return "--autosave takes a number of rows from " + std::to_string(ConsoleSettings::MinAutosave) + " to " +
                   std::to_string(ConsoleSettings::MaxAutosave) + ", not \"" + *autosave + "\"";
        out.Autosave = value;
    }
    if (saveEvery) {
        int32_t value = 0;
        if (!ParseCount(*saveEvery, 0, ConsoleSettings::MaxSaveEverySeconds, value))
            return "--save-every takes a number of seconds from 0 (off) to " +
                   std::to_string(ConsoleSettings::MaxSaveEverySeconds) + ", not \"" + *saveEvery + "\"";
        out.SaveEverySeconds = value;
    }
    if (queue) {
        int32_t value = 0;
        if (!ParseCount(*queue, 1, MaxMqttQueueLimit, value))
            return "--mqtt-queue takes a number of messages from 1 to " + std::to_string(MaxMqttQueueLimit) +
                   ", not \"" + *queue + "\"";
        out.MqttQueueLimit = value;
    }
    for (const auto &[name, text] : {std::make_pair("--batch", &out.Batch), std::make_pair("--article", &out.Article)})
        if (*text && (*text)->find_first_of("\r\n") != std::string::npos)
            return std::string(name) + " takes one line of text";
    if (out.Units && *out.Units != "gr" && *out.Units != "dg")
        return "--units takes gr or dg, not \"" + *out.Units + "\"";
    if (out.Port && out.Port->empty())
        return "--port needs a port name";
    return std::string();
}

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
    out.Reconnect = a.Reconnect || window.Reconnect;
    MqttSettings &m = out.Mqtt;
    if (a.MqttUrl || a.MachineId) {
        m.Enabled = true;
        m.Broker = a.MqttUrl.value_or(m.Broker);
        m.MachineId = a.MachineId.value_or(m.MachineId);
    }
    m.User = a.MqttUser.value_or(m.User);
    m.PasswordFile = a.MqttPasswordFile.value_or(m.PasswordFile);
    m.CaFile = a.MqttCaFile.value_or(m.CaFile);
    m.QueueLimit = a.MqttQueueLimit.value_or(m.QueueLimit);
    out.MqttStore = a.MqttStore.value_or(WithTrailingSeparator(out.Output) + ".mqtt-queue");
    // The batch and article: the option, else the key of [Settings] when the file has one.
    for (const auto &[key, given, into] :
         {std::make_tuple("Batch", &a.Batch, &out.Batch), std::make_tuple("Article", &a.Article, &out.Article)}) {
        const std::string text = StripQuotes(ini.ReadString("Settings", key, std::string()));
        if (*given)
            *into = **given;
        else if (!text.empty())
            *into = text;
    }
    if (out.Port.empty())
        return "no port: give one with --port (or InterfacePort in Settings.ini)";
    if (m.Enabled) {
        std::string error;
        if (m.Broker.empty())
            return "no broker: give one with --mqtt URL";
        if (BrokerAddress(m.Broker, error).empty())
            return error;
        if (!IsValidMachineId(m.MachineId))
            return m.MachineId.empty() ? "no machine id: give one with --machine ID"
                                       : "the machine id \"" + m.MachineId +
                                             "\" must be 1 to 64 letters, digits, \"-\", \"_\" or \".\"";
    }
    return std::string();
}

InfoRequest FindInfoRequest(const std::vector<std::string> &arguments) {
    InfoRequest found = InfoRequest::None;
    for (const std::string &a : arguments) {
        if (a == "--help" || a == "-h")
            return InfoRequest::Help;
        if (a == "--version")
            found = InfoRequest::Version;
    }
    return found;
}

bool AsksForHomeFolder(const std::vector<std::string> &arguments) {
    for (const std::string &a : arguments)
        if (a == HomeFolderOption)
            return true;
    return false;
}

std::string EnterHomeFolder(const char *home) {
    if (!home || !*home)
        return "there is no home folder to work in (HOME is not set)";
    // UTF-8, as Windows' folder names may be anything (a narrow path there is the ANSI code page).
    const std::filesystem::path folder = std::filesystem::u8path(home) / HomeFolderName;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!error)
        std::filesystem::current_path(folder, error);
    if (error)
        return "the folder " + folder.u8string() + " cannot be worked in: " + error.message();
    return std::string();
}

std::string CommandName(const char *argv0, const char *fallback) {
    std::string name = argv0 && *argv0 ? argv0 : fallback;
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos && slash + 1 < name.size())
        name.erase(0, slash + 1);
    return name;
}

namespace {

// The usage's words are translated a sentence or an option at a time: the layout stays the code's.
class UsageText {
public:
    UsageText(const Translation &translate, size_t column) : Translate(translate), Column(column) {}
    std::string T(const char *text) const { return Translated(Translate, "brimora::Usage", text); }
    // `head` and what it does, its further lines under its first.
    void Entry(std::string head, const std::string &what) {
        head.resize(std::max(head.size() + 1, Column), ' ');
        Out += head;
        for (const char c : what)
            Out += c == '\n' ? "\n" + std::string(Column, ' ') : std::string(1, c);
        Out += '\n';
    }
    void Line(const std::string &text) { Out += text + "\n"; }
    std::string Out;

private:
    const Translation &Translate;
    const size_t Column;
};

} // namespace

std::string WithValue(std::string text, const std::string &value) {
    const size_t at = text.find("%1");
    if (at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

std::string DataloggerUsage(const std::string &program, const Translation &translate, bool launcher) {
    const std::string lead = "       " + program;
    UsageText u(translate, lead.size() + 17);
    u.Entry("usage: " + program,
            u.T(QT_TRANSLATE_NOOP("brimora::Usage", "the operator's window, working in the current folder")));
    u.Entry(lead + " --home-folder",
            WithValue(u.T(QT_TRANSLATE_NOOP("brimora::Usage", "the window working in %1 (made when missing),\n"
                                                              "as a start from the desktop menu does")),
                      HomeFolderShown));
    if (launcher) // the window program leaves it to the launcher, which needs no display library
        u.Entry(lead + " --headless ...",
                u.T(QT_TRANSLATE_NOOP("brimora::Usage", "the logger without a window (--headless --help)")));
    u.Entry(lead + " --plant ...",
            u.T(QT_TRANSLATE_NOOP("brimora::Usage", "the plant window, every machine on a broker (--plant --help)")));
    u.Line(lead + " --fills LOG.csv [LOG2.csv ...] [--pdf REPORT.pdf]");
    u.Entry(std::string(),
            u.T(QT_TRANSLATE_NOOP("brimora::Usage", "the fills of log files as CSV on standard output, the report\n"
                                                    "on standard error, and with --pdf the printable report")));
    u.Entry(lead + " --help", u.T(QT_TRANSLATE_NOOP("brimora::Usage", "this text")));
    u.Entry(lead + " --version", u.T(QT_TRANSLATE_NOOP("brimora::Usage", "the version")));
    u.Line(std::string());
    u.Line(u.T(QT_TRANSLATE_NOOP(
        "brimora::Usage",
        "The window takes the toolkit's options (-platform NAME, -style NAME, -reverse, ...). A logout, a\n"
        "shutdown, SIGTERM, SIGINT or SIGQUIT (Ctrl+C, Ctrl+\\), or SIGHUP (a closed terminal) ends it as a\n"
        "close does, without questions.")));
    u.Line(std::string());
    u.Line(u.T(QT_TRANSLATE_NOOP(
        "brimora::Usage",
        "--language de|en|es|fr|it shows the windows in that language; without it the Language key of\n"
        "Settings.ini, else the desktop's language, chooses (English when it is none of these). Files are\n"
        "never translated.")));
    return u.Out;
}

std::string WindowInfoText(const std::vector<std::string> &arguments, const std::string &program,
                           const std::string &version, const Translation &translate, bool launcher) {
    switch (FindInfoRequest(arguments)) {
    case InfoRequest::Help:
        return DataloggerUsage(program, translate, launcher);
    case InfoRequest::Version:
        return "brimora-datalogger " + version + "\n";
    case InfoRequest::None:
        break;
    }
    return std::string();
}

std::string ParsePlantArguments(const std::vector<std::string> &arguments, PlantArguments &out) {
    out = PlantArguments();
    std::string url;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string &a = arguments[i];
        if (a == "--plant")
            continue;
        std::string *target = a == "--mqtt"                 ? &url
                              : a == "--mqtt-user"          ? &out.User
                              : a == "--mqtt-password-file" ? &out.PasswordFile
                              : a == "--mqtt-ca"            ? &out.CaFile
                              : a == "--plant-db"           ? &out.Database
                              : a == "--client-id"          ? &out.ClientId
                              : a == "--topic-prefix"       ? &out.TopicPrefix
                              : a == LanguageOption         ? &out.Language
                                                            : nullptr;
        if (!target)
            return a.rfind("-", 0) == 0 ? "unknown option \"" + a + "\"" : "unexpected argument \"" + a + "\"";
        if (i + 1 >= arguments.size() || arguments[i + 1].empty())
            return "the option " + a + " needs a value";
        *target = arguments[++i];
    }
    if (url.empty())
        return "no broker given (--mqtt URL)";
    std::string error;
    out.Address = BrokerAddress(url, error);
    if (!error.empty())
        return error;
    if (!out.ClientId.empty() && !IsValidMachineId(out.ClientId))
        return "the client id \"" + out.ClientId + "\" is not 1 to 64 letters, digits, -, _ or .";
    if (!out.Language.empty())
        if (const std::string wrong = CheckLanguageOption(out.Language); !wrong.empty())
            return wrong;
    return PlantTopicPrefix(std::string(out.TopicPrefix), out.TopicPrefix);
}

std::string PlantUsage(const std::string &program, const Translation &translate) {
    UsageText u(translate, 27);
    u.Line("usage: " + program + " --plant --mqtt URL [options]");
    u.Line(std::string());
    u.Line(u.T(QT_TRANSLATE_NOOP(
        "brimora::Usage",
        "The plant window: every machine that publishes to the broker, its state and its batch's verdict.\n"
        "It only subscribes. Every fill received is kept in an SQLite history, so that the batches\n"
        "survive a restart.")));
    u.Line(std::string());
    u.Entry("  --mqtt URL",
            u.T(QT_TRANSLATE_NOOP("brimora::Usage", "the broker, mqtt://HOST[:PORT] or mqtts://HOST[:PORT]")));
    u.Entry("  --mqtt-user USER",
            WithValue(u.T(QT_TRANSLATE_NOOP("brimora::Usage",
                                            "log in as USER; the password comes from the environment variable\n"
                                            "%1 or from --mqtt-password-file")),
                      MqttPasswordVariable));
    u.Entry("  --mqtt-password-file F",
            u.T(QT_TRANSLATE_NOOP("brimora::Usage", "a file holding the broker password on its first line")));
    u.Entry("  --mqtt-ca FILE",
            u.T(QT_TRANSLATE_NOOP("brimora::Usage", "trust store for mqtts:// (default: the system's)")));
    u.Entry("  --plant-db FILE",
            u.T(QT_TRANSLATE_NOOP("brimora::Usage",
                                  "the history (default: brimora-plant.sqlite in the working directory)")));
    u.Entry("  --client-id ID",
            u.T(QT_TRANSLATE_NOOP("brimora::Usage", "the session the broker keeps for this view (default:\n"
                                                    "brimora-plant-<host name>)")));
    u.Entry("  --topic-prefix PREFIX",
            u.T(QT_TRANSLATE_NOOP("brimora::Usage",
                                  "read the machines' topics under PREFIX/brimora/..., where a bridge\n"
                                  "puts a site's topics (default: brimora/... as the machines publish)")));
    u.Entry("  --language LANG",
            u.T(QT_TRANSLATE_NOOP("brimora::Usage", "de, en, es, fr or it (default: the desktop's language)")));
    return u.Out;
}

KeptBatch ChooseBatch(const HeadlessSettings &settings, const std::optional<KeptBatch> &kept,
                      const std::string &startStamp) {
    KeptBatch chosen;
    chosen.Batch = settings.Batch ? *settings.Batch : kept ? kept->Batch : startStamp;
    chosen.Article = settings.Article ? *settings.Article : kept ? kept->Article : std::string();
    return chosen;
}

std::optional<KeptBatch> ReadKeptBatch(const IniFile &ini) {
    const std::string batch = StripQuotes(ini.ReadString("Batch", "Batch", std::string()));
    if (batch.empty())
        return std::nullopt;
    return KeptBatch{batch, StripQuotes(ini.ReadString("Batch", "Article", std::string()))};
}

void WriteKeptBatch(IniFile &ini, const KeptBatch &batch) {
    ini.WriteString("Batch", "Batch", QuotedIni(batch.Batch));
    ini.WriteString("Batch", "Article", QuotedIni(batch.Article));
}

std::string HeadlessUsage(const std::string &program, const Translation &translate) {
    UsageText u(translate, 27);
    u.Line("usage: " + program + " --headless --port PORT [options]");
    u.Line(std::string());
    u.Line(u.T(QT_TRANSLATE_NOOP(
        "brimora::Usage",
        "Logs the machine on PORT without a window: CSV log and fills files as the window writes them,\n"
        "one line per connection event on standard error. Ends on SIGINT, SIGTERM, SIGHUP or SIGQUIT,\n"
        "saving every row.\n"
        "Options not given come from Settings.ini in the working directory, when it exists.")));
    u.Line(std::string());
    u.Entry("  --port PORT", WithValue(u.T(QT_TRANSLATE_NOOP("brimora::Usage", "serial port (%1)")), PortExample));
    u.Entry("  --output DIR",
            u.T(QT_TRANSLATE_NOOP("brimora::Usage", "folder of the CSV files (default: the working directory)")));
    std::string autosave =
        u.T(QT_TRANSLATE_NOOP("brimora::Usage", "write the log every N rows, %1 to %2 (default %3)"));
    for (const auto &[mark, value] :
         {std::make_pair("%1", ConsoleSettings::MinAutosave), std::make_pair("%2", ConsoleSettings::MaxAutosave),
          std::make_pair("%3", ConsoleSettings::MinAutosave)})
        if (const size_t at = autosave.find(mark); at != std::string::npos)
            autosave.replace(at, 2, std::to_string(value));
    u.Entry("  --autosave N", autosave);
    u.Entry("  --save-every S",
            WithValue(u.T(QT_TRANSLATE_NOOP("brimora::Usage", "also write the rows that have waited S seconds, 0 for never\n"
                                                              "(default %1)")),
                      std::to_string(ConsoleSettings::HeadlessSaveEverySeconds)));
    u.Entry("  --units gr|dg", u.T(QT_TRANSLATE_NOOP("brimora::Usage", "the machine's weight unit (default gr)")));
    u.Entry("  --batch NAME", u.T(QT_TRANSLATE_NOOP("brimora::Usage",
                                                    "the batch (lot) its fills belong to; kept over a restart until\n"
                                                    "another is given (default: the one kept, else one named after\n"
                                                    "the start)")));
    u.Entry("  --article TEXT",
            u.T(QT_TRANSLATE_NOOP("brimora::Usage", "the article its fills belong to (default: the one kept)")));
    u.Entry("  --reconnect",
            u.T(QT_TRANSLATE_NOOP("brimora::Usage", "wait for the machine when it goes, and log on when it is back")));
    u.Entry("  --mqtt URL", u.T(QT_TRANSLATE_NOOP("brimora::Usage",
                                                  "publish to the broker at mqtt://HOST[:PORT] or mqtts://HOST[:PORT]\n"
                                                  "(tcp:// and ssl:// are taken as the same)")));
    u.Entry(
        "  --machine ID",
        u.T(QT_TRANSLATE_NOOP("brimora::Usage", "the machine's name in the topics brimora/ID/status, frame, fill")));
    u.Entry(
        "  --mqtt-user USER",
        WithValue(u.T(QT_TRANSLATE_NOOP("brimora::Usage", "log in to the broker as USER; the password comes from the\n"
                                                          "environment variable %1 or from --mqtt-password-file")),
                  MqttPasswordVariable));
    u.Entry("  --mqtt-password-file F",
            u.T(QT_TRANSLATE_NOOP("brimora::Usage", "a file holding the broker password on its first line")));
    u.Entry("  --mqtt-ca FILE",
            u.T(QT_TRANSLATE_NOOP("brimora::Usage", "trust store for mqtts:// (default: the system's)")));
    u.Entry("  --mqtt-queue N",
            u.T(QT_TRANSLATE_NOOP("brimora::Usage", "messages kept while the broker is away, oldest dropped first\n"
                                                    "(default 100000)")));
    u.Entry(
        "  --mqtt-store DIR",
        u.T(QT_TRANSLATE_NOOP("brimora::Usage", "where they are kept (default: .mqtt-queue in the output folder)")));
    u.Entry("  --help", u.T(QT_TRANSLATE_NOOP("brimora::Usage", "this text")));
    u.Line(std::string());
    u.Line(u.T(QT_TRANSLATE_NOOP(
        "brimora::Usage", "Exit codes: 0 after a signal, 1 when the program could not go on, 2 for bad arguments.")));
    return u.Out;
}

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
    return first.ec == std::errc() && first.ptr == text.data() + colon && second.ec == std::errc() &&
           second.ptr == text.data() + text.size() && colon > 0 && colon + 1 < text.size() && d == device &&
           i == inode;
}

} // namespace brimora
