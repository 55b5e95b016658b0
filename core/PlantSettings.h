#pragma once

#include "core/ProgramOptions.h"
#include "core/RunOptions.h"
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
    int32_t QueueLimit = DefaultMqttQueueLimit;
};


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

// The settings the headless logger runs with.
struct HeadlessSettings : RunOptions {
    std::string Port;
    std::string Output;
    MqttSettings Mqtt;
    std::string MqttStore; // where messages wait for the broker; default: ".mqtt-queue" in Output
    // The batch and article asked for (--batch, --article, else Batch and Article at the end of
    // [Settings]); nothing: the one kept from the last run, else one named after the start.
    std::optional<std::string> Batch;
    std::optional<std::string> Article;
    std::string Operator; // who runs the batch (--operator), said with each fill and in the trail
    ArticleRules Rules; // the article's rules, said in each fill's message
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

// Whether standard error is the stream journald reads: `journalStream` is the JOURNAL_STREAM
// variable ("DEVICE:INODE", which the service manager sets), the other two standard error's own.
// Then an event line needs no time of its own: the journal stamps every line.
bool WritesToJournal(const char *journalStream, uint64_t device, uint64_t inode);

} // namespace brimora
