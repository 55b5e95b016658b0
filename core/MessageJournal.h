#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace brimora {

// The messages that wait for a broker, kept in an append-only file so that they outlive the
// program: one line per message ("M <id> <leaf> <payload>") and one per message that is done with
// ("A <id>": delivered or dropped). What a run leaves without an "A" line is read back at the
// next start. A line torn by a crash is ignored. The file is rewritten with only the waiting
// messages when it has grown well past them; every rewrite goes into a file beside it that is
// then renamed over it, so that a crash at any instant leaves the old or the new file whole.
class MessageJournal {
public:
    struct Entry {
        uint64_t Id = 0;
        std::string Leaf;    // the topic's last level
        std::string Payload; // one line: no CR or LF
    };

    // What a journal's text holds.
    struct Replayed {
        std::deque<Entry> Waiting;      // the messages without a done line, in order
        uint64_t NextId = 1;            // the next free id
        uint64_t HighestId = 0;         // the largest id of a message line
        size_t DamagedLines = 0;        // whole lines that are neither a message nor a done line
        std::vector<std::string> SetAside; // message lines that cannot be published, as they stand
    };

    MessageJournal() = default;
    ~MessageJournal();
    MessageJournal(const MessageJournal &) = delete;
    MessageJournal &operator=(const MessageJournal &) = delete;

    // Opens the file (made when missing) and gives the messages it still holds, oldest first,
    // numbered from 1 (the file is rewritten so). Entries that cannot be published are moved to
    // "<path>.rejected"; what was found wrong with the store is in Problems() afterwards.
    // Returns the system's reason when it cannot; empty on success.
    std::string Open(const std::string &path, std::deque<Entry> &waiting);
    // One line per thing found wrong at the last Open (damaged lines, entries set aside, a store
    // cut short, removed, or a delivered mark beyond it), each saying what it means for the
    // messages; empty when the store was sound.
    const std::vector<std::string> &Problems() const { return Found; }
    // Buffered until Flush.
    uint64_t Append(const std::string &leaf, const std::string &payload);
    void Done(uint64_t id);
    // Writes what is buffered; `sync` also puts it on the disk. Returns the reason on failure.
    std::string Flush(bool sync);
    // Puts what was written on the disk; it takes no lock of the caller's, so that a writer that
    // only appends may go on meanwhile (it must not run beside a rewrite or Close).
    std::string Sync();
    // Rewrites the file with only `waiting` when the file is more than `slack` bytes larger than
    // those need. Returns the reason on failure.
    std::string CompactIfLarge(const std::deque<Entry> &waiting, uint64_t slack);

    // The same rewrite in three steps, so that appends go on during the long middle one: Begin
    // (under the caller's lock) flushes and notes where the file ends; Write (without it) writes
    // `waiting`, which must be what waited at Begin, into the file beside; Finish (under the lock)
    // adds what was appended since Begin and puts the new file in place.
    struct Compaction {
        uint64_t Offset = 0; // the file's end at Begin
        std::string Temporary;
        std::string Error;
        uint64_t Bytes = 0; // written by Write
    };
    Compaction BeginCompaction();
    static void WriteCompaction(Compaction &c, const std::deque<Entry> &waiting);
    std::string FinishCompaction(Compaction &c);

    uint64_t FileBytes() const { return Bytes; }
    // What waits in memory for the next Flush; dropped when the disk keeps refusing it.
    size_t Buffered() const { return Buffer.size(); }
    void DiscardBuffered() { Buffer.clear(); }
    bool IsOpen() const { return File != nullptr; }
    // Every message up to this id is delivered. Written over in place in a small file of its own
    // beside the journal, so that it is kept when the disk is too full for done lines; the next
    // Open leaves those messages out. The same file keeps the largest id written to the journal,
    // so that a journal found cut short or removed is said.
    bool MarkDelivered(uint64_t id);
    // Writes the file at `path` anew with only `waiting` (their ids kept) and opens it: for a store
    // that could not be opened before. What was buffered is given up. Returns the reason on failure.
    std::string Rewrite(const std::string &path, const std::deque<Entry> &waiting);
    void Close();

    // What a journal's text holds: the messages without a done line, in order; the next free id.
    static Replayed ReplayAll(const std::string &text);
    // Whether an entry can be published: a topic level of lower-case letters, digits, "-" or "_"
    // (no wildcard, no level separator), and a payload that is one JSON object in valid UTF-8.
    static bool Publishable(const std::string &leaf, const std::string &payload);

    // For tests: called at each step of a rewrite ("written", "synced", "renamed"), so that a test
    // can end the process there.
    static std::function<void(const char *)> &StepHook();

private:
    static constexpr size_t MarkSize = 40; // two ids of 19 digits, each with a line feed
    static constexpr size_t OldMarkSize = 20;
    // Puts `fresh` in the file's place and opens it for appending.
    std::string ReplaceWith(const std::string &fresh);
    std::string PutCompactionInPlace(const std::string &temporary, uint64_t bytes);
    // Writes `fresh` into the compaction's file beside, flushed to the disk; Error on failure.
    static void WriteBeside(Compaction &c, const std::string &fresh);
    void OpenMark();
    // The delivered id, and the largest id written when the mark keeps one.
    bool ReadMark(uint64_t &delivered, uint64_t &highest);
    bool WriteMark();

    std::string Path;
    std::FILE *Mark = nullptr;
    uint64_t MarkedDelivered = 0;
    uint64_t MarkedHighest = 0;
    std::vector<uint64_t> FileIds; // the ids in the file of what waits, while it is not written anew
    std::FILE *File = nullptr;
    std::string Buffer;
    uint64_t BufferHighest = 0; // the largest id of a message line in Buffer
    uint64_t NextId = 1;
    uint64_t Bytes = 0;
    std::vector<std::string> Found;
};

} // namespace brimora
