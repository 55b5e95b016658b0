#pragma once

#include "DeviceStatus.h"
#include "Fills.h"
#include "PlantMessages.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brimora {

// What a view of the plant reads back from the broker: the messages every machine's logger
// publishes under "brimora/<machine>/" (status, frame, fill), gathered per machine and per batch.
// The verdicts come from the same tally as the Fills window and `--fills`.

// "<prefix>brimora/<machine>/<leaf>" with a valid machine id: the two parts; nothing otherwise.
// The prefix is empty when the machines publish to this broker; a bridge that gathers several
// sites' brokers puts their topics under a prefix of its own ("site-a/").
std::optional<std::pair<std::string, std::string>> SplitPlantTopic(std::string_view topic,
                                                                   std::string_view topicPrefix = {});
// A topic prefix as given (`--topic-prefix`): ended by "/" in `out`; empty when sound, else why
// not (wildcards and control characters cannot be in a topic; "$" topics are the broker's).
std::string PlantTopicPrefix(std::string_view prefix, std::string &out);
// What a view subscribes to: the status, frame and fill topics of every machine under the prefix.
std::vector<std::string> PlantTopicFilters(std::string_view topicPrefix);

// A flat JSON object, as the loggers write them: names to strings, whole numbers and flags.
struct FlatJson {
    std::map<std::string, std::string> Strings;
    std::map<std::string, int64_t> Numbers;
    std::map<std::string, bool> Flags;
};
// Empty when `text` is one such object, else what is wrong with it.
std::string ReadFlatJson(std::string_view text, FlatJson &out);

// One fill as a machine published it.
struct PlantFill {
    std::string Connection; // the stamp of the connection's log file
    uint64_t Sequence = 0;  // among the connection's fills, from 1
    std::string Units;
    FillRecord Record;
};
// The payload of "brimora/<machine>/fill"; empty when good, else why not.
std::string ReadFillMessage(std::string_view payload, PlantFill &out);

// The payload of "brimora/<machine>/frame": the decoded status; empty when good, else why not.
struct PlantFrame {
    std::string Connection;
    uint64_t Sequence = 0;
    std::string Units;
    DeviceStatus Status;
};
std::string ReadFrameMessage(std::string_view payload, PlantFrame &out);
// The payload of "brimora/<machine>/state"; empty when good, else why not (a later version's
// keys beyond these are ignored).
std::string ReadStateMessage(std::string_view payload, MachineState &out);

// One machine as the view knows it.
struct PlantMachine {
    std::string Id;
    bool Online = false;
    std::optional<double> LastFrameAt; // seconds on the view's own steady clock
    std::optional<PlantFrame> LastFrame;
    std::string Batch; // of the last fill: the current batch
    std::string Article;
    std::string LastFillTime; // its ISO time, or its log time when that is not known
    size_t Fills = 0;         // of the current batch, every one received once
    // Fills a connection numbered but the view never received (a broker that dropped them, a
    // queue that overflowed), over all its connections; only those before the last received one
    // can be seen.
    uint64_t Missing = 0;
    // What its logger last said of it on the state topic, when it says anything.
    std::optional<MachineState> State;
};

// The fills a connection is missing, as runs of sequence numbers.
struct MissingFills {
    std::string Connection;
    std::vector<std::pair<uint64_t, uint64_t>> Runs; // first and last of each gap
    uint64_t Count = 0;
};

// The machines, their batches and every fill, received in any order and any number of times
// (QoS 1 delivers a message again after a broken connection): a fill counts once, keyed by
// machine, connection and sequence number.
class PlantBook {
public:
    // Seconds without a frame after which an online machine is said to be stale.
    static constexpr double StaleSeconds = 5.0;
    // Machines a view holds at most: anyone on the broker can invent more. The messages of those
    // beyond are counted, not kept (their fills still go to the history).
    static constexpr size_t MaxMachines = 1000;
    // Whether a message of `machine` is kept: a machine known, or room for one more.
    bool Takes(const std::string &machine) const { return Entries.count(machine) || Entries.size() < MaxMachines; }
    uint64_t Refused() const { return RefusedMessages; }
    void Refuse() { ++RefusedMessages; }

    void SetStatus(const std::string &machine, bool online);
    void AddFrame(const std::string &machine, PlantFrame frame, double now);
    void SetState(const std::string &machine, MachineState state);
    // False when that fill was received before.
    bool AddFill(const std::string &machine, const PlantFill &fill);

    std::vector<std::string> Machines() const; // in name order
    const PlantMachine *Machine(const std::string &id) const;
    bool Stale(const std::string &id, double now) const;
    // The batches of a machine, in the order their first fill came; the fills of one.
    std::vector<std::string> Batches(const std::string &machine) const;
    const std::vector<FillRecord> *BatchFills(const std::string &machine, const std::string &batch) const;
    // The gaps in the sequence numbers of a machine's fills, per connection (only those that have one).
    std::vector<MissingFills> Missing(const std::string &machine) const;
    // The per-target report of a batch, as the Fills window and `--fills` make it.
    std::vector<TargetReport> BatchReport(const std::string &machine, const std::string &batch) const;

private:
    struct Batch {
        std::vector<FillRecord> Fills;
        BatchTally Tally; // kept as fills arrive: a view's refresh never adds them up again
    };
    struct Entry {
        PlantMachine Shown;
        std::set<std::pair<std::string, uint64_t>> Seen; // (connection, sequence)
        std::map<std::string, std::pair<uint64_t, uint64_t>> Numbered; // connection -> highest, count
        std::vector<std::string> Order;                  // batches, first come first
        std::map<std::string, Batch> Batches;
    };
    Entry &Get(const std::string &machine);
    std::map<std::string, Entry> Entries;
    uint64_t RefusedMessages = 0;
};

} // namespace brimora
