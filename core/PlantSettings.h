#pragma once

#include "core/Texts.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brimora {

class IniFile;
class SettingsReader;

// The broker a machine publishes to: the "[Mqtt]" section of Settings.ini.
struct MqttSettings {
    bool Enabled = false;
    std::string Broker; // mqtt://host[:port], mqtts://host[:port] (TLS), tcp:// and ssl:// alike
    std::string MachineId;
    std::string User; // empty: no login
    // The password is never stored in Settings.ini: it comes from the environment variable
    // MqttPasswordVariable or, when that is unset, from the first line of this file.
    std::string PasswordFile;
    std::string CaFile; // trust store for mqtts:// other than the system's
    int32_t QueueLimit = 100000;
};

inline constexpr const char *MqttPasswordVariable = "BRIMORA_MQTT_PASSWORD";
inline constexpr int32_t MaxMqttQueueLimit = 10000000;

// Reads the [Mqtt] keys in order; false with the reader's message when one does not convert.
bool ReadMqttSettings(SettingsReader &reader, MqttSettings &settings);
void WriteMqttSettings(IniFile &ini, const MqttSettings &settings);

// The broker address as the client library takes it ("tcp://host:1883", "ssl://host:8883"), or an
// empty string with the reason. A password inside the address is refused: it would be shown in
// logs and stored in the clear.
std::string BrokerAddress(const std::string &url, std::string &error);

// The password, from the environment's value when set, else from the file (its first line).
// An empty result with `error` set when the file cannot be read.
std::string ReadMqttPassword(const char *environmentValue, const std::string &passwordFile, std::string &error);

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

// The settings the headless logger runs with.
struct HeadlessSettings {
    std::string Port;
    std::string Output;
    int32_t Autosave = 1;
    int32_t SaveEverySeconds = 5; // ConsoleSettings::HeadlessSaveEverySeconds; 0: by count only
    std::string Units = "gr";
    bool Logging = true;
    bool Reconnect = false;
    MqttSettings Mqtt;
    std::string MqttStore; // where messages wait for the broker; default: ".mqtt-queue" in Output
    // The batch and article asked for (--batch, --article, else Batch and Article at the end of
    // [Settings]); nothing: the one kept from the last run, else one named after the start.
    std::optional<std::string> Batch;
    std::optional<std::string> Article;
};

// The batch a headless logger runs with, kept beside its logs ("brimora-batch.ini" in the output
// folder) so that a restart of the logger does not split a lot: a batch ends when it is changed,
// not when the program starts.
struct KeptBatch {
    std::string Batch;
    std::string Article;
};
inline constexpr const char *KeptBatchFileName = "brimora-batch.ini";
// What was asked for over what was kept over a new batch named after `startStamp`; an article not
// asked for is the kept one (a new batch keeps it, as the window's does).
KeptBatch ChooseBatch(const HeadlessSettings &settings, const std::optional<KeptBatch> &kept,
                      const std::string &startStamp);
// The kept batch in `ini` (the file's content), or nothing.
std::optional<KeptBatch> ReadKeptBatch(const IniFile &ini);
void WriteKeptBatch(IniFile &ini, const KeptBatch &batch);

// The command line over Settings.ini (already loaded; `ini` may be empty) over the defaults.
// Returns the error's text, empty when the result is sound.
std::string ResolveHeadlessSettings(const HeadlessArguments &arguments, const IniFile &ini, HeadlessSettings &out);

// The text of --help.
std::string HeadlessUsage(const std::string &program, const Translation &translate = {});

// Whether standard error is the stream journald reads: `journalStream` is the JOURNAL_STREAM
// variable ("DEVICE:INODE", which the service manager sets), the other two standard error's own.
// Then an event line needs no time of its own: the journal stamps every line.
bool WritesToJournal(const char *journalStream, uint64_t device, uint64_t inode);

} // namespace brimora
