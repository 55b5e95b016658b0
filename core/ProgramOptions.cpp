/*
 * Reads and checks the command lines of the window, the plant view, the headless logger and the
 * fills report, and writes their usage texts. Each program has an option table that serves both
 * ReadOptions and the usage, so an option is added in one place. The parsers reset their result,
 * let ReadOptions sort the arguments into a GivenOptions, then convert and check the values; they
 * return an empty string when all is well, else the message to show. The result is to be used only
 * after an empty return, since a failure can leave it half filled. The usage functions lay out the
 * same tables through UsageText.
 */
#include "core/ProgramOptions.h"

#include "core/ConsoleSettings.h"
#include "core/Decimal.h"
#include "core/Languages.h"
#include "core/PlantMessages.h"
#include "core/PlantSettings.h"
#include "core/PlantView.h"

#include <cstring>

#include <algorithm>
#include <filesystem>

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


namespace {

// A leading sign is refused here, so "+5" fails whatever ParseDecimal32 makes of it. Both bounds
// are allowed values. Callers copy `value` only after true.
bool ParseCount(const std::string &text, int32_t minimum, int32_t maximum, int32_t &value) {
    return !text.empty() && text[0] != '+' && text[0] != '-' && ParseDecimal32(text, value) && value >= minimum &&
           value <= maximum;
}

} // namespace

// Built at the first call, from HomeFolderShown among others, so it must not be called from
// another file's static initialisation, when that string may not exist yet. QT_TRANSLATE_NOOP only
// marks the words for translation and yields them unchanged; they are translated when a usage is
// printed.
const OptionTable &WindowOptions() {
    static const OptionTable table = {
        {HomeFolderOption, nullptr,
         QT_TRANSLATE_NOOP("brimora::Usage", "the window working in %1 (made when missing),\n"
                                             "as a start from the desktop menu does"),
         {HomeFolderShown}},
        {LanguageOption, "LANG",
         QT_TRANSLATE_NOOP("brimora::Usage", "the windows in de, en, es, fr or it (default: the Language key\n"
                                             "of Settings.ini, else the desktop's language; English when it is\n"
                                             "none of these). Files are never translated."),
         {}, false, "de"},
        {"--help", nullptr, QT_TRANSLATE_NOOP("brimora::Usage", "this text"), {}, true, "", "-h"},
        {"--version", nullptr, QT_TRANSLATE_NOOP("brimora::Usage", "the version")},
    };
    return table;
}

// The usage texts are null, so OptionEntries would list none of these. ModeOperands prints them in
// brackets behind --fills instead, in this order, and an option added here appears there by
// itself.
const OptionTable &FillsOptions() {
    static const OptionTable table = {
        // Listed in the line of --fills, as the report's file of that mode.
        {"--pdf", "REPORT.pdf", nullptr, {}, false, "report.pdf"},
        // The inspector's view: the report as JSON, and the article's rules.
        {"--json", nullptr, nullptr},
        {"--rulebook", "eu|uk", nullptr, {}, false, "uk"},
        {"--test", "non-destructive|destructive|single", nullptr, {}, false, "destructive"},
        {"--density", "G_PER_ML", nullptr, {}, false, "1.2"},
        {"--scale-interval", "GRAMS", nullptr, {}, false, "0.5"},
        {"--pull-below-tne", nullptr, nullptr},
    };
    return table;
}

// Each mode needs a Value, since ModeOperands makes a std::string of it without a null check. The
// --fills entry must stay: FillsUsage looks it up and dereferences the result.
const OptionTable &DataloggerModes() {
    static const OptionTable table = {
        {"--headless", "...", QT_TRANSLATE_NOOP("brimora::Usage", "the logger without a window (--headless --help)"),
         {}, true, "", nullptr, true},
        {"--plant", "...",
         QT_TRANSLATE_NOOP("brimora::Usage", "the plant window, every machine on a broker (--plant --help)")},
        {"--fills", "LOG.csv [LOG2.csv ...]",
         QT_TRANSLATE_NOOP("brimora::Usage", "the fills of log files as CSV on standard output, the report\n"
                                             "on standard error, and with --pdf the printable report")},
        {"--verify", "FILE...|FOLDER",
         QT_TRANSLATE_NOOP("brimora::Usage", "whether each log and fills file is as its record chain says,\n"
                                             "and where it was first changed (exit 0: all intact)"),
         {}, true, "", nullptr, true},
    };
    return table;
}

