#pragma once

#include "core/ReferenceTest.h"

#include "core/Options.h"
#include "core/Texts.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brimora {

// The command lines of the programs: each program's options in one table, from which its parser
// and its usage are made.

inline constexpr const char *MqttPasswordVariable = "BRIMORA_MQTT_PASSWORD";
// Messages kept while the broker is away, by default and at most.
inline constexpr int32_t DefaultMqttQueueLimit = 100000;
inline constexpr int32_t MaxMqttQueueLimit = 10000000;

// The options of the logger without a window (`--headless`) and of the plant window (`--plant`).
const OptionTable &HeadlessOptions();
const OptionTable &PlantOptions();

// The window program's own options (the toolkit's pass through to it); the launcher's modes
// (--headless, --plant, --fills), each with what follows it in the usage; the options of --fills.
const OptionTable &WindowOptions();
const OptionTable &DataloggerModes();
const OptionTable &FillsOptions();

// The command line of the window program. Its own options are --help (-h) and --version; the
// toolkit's (-platform NAME, -style NAME, -session ID, -reverse, ...) pass through to it; anything
// else is refused with the reason (the first argument at fault), a headless option with a hint to
// --headless.
std::string CheckWindowArguments(const std::vector<std::string> &arguments);

// --home-folder: the window works in a folder of its own, Brimora in the user's home folder (made
// when missing), as a start from the desktop menu does; Settings.ini and the logs go there.
inline constexpr const char *HomeFolderOption = "--home-folder";
inline constexpr const char *HomeFolderName = "Brimora";
bool AsksForHomeFolder(const std::vector<std::string> &arguments);
// Makes the folder when missing and makes it the working directory; `home` is the user's home
// folder (HOME, or USERPROFILE on Windows). "" when done, else why not.
std::string EnterHomeFolder(const char *home);

// What a command line asks for besides running: --help (or -h) before --version, as tools do.
enum class InfoRequest { None, Help, Version };
InfoRequest FindInfoRequest(const std::vector<std::string> &arguments);

// A program's name as its usage and messages give it: the base name it was started by.
std::string CommandName(const char *argv0, const char *fallback);

// The usage of brimora-datalogger (and of the window program started by it), named `program`.
// `launcher` false: the window program's own, which does not run the logger without a window.
std::string DataloggerUsage(const std::string &program, const Translation &translate = {}, bool launcher = true);

// What a window program says of its arguments at fault (`wrong`, from CheckWindowArguments), the
// launcher and the window program alike: the fault, then the usage.
std::string BadWindowArguments(const std::string &program, const std::string &wrong,
                               const Translation &translate = {}, bool launcher = true);

// What the window's command line asks to be printed instead of running: the usage or the version
// line (`version` is the program's version), or "" to run.
std::string WindowInfoText(const std::vector<std::string> &arguments, const std::string &program,
                           const std::string &version, const Translation &translate = {}, bool launcher = true);

// The command line of the headless logger. Every value is optional here; what is missing comes
// from Settings.ini, then from the defaults.
struct HeadlessArguments {
    bool Help = false;
    bool Version = false;
    std::optional<std::string> Port;
    std::optional<std::string> Output;
    std::optional<int32_t> Autosave;
    std::optional<int32_t> SaveEverySeconds;
    std::optional<std::string> Units;
    bool Reconnect = false;
    std::optional<std::string> MqttUrl;
    std::optional<std::string> MachineId;
    std::optional<std::string> MqttUser;
    std::optional<std::string> MqttPasswordFile;
    std::optional<std::string> MqttCaFile;
    std::optional<int32_t> MqttQueueLimit;
    std::optional<std::string> MqttStore;
    std::optional<std::string> Batch;
    std::optional<std::string> Article;
    std::optional<std::string> Operator;
    ArticleRules Rules; // --rulebook, --test, --density, --scale-interval
    bool RulesGiven = false; // any of them: otherwise the settings file's [Article] holds
};

// Parses the arguments after the program's name (the "--headless" among them). Returns the
// error's text, empty when they are sound.
std::string ParseHeadlessArguments(const std::vector<std::string> &arguments, HeadlessArguments &out);

// `--plant`: the plant window, reading what every machine publishes to the broker.
struct PlantArguments {
    std::string Address; // as the client library takes it
    std::string User;
    std::string PasswordFile;
    std::string CaFile;
    std::string Database = "brimora-plant.sqlite"; // the history, in the working directory
    std::string ClientId;                          // the session the broker keeps; empty: made
    std::string TopicPrefix;                       // before "brimora/", ended by "/"; empty: none
    std::string Language;                          // --language; empty: the desktop's
};
// Empty, or what is wrong (the first argument at fault).
std::string ParsePlantArguments(const std::vector<std::string> &arguments, PlantArguments &out);
std::string PlantUsage(const std::string &program, const Translation &translate = {});

// `--fills LOG... [--pdf FILE] [--] [LOG...]`: the logs and the report's file. Empty, or what is wrong.
struct FillsArguments {
    std::vector<std::string> Logs;
    std::string Pdf;
    bool Json = false;  // the report as JSON on standard output
    ArticleRules Rules; // the inspector's view
};
std::string ParseFillsArguments(const std::vector<std::string> &arguments, FillsArguments &out);
// Its usage line, said with a fault.
std::string FillsUsage(const std::string &program);

// The text of --help.
std::string HeadlessUsage(const std::string &program, const Translation &translate = {});

} // namespace brimora
