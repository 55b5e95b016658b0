#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

namespace brimora {

// The messages that wait for a broker, kept in an append-only file so that they outlive the
// program: one line per message ("M <id> <leaf> <payload>") and one per message that is done with
// ("A <id>": delivered or dropped). What a run leaves without an "A" line is read back at the
// next start. A line torn by a crash is ignored. The file is rewritten with only the waiting
// messages when it has grown well past them.
class MessageJournal {
public:
    struct Entry {
        uint64_t Id = 0;
        std::string Leaf;    // the topic's last level
        std::string Payload; // one line: no CR or LF
    };

    MessageJournal() = default;
    ~MessageJournal();
    MessageJournal(const MessageJournal &) = delete;
    MessageJournal &operator=(const MessageJournal &) = delete;

    // Opens the file (made when missing) and gives the messages it still holds, oldest first,
    // numbered from 1 (the file is rewritten so).
    // Returns the system's reason when it cannot; empty on success.
    std::string Open(const std::string &path, std::deque<Entry> &waiting);
    // Buffered until Flush.
    uint64_t Append(const std::string &leaf, const std::string &payload);
    void Done(uint64_t id);
    // Writes what is buffered; `sync` also puts it on the disk. Returns the reason on failure.
    std::string Flush(bool sync);
    // Rewrites the file with only `waiting` when the file is more than `slack` bytes larger than
    // those need. Returns the reason on failure.
    std::string CompactIfLarge(const std::deque<Entry> &waiting, uint64_t slack);
    uint64_t FileBytes() const { return Bytes; }
    // What waits in memory for the next Flush; dropped when the disk keeps refusing it.
    size_t Buffered() const { return Buffer.size(); }
    void DiscardBuffered() { Buffer.clear(); }
    bool IsOpen() const { return File != nullptr; }
    // Every message up to this id is delivered. Written over in place in a small file of its own
    // beside the journal, so that it is kept when the disk is too full for done lines; the next
    // Open leaves those messages out.
    bool MarkDelivered(uint64_t id);
    // Writes the file at `path` anew with only `waiting` (their ids kept) and opens it: for a store
    // that could not be opened before. What was buffered is given up. Returns the reason on failure.
    std::string Rewrite(const std::string &path, const std::deque<Entry> &waiting);
    void Close();

    // What a journal's text holds: the messages without a done line, in order; the next free id.
    static std::deque<Entry> Replay(const std::string &text, uint64_t &nextId);

private:
    static constexpr size_t MarkSize = 20; // 19 digits and a line feed
    // Puts `fresh` in the file's place and opens it for appending.
    std::string ReplaceWith(const std::string &fresh);
    void OpenMark();
    uint64_t ReadMark();
    bool WriteMark(uint64_t id);

    std::string Path;
    std::FILE *Mark = nullptr;
    std::vector<uint64_t> FileIds; // the ids in the file of what waits, while it is not written anew
    std::FILE *File = nullptr;
    std::string Buffer;
    uint64_t NextId = 1;
    uint64_t Bytes = 0;
};

} // namespace brimora