// The --autosave limits shown are the constants ParseHeadlessArguments checks against, so text and
// check cannot drift apart. --headless has no usage text: it is accepted but not listed, and
// CheckWindowArguments, which asks for a usage text, gives no hint about it.
const OptionTable &HeadlessOptions() {
    static const OptionTable table = {
        {"--headless", nullptr, nullptr},
        {"--port", "PORT", QT_TRANSLATE_NOOP("brimora::Usage", "serial port (%1)"), {PortExample}, true, "ttyUSB0"},
        {"--output", "DIR",
         QT_TRANSLATE_NOOP("brimora::Usage", "folder of the CSV files (default: the working directory)"), {}, true,
         "/var/lib/brimora"},
        {"--autosave", "N", QT_TRANSLATE_NOOP("brimora::Usage", "write the log every N rows, %1 to %2 (default %3)"),
         {std::to_string(ConsoleSettings::MinAutosave), std::to_string(ConsoleSettings::MaxAutosave),
          std::to_string(ConsoleSettings().Autosave)},
         true, "10"},
        {"--save-every", "S",
         QT_TRANSLATE_NOOP("brimora::Usage", "also write the rows that have waited S seconds, 0 for never\n"
                                             "(default %1)"),
         {std::to_string(ConsoleSettings::HeadlessSaveEverySeconds)}, true, "5"},
        {"--units", "gr|dg", QT_TRANSLATE_NOOP("brimora::Usage", "the machine's weight unit (default gr)"), {}, true,
         "dg"},
        {"--batch", "NAME",
         QT_TRANSLATE_NOOP("brimora::Usage", "the batch (lot) its fills belong to; kept over a restart until\n"
                                             "another is given (default: the one kept, else one named after\n"
                                             "the start)"),
         {}, true, "L-17"},
        {"--article", "TEXT",
         QT_TRANSLATE_NOOP("brimora::Usage", "the article its fills belong to (default: the one kept)"), {}, true,
         "Rose oil 50 ml"},
        {"--operator", "NAME",
         QT_TRANSLATE_NOOP("brimora::Usage", "who runs the batch: said with every fill and in the audit\n"
                                             "trail"),
         {}, true, "Anna Weber"},
        {"--rulebook", "eu|uk",
         QT_TRANSLATE_NOOP("brimora::Usage", "the article's rules for an inspector's test, in each fill's\n"
                                             "message (default eu)"),
         {}, false, "uk"},
        {"--test", "non-destructive|destructive|single",
         QT_TRANSLATE_NOOP("brimora::Usage", "the inspector's kind of test (default non-destructive)"), {}, false,
         "destructive"},
        {"--density", "G_PER_ML",
         QT_TRANSLATE_NOOP("brimora::Usage", "the article is labelled in ml: its density at 20 °C"), {}, false, "1.2"},
        {"--scale-interval", "GRAMS",
         QT_TRANSLATE_NOOP("brimora::Usage", "the scale's interval (default the unit's: 1 g, 0.1 g for dg)"), {},
         false, "0.5"},
        {"--reconnect", nullptr,
         QT_TRANSLATE_NOOP("brimora::Usage", "wait for the machine when it goes, and log on when it is back")},
        {"--mqtt", "URL",
         QT_TRANSLATE_NOOP("brimora::Usage", "publish to the broker at mqtt://HOST[:PORT] or mqtts://HOST[:PORT]\n"
                                             "(tcp:// and ssl:// are taken as the same)"),
         {}, true, "mqtt://broker.plant"},
        {"--machine", "ID",
         QT_TRANSLATE_NOOP("brimora::Usage", "the machine's name in the topics brimora/ID/status, frame, fill"), {},
         true, "line-1"},
        {"--mqtt-user", "USER",
         QT_TRANSLATE_NOOP("brimora::Usage", "log in to the broker as USER; the password comes from the\n"
                                             "environment variable %1 or from --mqtt-password-file"),
         {MqttPasswordVariable}, true, "filler"},
        {"--mqtt-password-file", "F",
         QT_TRANSLATE_NOOP("brimora::Usage", "a file holding the broker password on its first line"), {}, true,
         "/etc/brimora/mqtt-password"},
        {"--mqtt-ca", "FILE", QT_TRANSLATE_NOOP("brimora::Usage", "trust store for mqtts:// (default: the system's)"),
         {}, true, "/etc/brimora/ca.crt"},
        {"--mqtt-queue", "N",
         QT_TRANSLATE_NOOP("brimora::Usage", "messages kept while the broker is away, oldest dropped first\n"
                                             "(default %1)"),
         {std::to_string(DefaultMqttQueueLimit)}, true, "50"},
        {"--mqtt-store", "DIR",
         QT_TRANSLATE_NOOP("brimora::Usage", "where they are kept (default: .mqtt-queue in the output folder)"), {},
         true, "/var/lib/brimora/queue"},
        {"--help", nullptr, QT_TRANSLATE_NOOP("brimora::Usage", "this text"), {}, true, "", "-h"},
        {"--version", nullptr, QT_TRANSLATE_NOOP("brimora::Usage", "the version")},
    };
    return table;
}

