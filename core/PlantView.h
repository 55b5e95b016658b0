#pragma once

#include "core/BatchReport.h"
#include "core/DeviceStatus.h"
#include "core/FillTracker.h"
#include "core/PlantMessages.h"
#include "core/PlantReading.h"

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
    // The article's rules its newest fill said: the report of its batches takes them.
    ArticleRules Rules;
};

// The fills a connection is missing, as runs of sequence numbers.
struct MissingFills {
    std::string Connection;
    std::vector<std::pair<uint64_t, uint64_t>> Runs; // first and last of each gap
    uint64_t Count = 0;
};

// The sequence numbers of one connection's fills that were received, as runs: a connection's
// fills come numbered 1, 2, ..., so a million received take a few runs, not a million entries.
class SequenceRuns {
public:
    // False when `seq` was received before.
    bool Insert(uint64_t seq);
    bool Contains(uint64_t seq) const;
    uint64_t Count() const { return Received; }
    uint64_t Highest() const { return Runs.empty() ? 0 : Runs.back().second; }
    const std::vector<std::pair<uint64_t, uint64_t>> &All() const { return Runs; }
    // Runs as the history gives them, in any order; overlapping ones count once.
    void Add(uint64_t first, uint64_t last);

private:
    std::vector<std::pair<uint64_t, uint64_t>> Runs; // disjoint, not adjacent, in order
    uint64_t Received = 0;
};

// What a history holds of a machine, read at the start: its batches, the sequence numbers of
// its fills, and every fill of its current batch (the others are read when they are opened).
struct HistoryMachine {
    struct Batch {
        std::string Name;
        size_t Count = 0;
    };
    std::vector<Batch> Batches; // in the order their first fill was received
    // Per connection, the runs of sequence numbers it holds.
    std::map<std::string, std::vector<std::pair<uint64_t, uint64_t>>> Received;
    std::vector<PlantFill> Current; // in the order they were received
};
using HistorySummary = std::map<std::string, HistoryMachine>;

// Whether fill `a` was numbered after fill `b`: by its connection (stamps sort by time), then
// its sequence number. A machine's current batch is the batch of its newest fill, however late
// an older one arrives.
bool NewerFill(const PlantFill &a, const std::string &connection, uint64_t sequence);

// The machines, their batches and every fill, received in any order and any number of times
// (QoS 1 delivers a message again after a broken connection): a fill counts once, keyed by
// machine, connection and sequence number. Each batch's tally is kept as its fills come; only
// the current batch of each machine keeps its fills in memory, the others are read from the
// history when a report asks for them.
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
    // A state at `now`: one that says its line is up tells that its frames come, as a frame would.
    void SetState(const std::string &machine, MachineState state, double now);
    // False when that fill was received before.
    bool AddFill(const std::string &machine, const PlantFill &fill);
    // What the history holds, in place of every fill known so far (the status, frames and states
    // stay); the fills received since the history was read are added again after it.
    void LoadHistory(const HistorySummary &history);
    // The fills of a batch as the history holds them, for a batch whose fills are not in memory:
    // with those received since, they are its fills (and the current batch's tally) again.
    void TakeBatchFills(const std::string &machine, const std::string &batch, const std::vector<PlantFill> &fills);
    // Batches whose fills the book wants from the history (an earlier batch become current again),
    // each once; the caller reads them and hands them to TakeBatchFills.
    std::vector<std::pair<std::string, std::string>> TakeWanted();
    // Forgets a machine; it comes back with its next message.
    void Remove(const std::string &machine);

    std::vector<std::string> Machines() const; // in name order
    const PlantMachine *Machine(const std::string &id) const;
    bool Stale(const std::string &id, double now) const;
    // The batches of a machine, in the order their first fill came.
    std::vector<std::string> Batches(const std::string &machine) const;
    // The fills of a batch; nullptr when it is not known, or its fills are only in the history.
    const std::vector<FillRecord> *BatchFills(const std::string &machine, const std::string &batch) const;
    // Whether a batch is known to the book (in memory or in the history).
    bool HasBatch(const std::string &machine, const std::string &batch) const;
    // The gaps in the sequence numbers of a machine's fills, per connection (only those that have one).
    std::vector<MissingFills> Missing(const std::string &machine) const;
    // The per-target report of a batch, as the Fills window and `--fills` make it; empty while
    // its fills are only in the history.
    std::vector<TargetReport> BatchReport(const std::string &machine, const std::string &batch) const;

private:
    struct Batch {
        size_t Count = 0;
        bool Tallied = false; // the tally holds every fill of it
        BatchTally Tally;     // kept as fills arrive: a view's refresh never adds them up again
        bool InMemory = false;
        std::vector<FillRecord> Fills;            // while InMemory, or received since it was asked for
        std::vector<PlantFill> SinceAsked;        // while it is read from the history
        bool Asked = false;
    };
    struct Entry {
        PlantMachine Shown;
        std::map<std::string, SequenceRuns> Received; // connection -> sequence numbers
        std::vector<std::string> Order;               // batches, first come first
        std::map<std::string, Batch> Batches;
        std::string NewestConnection; // of the newest fill
        uint64_t NewestSequence = 0;
        std::map<std::string, uint64_t> Announced; // connection -> the last fill its state numbered
    };
    static uint64_t Numbered(const Entry &e, const std::string &connection);
    Entry &Get(const std::string &machine);
    void MakeCurrent(Entry &e, const std::string &batch);
    void Recount(Entry &e);
    void ShowNewest(Entry &e, const FillRecord &newest);
    std::map<std::string, Entry> Entries;
    std::vector<std::pair<std::string, std::string>> Wanted;
    uint64_t RefusedMessages = 0;
};

// The rows a view lists, as their cells' texts: those holding `filter` in any cell (letters of
// either case, empty: all), ordered by column `column` (numbers by their value, the rest as text
// without regard to case; ties by the first column). Indexes into `rows`.
std::vector<size_t> OrderRows(const std::vector<std::vector<std::string>> &rows, size_t column, bool descending,
                              std::string_view filter);

} // namespace brimora
