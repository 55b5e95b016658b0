#pragma once

#include "core/MessageJournal.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

namespace brimora {

// The publisher's messages on disk: its journal, kept through the disk's failures. The log never
// depends on it: while the disk refuses, messages wait in memory, and the store is written whole
// once the disk takes it again. Every call but Keep's sync is made under the publisher's journal
// lock, which the store is handed where it lets go of it for a long write.
class MessageStore {
public:
    using EventLog = std::function<void(const std::string &)>;
    // Every message not yet acknowledged, oldest first; taken under the publisher's message lock.
    using Waiting = std::function<std::deque<MessageJournal::Entry>()>;

    // A message's line in the journal is at most this long (the id takes up to 20 digits).
    static uint64_t LineBytes(const MessageJournal::Entry &e) { return e.Leaf.size() + e.Payload.size() + 24; }

    MessageStore(std::string directory, std::string path, EventLog log);

    const std::string &Path() const { return File; }
    // Opens the journal, what an earlier run left into `left`. A store that cannot be written is
    // said, and written whole when it can be.
    void Open(std::deque<MessageJournal::Entry> &left);
    uint64_t Append(const std::string &leaf, const std::string &payload) { return Journal.Append(leaf, payload); }
    void Done(uint64_t id) { Journal.Done(id); }
    // Done up to `id` (the acknowledged front), also where the disk takes no done line.
    void Delivered(uint64_t id) { Journal.MarkDelivered(id); }
    // What was appended, to the system without waiting for the disk; false when refused (the next
    // Keep says it).
    bool Flush() { return Journal.Flush(false).empty(); }
    // Whether the file holds enough more than the `waitingBytes` of the messages that wait to be
    // written anew (soon when nothing waits, when the rewrite is only a truncation).
    bool WantsCompaction(uint64_t waitingBytes, bool nothingWaits) const;

    // A pass of the worker, `journalGuard` held: the flush, a failure said once and its end, a
    // compaction from `snapshot` when `compact`, a store that could not be opened tried again
    // once a second; lets go of `journalGuard`, then syncs once a second.
    void Keep(bool compact, std::deque<MessageJournal::Entry> snapshot, const Waiting &waiting,
              std::chrono::steady_clock::time_point now, std::unique_lock<std::mutex> &journalGuard);
    // At the end: the store left with only what still waits, for the next start.
    void Finish(const std::deque<MessageJournal::Entry> &waiting);
    void Close() { Journal.Close(); }

private:
    // Writes the store anew from `snapshot` when it holds that much more; `journalGuard` is let go
    // while the new file is written.
    void Compact(const std::deque<MessageJournal::Entry> &snapshot, std::unique_lock<std::mutex> &journalGuard);
    void Log(const std::string &text) const;

    const std::string Directory, File;
    const EventLog LogEvent;
    MessageJournal Journal;
    bool Failing = false;
    bool Incomplete = false; // lines were given up: rewrite it whole when possible
    bool SyncFailing = false;
    std::chrono::steady_clock::time_point LastSync = std::chrono::steady_clock::now(), LastReopen = LastSync;
};

} // namespace brimora