// --plant is here so that ReadOptions knows it; without a usage text it is not listed, as the
// first line of PlantUsage shows it already.
const OptionTable &PlantOptions() {
    static const OptionTable table = {
        {"--plant", nullptr, nullptr},
        {"--mqtt", "URL", QT_TRANSLATE_NOOP("brimora::Usage", "the broker, mqtt://HOST[:PORT] or mqtts://HOST[:PORT]"),
         {}, false, "mqtt://broker.plant"},
        {"--mqtt-user", "USER",
         QT_TRANSLATE_NOOP("brimora::Usage", "log in as USER; the password comes from the environment variable\n"
                                             "%1 or from --mqtt-password-file"),
         {MqttPasswordVariable}, false, "manager"},
        {"--mqtt-password-file", "F",
         QT_TRANSLATE_NOOP("brimora::Usage", "a file holding the broker password on its first line"), {}, false,
         "mqtt-password"},
        {"--mqtt-ca", "FILE", QT_TRANSLATE_NOOP("brimora::Usage", "trust store for mqtts:// (default: the system's)"),
         {}, false, "ca.crt"},
        {"--plant-db", "FILE",
         QT_TRANSLATE_NOOP("brimora::Usage", "the history (default: brimora-plant.sqlite in the working directory)"),
         {}, false, "plant.sqlite"},
        {"--client-id", "ID",
         QT_TRANSLATE_NOOP("brimora::Usage", "the session the broker keeps for this view (default:\n"
                                             "brimora-plant-<host name>)"),
         {}, false, "view-1"},
        {"--topic-prefix", "PREFIX",
         QT_TRANSLATE_NOOP("brimora::Usage", "read the machines' topics under PREFIX/brimora/..., where a bridge\n"
                                             "puts a site's topics (default: brimora/... as the machines publish)"),
         {}, false, "site-a"},
        {LanguageOption, "LANG",
         QT_TRANSLATE_NOOP("brimora::Usage", "de, en, es, fr or it (default: the desktop's language)"), {}, false, "de"},
        {"--help", nullptr, QT_TRANSLATE_NOOP("brimora::Usage", "this text"), {}, true, "", "-h"},
        {"--version", nullptr, QT_TRANSLATE_NOOP("brimora::Usage", "the version")},
    };
    return table;
}

