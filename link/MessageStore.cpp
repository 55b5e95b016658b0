#include "link/MessageStore.h"

#include <algorithm>
#include <filesystem>

namespace brimora {

namespace {

constexpr auto SyncInterval = std::chrono::seconds(1);
constexpr auto ReopenInterval = std::chrono::seconds(1);
// The journal is rewritten once it holds this much more than the waiting messages need: soon when
// nothing waits (the rewrite is then only a truncation), later while messages pile up.
constexpr uint64_t IdleJournalSlack = 1024 * 1024;
constexpr uint64_t JournalSlack = 8 * 1024 * 1024;
constexpr size_t MaxJournalBuffer = 16 * 1024 * 1024;

} // namespace

MessageStore::MessageStore(std::string directory, std::string path, EventLog log)
    : Directory(std::move(directory)), File(std::move(path)), LogEvent(std::move(log)) {}

void MessageStore::Open(std::deque<MessageJournal::Entry> &left) {
    std::error_code error;
    std::filesystem::create_directories(Directory, error);
    const std::string reason = error ? error.message() : Journal.Open(File, left);
    if (!reason.empty()) {
        Log("MQTT message store \"" + File + "\" cannot be written (" + reason +
            "); messages wait in memory until it can");
        Failing = true;
        Incomplete = true; // what an earlier run left and could be read still waits, in memory
    }
    for (const std::string &problem : Journal.Problems())
        Log("MQTT message store \"" + File + "\": " + problem);
}

bool MessageStore::WantsCompaction(uint64_t waitingBytes, bool nothingWaits) const {
    // Decided on the running count of what waits: a snapshot of a long queue costs a copy of it,
    // and a broker away for hours must not make every step copy everything that waits.
    return Journal.FileBytes() > waitingBytes + (nothingWaits ? IdleJournalSlack : std::max(JournalSlack, waitingBytes));
}

void MessageStore::Keep(bool compact, std::deque<MessageJournal::Entry> snapshot, const Waiting &waiting,
                        std::chrono::steady_clock::time_point now, std::unique_lock<std::mutex> &journalGuard) {
    const bool sync = now - LastSync >= SyncInterval;
    if (sync)
        LastSync = now;
    // Only lines that reach the file show that the disk takes them again.
    const bool writing = Journal.Buffered() > 0;
    if (const std::string error = Journal.Flush(false); !error.empty()) {
        // A full disk: the messages wait in memory (bounded as ever); the journal's own
        // buffer is given up past a limit and rewritten whole once the disk takes it again.
        if (!Failing)
            Log("MQTT message store not written (" + error + "); messages wait in memory only");
        Failing = true;
        // A store that is not open at all is written whole once it can be: nothing to keep.
        if (!Journal.IsOpen() || Journal.Buffered() > MaxJournalBuffer) {
            Journal.DiscardBuffered();
            Incomplete = true;
        }
    } else if (Failing && writing) {
        Failing = false;
        if (Incomplete && !compact) {
            compact = true;
            snapshot = waiting();
        }
        Log("MQTT message store written again");
    }
    if (compact && Journal.IsOpen() && !Failing)
        Compact(snapshot, journalGuard);
    // A store that could not be opened is tried again now and then.
    if (Failing && !Journal.IsOpen() && now - LastReopen >= ReopenInterval) {
        LastReopen = now;
        // The copy of what waits only when the store's folder is there to take it: a copy of a
        // full queue each second would double what an outage holds.
        std::error_code made;
        std::filesystem::create_directories(Directory, made);
        if (!made && Journal.Rewrite(File, waiting()).empty()) {
            Failing = false;
            Incomplete = false;
            Log("MQTT message store written again");
        }
    }
    const bool open = Journal.IsOpen();
    journalGuard.unlock();
    // On the disk once a second, outside the lock: a save meanwhile only appends.
    if (sync && open) {
        const std::string error = Journal.Sync();
        if (!error.empty() && !SyncFailing)
            Log("MQTT message store not flushed to the disk (" + error + ")");
        SyncFailing = !error.empty();
    }
}

void MessageStore::Compact(const std::deque<MessageJournal::Entry> &snapshot,
                           std::unique_lock<std::mutex> &journalGuard) {
    uint64_t live = 0;
    for (const MessageJournal::Entry &e : snapshot)
        live += LineBytes(e);
    const uint64_t slack = Incomplete         ? 0
                           : snapshot.empty() ? IdleJournalSlack
                                              : std::max(JournalSlack, live);
    if (!Incomplete && Journal.FileBytes() <= live + slack)
        return;
    MessageJournal::Compaction step = Journal.BeginCompaction();
    journalGuard.unlock();
    MessageJournal::WriteCompaction(step, snapshot); // the long part, while saves go on
    journalGuard.lock();
    if (const std::string error = Journal.FinishCompaction(step); error.empty())
        Incomplete = false;
    else if (!Failing)
        Log("MQTT message store not compacted: " + error);
}

void MessageStore::Finish(const std::deque<MessageJournal::Entry> &waiting) {
    if (const std::string error = Journal.CompactIfLarge(waiting, 0); !error.empty())
        Log("MQTT message store not compacted: " + error);
}

void MessageStore::Log(const std::string &text) const {
    if (LogEvent)
        LogEvent(text);
}

} // namespace brimora