// Checks only, and stores nothing. The toolkit's arguments are passed over with their values, the
// rest is gathered in `own` and read by the window's table. The first thing wrong is returned, so
// an option of the headless logger is reported before any fault ReadOptions would find.
std::string CheckWindowArguments(const std::vector<std::string> &arguments) {
    // Each of these takes the argument after it. One missing from this list would reach the
    // window's table together with its value, and be judged there as the program's own.
    static const char *const toolkitValued[] = {
        "-platform",    "-platformpluginpath", "-platformtheme", "-plugin", "-qwindowgeometry",
        "-qwindowicon", "-qwindowtitle",       "-session",       "-style",  "-stylesheet",
        "-display",     "-geometry",           "-name",          "-title",  "-visual",
        "-dialogs"};
    static const char *const toolkitFlags[] = {"-reverse", "-widgetcount", "-nograb", "-dograb", "-sync"};
    std::vector<std::string> own; // the arguments that are not the toolkit's, read by the table
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string &a = arguments[i];
        if (std::find(std::begin(toolkitFlags), std::end(toolkitFlags), a) != std::end(toolkitFlags))
            continue;
        if (std::find(std::begin(toolkitValued), std::end(toolkitValued), a) != std::end(toolkitValued)) {
            // As the last argument there is nothing left to take as its value, and the index below
            // would run past the end.
            if (i + 1 >= arguments.size())
                return "the option " + a + " needs a value";
            // Steps over the value unread, whatever it looks like: in "-title --port" both are the
            // toolkit's, and no hint about --port is given.
            ++i;
            continue;
        }
        // An option of the logger without a window that the window has not: the hint to it.
        if (const Option *option = FindOption(HeadlessOptions(), a);
            option && option->Usage && !FindOption(WindowOptions(), a))
            return std::string("the option ") + option->Name + " is one of the logger without a window: add --headless";
        own.push_back(a);
        // The value goes along with its option at once, so it is not taken for a toolkit option or
        // a headless one in the next round. An argument with = carries its value already. When
        // nothing follows, the option goes alone and ReadOptions judges it.
        if (const Option *option = FindOption(WindowOptions(), a);
            option && option->Value && a.find('=') == std::string::npos && i + 1 < arguments.size())
            own.push_back(arguments[++i]);
    }
    GivenOptions given;
    if (const std::string wrong = ReadOptions(WindowOptions(), own, given); !wrong.empty())
        return wrong;
    if (const std::optional<std::string> language = given.Value(LanguageOption))
        return CheckLanguageOption(*language);
    return std::string();
}

namespace {

// The article's rules as --fills and the headless logger take them; empty, or what is wrong.
std::string ReadArticleRules(const GivenOptions &given, ArticleRules &rules) {
    // An option that is not given leaves its field alone, so the defaults of ArticleRules stand.
    // Book and kind are both read before they are compared below, so the order of --rulebook and
    // --test on the command line does not matter.
    if (const auto book = given.Value("--rulebook"); book && !ReadRulebook(*book, rules.Book))
        return "--rulebook takes eu or uk, not \"" + *book + "\"";
    if (const auto kind = given.Value("--test"); kind && !ReadInspection(*kind, rules.Kind))
        return "--test takes non-destructive, destructive or single, not \"" + *kind + "\"";
    // The single plan is the UK's own: the directive has none.
    if (rules.Kind == InspectionKind::Single && rules.Book != Rulebook::Uk)
        return "--test single is the UK's single sampling plan: give --rulebook uk with it";
    // Into is a reference to the field in `rules`, so assigning through it changes `rules`
    // although the array and the loop variable are const. A further decimal option needs just
    // another row here, with its limits.
    const struct {
        const char *Name;
        double Low, High;
        std::optional<double> &Into;
    } decimals[] = {{"--density", ArticleRules::MinDensity, ArticleRules::MaxDensity, rules.Density},
                    {"--scale-interval", ArticleRules::MinScaleInterval, ArticleRules::MaxScaleInterval,
                     rules.ScaleInterval}};
    for (const auto &d : decimals)
        if (const auto text = given.Value(d.Name)) {
            double value = 0;
            // The bounds themselves are accepted. The lower one is shown with three decimals when
            // it is below 0.01, as one decimal would turn 0.001 into 0.0.
            if (!ParseDecimal(*text, value) || value < d.Low || value > d.High)
                return std::string(d.Name) + " takes a number from " + FixedDecimals(d.Low, d.Low < 0.01 ? 3 : 1) +
                       " to " + FixedDecimals(d.High, 1) + ", not \"" + *text + "\"";
            d.Into = value;
        }
    return std::string();
}

} // namespace

// Takes the options and the log names in one pass, then the article's rules. An empty return
// promises at least one log in `out`.
std::string ParseFillsArguments(const std::vector<std::string> &arguments, FillsArguments &out) {
    out = FillsArguments();
    GivenOptions given;
    // Unlike the other parsers this one hands ReadOptions a list, which takes the arguments that
    // are not options. The hint about -- hangs on the message starting with "unknown option": if
    // ReadOptions words that differently, the hint is silently lost.
    if (std::string wrong = ReadOptions(FillsOptions(), arguments, given, &out.Logs); !wrong.empty())
        return wrong.rfind("unknown option", 0) == 0 ? wrong + " (a log whose name starts with - goes after --)"
                                                      : wrong;
    out.Pdf = given.Value("--pdf").value_or(std::string());
    out.Json = given.Has("--json");
    out.Rules.PullBelowTne = given.Has("--pull-below-tne");
    if (std::string wrong = ReadArticleRules(given, out.Rules); !wrong.empty())
        return wrong;
    // Asked last, so a mistyped option is reported rather than the missing log.
    if (out.Logs.empty())
        return "no log file given";
    return std::string();
}

// Text options stay std::optional in `out`, so that one not given can be told from one given
// empty. Only the counts, the units, the rules, the port and the one-line texts are checked here;
// the broker's URL, the machine's name and the file names are passed on as typed.
std::string ParseHeadlessArguments(const std::vector<std::string> &arguments, HeadlessArguments &out) {
    out = HeadlessArguments();
    GivenOptions given;
    if (std::string wrong = ReadOptions(HeadlessOptions(), arguments, given); !wrong.empty())
        return wrong;
    // These two are only noted and do not end the parsing: the checks below still run, and one
    // that fails returns its message in spite of --help.
    out.Help = given.Has("--help");
    out.Version = given.Has("--version");
    out.Reconnect = given.Has("--reconnect");
    out.Port = given.Value("--port");
    out.Output = given.Value("--output");
    out.Units = given.Value("--units");
    out.MqttUrl = given.Value("--mqtt");
    out.MachineId = given.Value("--machine");
    out.MqttUser = given.Value("--mqtt-user");
    out.MqttPasswordFile = given.Value("--mqtt-password-file");
    out.MqttCaFile = given.Value("--mqtt-ca");
    out.MqttStore = given.Value("--mqtt-store");
    out.Batch = given.Value("--batch");
    out.Article = given.Value("--article");
    out.Operator = given.Value("--operator");
    if (std::string wrong = ReadArticleRules(given, out.Rules); !wrong.empty())
        return wrong;
    // True also when the value given equals the default, as with "--rulebook eu", which out.Rules
    // alone could not show. It has to name each option ReadArticleRules reads; a new one there
    // needs adding here too.
    out.RulesGiven = given.Has("--rulebook") || given.Has("--test") || given.Has("--density") ||
                     given.Has("--scale-interval");
    const std::optional<std::string> autosave = given.Value("--autosave"), saveEvery = given.Value("--save-every"),
                                     queue = given.Value("--mqtt-queue");
    // Each count is parsed into a local and copied after its check, so `out` does not receive a
    // number outside its range. Not given, the field keeps what HeadlessArguments starts with.
    if (autosave) {
        int32_t value = 0;
        if (!ParseCount(*autosave, ConsoleSettings::MinAutosave, ConsoleSettings::MaxAutosave, value))
            return "--autosave takes a number of rows from " + std::to_string(ConsoleSettings::MinAutosave) + " to " +
                   std::to_string(ConsoleSettings::MaxAutosave) + ", not \"" + *autosave + "\"";
        out.Autosave = value;
    }
    if (saveEvery) {
        int32_t value = 0;
        // Zero is within the range here because it switches the timed writing off.
        if (!ParseCount(*saveEvery, 0, ConsoleSettings::MaxSaveEverySeconds, value))
            return "--save-every takes a number of seconds from 0 (off) to " +
                   std::to_string(ConsoleSettings::MaxSaveEverySeconds) + ", not \"" + *saveEvery + "\"";
        out.SaveEverySeconds = value;
    }
    if (queue) {
        int32_t value = 0;
        // The lowest limit is 1, so unlike --save-every this option cannot be switched off with 0.
        if (!ParseCount(*queue, 1, MaxMqttQueueLimit, value))
            return "--mqtt-queue takes a number of messages from 1 to " + std::to_string(MaxMqttQueueLimit) +
                   ", not \"" + *queue + "\"";
        out.MqttQueueLimit = value;
    }
    // `text` points to the optional in `out`: *text asks whether it was given, (*text)-> reaches
    // the string. A carriage return or line feed anywhere in it is refused, one at the end
    // included. An empty text passes.
    for (const auto &[name, text] : {std::make_pair("--batch", &out.Batch), std::make_pair("--article", &out.Article),
                                     std::make_pair("--operator", &out.Operator)})
        if (*text && (*text)->find_first_of("\r\n") != std::string::npos)
            return std::string(name) + " takes one line of text";
    // Compared exactly, so "GR" is refused. Units not given stay unset.
    if (out.Units && *out.Units != "gr" && *out.Units != "dg")
        return "--units takes gr or dg, not \"" + *out.Units + "\"";
    // Only a port given as empty is refused. With no --port at all this returns success and
    // out.Port is unset, so a caller must not read it unasked.
    if (out.Port && out.Port->empty())
        return "--port needs a port name";
    return std::string();
}

// Looks at the raw arguments without a table, so help can be had even when the rest of the line is
// wrong. Help wins wherever it stands: --version is remembered and the search goes on, so
// "--version --help" gives Help.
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

// Needs no table and no parsing, so it can be asked before the arguments are checked. The argument
// must be the option exactly, with nothing attached.
bool AsksForHomeFolder(const std::vector<std::string> &arguments) {
    for (const std::string &a : arguments)
        if (a == HomeFolderOption)
            return true;
    return false;
}

// Makes the folder when needed and turns the whole process to it: relative paths used afterwards
// are looked up there, and those resolved earlier keep their old place. Empty when done, else the
// message.
std::string EnterHomeFolder(const char *home) {
    if (!home || !*home)
        return "there is no home folder to work in (HOME is not set)";
    // UTF-8, as Windows' folder names may be anything (a narrow path there is the ANSI code page).
    const std::filesystem::path folder = std::filesystem::u8path(home) / HomeFolderName;
    // The overloads with an error code report a failure here instead of throwing. A folder that
    // exists already is no error to create_directories.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Entered only when the folder is there; a second call after a failure would replace the first
    // error and hide its reason.
    if (!error)
        std::filesystem::current_path(folder, error);
    // u8string() gives a std::string up to C++17. From C++20 on it is a std::u8string, and this
    // line no longer compiles as it stands.
    if (error)
        return "the folder " + folder.u8string() + " cannot be worked in: " + error.message();
    return std::string();
}

// A missing or empty argv0 gives `fallback`, which must not be null then. Both kinds of slash are
// cut at on every system: "/usr/bin/logger" becomes "logger".
std::string CommandName(const char *argv0, const char *fallback) {
    std::string name = argv0 && *argv0 ? argv0 : fallback;
    const size_t slash = name.find_last_of("/\\");
    // A name that ends in a slash is left whole, as the cut would leave nothing.
    if (slash != std::string::npos && slash + 1 < name.size())
        name.erase(0, slash + 1);
    return name;
}

namespace {

// The usage's words are translated a sentence or an option at a time: the layout stays the code's.
class UsageText {
public:
    UsageText(const Translation &translate, size_t column) : Translate(translate), Column(column) {}
    // `text` has to be the literal as marked with QT_TRANSLATE_NOOP under this same context, with
    // its %1 marks still in it: a text already filled in would not be found among the
    // translations.
    std::string T(const char *text) const { return Translated(Translate, "brimora::Usage", text); }
    // `head` and what it does, its further lines under its first.
    // A head too long for the column has its text on the next line.
    void Entry(std::string head, const std::string &what) {
        // `head` must not be empty, as back() is called on it. With Column 27, "  --port PORT" is
        // 13 characters and gets 14 spaces; "  --test non-destructive|destructive|single" is 43
        // and has its text on the next line. A head of exactly Column breaks too, since no gap
        // would be left.
        if (head.size() >= Column)
            head += "\n";
        // Padding counts bytes, which suits heads that stay untranslated ASCII. After a line break
        // the full Column of spaces is added, otherwise just what is missing, so the head is never
        // cut.
        head.resize(head.back() == '\n' ? head.size() + Column : Column, ' ');
        Out += head;
        // Each line break inside the words is followed by Column spaces, so a translation may
        // break its lines where it likes and stays aligned.
        for (const char c : what)
            Out += c == '\n' ? "\n" + std::string(Column, ' ') : std::string(1, c);
        Out += '\n';
    }
    void Line(const std::string &text) { Out += text + "\n"; }
    std::string Out;

private:
    // Held by reference: the Translation must outlive this object, so a temporary must not be
    // passed to the constructor.
    const Translation &Translate;
    const size_t Column;
};

} // namespace

// Replaces the first %1 and no later one. A text without the mark comes back unchanged.
std::string WithValue(std::string text, const std::string &value) {
    const size_t at = text.find("%1");
    if (at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

namespace {

// `text` with %1, %2 ... standing for `shown`.
std::string Filled(std::string text, const std::vector<std::string> &shown) {
    // Marks are found by number, not by place, so a translation may put %2 before %1. Each is
    // replaced once. Searching "%1" would also hit the start of "%10", so an option should keep to
    // nine values.
    for (size_t i = 0; i < shown.size(); ++i) {
        const std::string mark = "%" + std::to_string(i + 1);
        if (const size_t at = text.find(mark); at != std::string::npos)
            text.replace(at, mark.size(), shown[i]);
    }
    return text;
}

// One entry per listed option of `table`, in its order.
void OptionEntries(UsageText &u, const OptionTable &table) {
    // Options without a usage text are passed over. The words are translated first and filled
    // after, because the translation is looked up by the text with its marks.
    for (const Option &option : table)
        if (option.Usage)
            u.Entry(std::string("  ") + option.Name + (option.Value ? std::string(" ") + option.Value : std::string()),
                    Filled(u.T(option.Usage), option.Shown));
}

// What follows a mode in its usage: its value, and for --fills its options, in lines of at most
// 100 columns, each further line indented by `indent`.
std::string ModeOperands(const Option &mode, size_t indent) {
    // `line` is the column reached so far, the indent included. For FillsUsage with a program
    // named "brimora-datalogger" the indent is 34 and the text starts at 56; [--pdf REPORT.pdf]
    // brings it to 75 and [--json] to 84. [--rulebook eu|uk] would need 103, so it starts a new
    // line and ends at 52.
    std::string text = mode.Value;
    size_t line = indent + text.size();
    // Name is a plain C string; without the std::string the comparison would be of addresses, not
    // of letters.
    if (mode.Name == std::string("--fills"))
        for (const Option &option : FillsOptions()) {
            const std::string item =
                std::string("[") + option.Name + (option.Value ? std::string(" ") + option.Value : std::string()) + "]";
            // The 1 is the space before the item. An item longer than the room left after the
            // indent is still written whole, on a line of its own.
            if (line + 1 + item.size() > 100) {
                text += "\n" + std::string(indent, ' ');
                line = indent;
            } else {
                text += ' ';
                ++line;
            }
            text += item;
            line += item.size();
        }
    return text;
}

} // namespace

std::string FillsUsage(const std::string &program) {
    // The length of `lead` is also the indent, so the wrapped options stand under the first
    // operand.
    const std::string lead = "usage: " + program + " --fills ";
    return lead + ModeOperands(*FindOption(DataloggerModes(), "--fills"), lead.size()) + " [--] [LOG.csv ...]\n";
}

std::string DataloggerUsage(const std::string &program, const Translation &translate, bool launcher) {
    // Seven spaces, as long as "usage: ", so that the program's name stands in the same column on
    // each line. The column of 17 more leaves two spaces after " --headless ...", which is 15
    // characters; the longer --fills and --verify have their text on the next line.
    const std::string lead = "       " + program;
    UsageText u(translate, lead.size() + 17);
    u.Entry("usage: " + program + " [options]",
            u.T(QT_TRANSLATE_NOOP("brimora::Usage", "the operator's window, working in the current folder")));
    // The 2 in the indent counts the spaces before and after the mode's name, so the wrapped
    // options of --fills stand under its operands.
    for (const Option &mode : DataloggerModes())
        if (launcher || !mode.LauncherOnly) // the window program leaves those to the launcher
            u.Entry(lead + " " + mode.Name + " " + ModeOperands(mode, lead.size() + std::strlen(mode.Name) + 2),
                    u.T(mode.Usage));
    u.Line(std::string());
    UsageText options(translate, 27); // the window's options, as the other programs list theirs
    OptionEntries(options, WindowOptions());
    // The column is fixed for each UsageText, so the options are laid out in a second one and its
    // text is joined in here.
    u.Out += options.Out;
    u.Line(std::string());
    u.Line(u.T(QT_TRANSLATE_NOOP(
        "brimora::Usage",
        "The window takes the toolkit's options (-platform NAME, -style NAME, -reverse, ...). A logout, a\n"
        "shutdown, SIGTERM, SIGINT or SIGQUIT (Ctrl+C, Ctrl+\\), or SIGHUP (a closed terminal) ends it as a\n"
        "close does, without questions.")));
    return u.Out;
}

std::string BadWindowArguments(const std::string &program, const std::string &wrong, const Translation &translate,
                               bool launcher) {
    return program + ": " + wrong + "\n" + DataloggerUsage(program, translate, launcher);
}

// An empty result means that neither help nor version was asked for, and the program should go on.
// The arguments are not checked here; that is CheckWindowArguments' part.
std::string WindowInfoText(const std::vector<std::string> &arguments, const std::string &program,
                           const std::string &version, const Translation &translate, bool launcher) {
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when InfoRequest grows.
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


// --help and --version are known to the table but not looked at here: --help without --mqtt gets
// the message about the missing broker. FindInfoRequest has to be asked first.
std::string ParsePlantArguments(const std::vector<std::string> &arguments, PlantArguments &out) {
    out = PlantArguments();
    GivenOptions given;
    if (std::string wrong = ReadOptions(PlantOptions(), arguments, given); !wrong.empty())
        return wrong;
    const std::string url = given.Value("--mqtt").value_or(std::string());
    // Falling back on the field itself keeps the default that the fresh PlantArguments put there.
    out.User = given.Value("--mqtt-user").value_or(out.User);
    out.PasswordFile = given.Value("--mqtt-password-file").value_or(out.PasswordFile);
    out.CaFile = given.Value("--mqtt-ca").value_or(out.CaFile);
    out.Database = given.Value("--plant-db").value_or(out.Database);
    out.ClientId = given.Value("--client-id").value_or(out.ClientId);
    out.TopicPrefix = given.Value("--topic-prefix").value_or(out.TopicPrefix);
    out.Language = given.Value(LanguageOption).value_or(out.Language);
    // Asked before BrokerAddress, so that no --mqtt and an empty one get the same plain message
    // rather than one about a malformed address.
    if (url.empty())
        return "no broker given (--mqtt URL)";
    std::string error;
    out.Address = BrokerAddress(url, error);
    if (!error.empty())
        return error;
    // An empty client id passes, whether it was not given or given empty; the rule of 1 to 64
    // characters holds for one that is there.
    if (!out.ClientId.empty() && !IsValidMachineId(out.ClientId))
        return "the client id \"" + out.ClientId + "\" is not 1 to 64 letters, digits, -, _ or .";
    if (!out.Language.empty())
        if (const std::string wrong = CheckLanguageOption(out.Language); !wrong.empty())
            return wrong;
    // The prefix is copied first because out.TopicPrefix is also where the result goes: without
    // the copy the function could overwrite the text it is still reading. Its message, empty when
    // all is well, is the result of the whole parse.
    return PlantTopicPrefix(std::string(out.TopicPrefix), out.TopicPrefix);
}

std::string PlantUsage(const std::string &program, const Translation &translate) {
    // With 27 columns an entry such as "  --mqtt-password-file F", 24 characters long, still has
    // its text beside it.
    UsageText u(translate, 27);
    u.Line("usage: " + program + " --plant --mqtt URL [options]");
    u.Line(std::string());
    u.Line(u.T(QT_TRANSLATE_NOOP(
        "brimora::Usage",
        "The plant window: every machine that publishes to the broker, its state and its batch's verdict.\n"
        "It only subscribes. Every fill received is kept in an SQLite history, so that the batches\n"
        "survive a restart.")));
    u.Line(std::string());
    OptionEntries(u, PlantOptions());
    return u.Out;
}

std::string HeadlessUsage(const std::string &program, const Translation &translate) {
    // The same column as in PlantUsage and the window's options, so the three lists look alike.
    // Entries with long choices, such as --test, go over to the next line by themselves.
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
    OptionEntries(u, HeadlessOptions());
    u.Line(std::string());
    u.Line(u.T(QT_TRANSLATE_NOOP(
        "brimora::Usage", "Exit codes: 0 after a signal, 1 when the program could not go on, 2 for bad arguments.")));
    return u.Out;
}

} // namespace brimora
