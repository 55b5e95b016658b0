#include "core/MessageJournal.h"

#include "core/FileWrite.h"
#include "core/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <unordered_set>

namespace brimora {

namespace {

std::string EntryLine(const MessageJournal::Entry &e) {
    return "M " + std::to_string(e.Id) + " " + e.Leaf + " " + e.Payload + "\n";
}

// An id of any length: its digits without leading zeros (what tells ids apart), and its value,
// held at the largest there is when it is larger (only for ordering against the mark).
bool ParseId(const std::string &text, uint64_t &id, std::string &digits) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const size_t first = text.find_first_not_of('0');
    digits = first == std::string::npos ? "0" : text.substr(first);
    if (std::from_chars(digits.data(), digits.data() + digits.size(), id).ec == std::errc::result_out_of_range)
        id = std::numeric_limits<uint64_t>::max();
    return true;
}

std::string Lines(const std::deque<MessageJournal::Entry> &waiting) {
    std::string fresh;
    for (const MessageJournal::Entry &e : waiting)
        fresh += EntryLine(e);
    return fresh;
}

void Step(const char *name) {
    if (const auto &hook = MessageJournal::StepHook())
        hook(name);
}

// The largest id the mark's 19 digits hold; a larger one is marked as this, so that the messages
// past it are sent again rather than taken for delivered.
constexpr uint64_t MaxMarkId = 9999999999999999999ull;

} // namespace

MessageJournal::~MessageJournal() { Close(); }

std::function<void(const char *)> &MessageJournal::StepHook() {
    static std::function<void(const char *)> hook;
    return hook;
}

bool MessageJournal::Publishable(const std::string &leaf, const std::string &payload) {
    if (leaf.empty() || leaf.size() > 32)
        return false;
    for (const char c : leaf)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    if (payload.size() < 2 || payload.front() != '{' || payload.back() != '}')
        return false;
    if (payload.find('\0') != std::string::npos || payload.find('\r') != std::string::npos)
        return false;
    return IsValidUtf8(payload);
}

MessageJournal::Replayed MessageJournal::ReplayAll(const std::string &text) {
    struct Seen {
        Entry Message;
        std::string Digits;
        std::string Line;
        bool Good = true;
    };
    std::deque<Seen> entries;
    std::unordered_set<std::string> done;
    Replayed out;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            break; // torn by a crash in the middle of a write
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        uint64_t id = 0;
        std::string digits;
        if (line.size() > 2 && line[0] == 'A' && line[1] == ' ' && ParseId(line.substr(2), id, digits)) {
            done.insert(digits);
        } else if (line.size() > 2 && line[0] == 'M' && line[1] == ' ') {
            const size_t idEnd = line.find(' ', 2);
            const size_t leafEnd = idEnd == std::string::npos ? idEnd : line.find(' ', idEnd + 1);
            if (leafEnd == std::string::npos || !ParseId(line.substr(2, idEnd - 2), id, digits)) {
                ++out.DamagedLines;
                continue;
            }
            Seen seen{Entry{id, line.substr(idEnd + 1, leafEnd - idEnd - 1), line.substr(leafEnd + 1)}, digits,
                      std::string(), true};
            seen.Good = Publishable(seen.Message.Leaf, seen.Message.Payload);
            if (!seen.Good)
                seen.Line = std::move(line);
            entries.push_back(std::move(seen));
            out.HighestId = std::max(out.HighestId, id);
        } else {
            if (!line.empty())
                ++out.DamagedLines;
            continue;
        }
        if (id >= out.NextId)
            out.NextId = id == std::numeric_limits<uint64_t>::max() ? id : id + 1;
    }
    for (Seen &seen : entries) {
        if (done.count(seen.Digits))
            continue;
        if (seen.Good)
            out.Waiting.push_back(std::move(seen.Message));
        else
            out.SetAside.push_back(std::move(seen.Line));
    }
    return out;
}

std::string MessageJournal::Open(const std::string &path, std::deque<Entry> &waiting) {
    Close();
    Path = path;
    Found.clear();
    std::string text;
    bool missing = false;
    {
        errno = 0;
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::ostringstream content;
            content << in.rdbuf();
            text = content.str();
        } else if (errno == ENOENT) {
            missing = true;
        } else {
            return SystemReason(errno ? errno : EIO);
        }
    }
    OpenMark();
    uint64_t delivered = 0, highest = 0;
    const bool knowsHighest = ReadMark(delivered, highest);
    Replayed found = ReplayAll(text);
    const uint64_t kept = found.Waiting.size();
    if (!found.SetAside.empty()) {
        // Kept as they stood, for whoever looks into what they were; the rest goes on.
        std::string lines;
        for (const std::string &line : found.SetAside)
            lines += line + "\n";
        const WriteOutcome written = WriteToFile(path + ".rejected", "ab", lines, true);
        Found.push_back(std::to_string(found.SetAside.size()) +
                        " messages in the store cannot be published (a damaged topic or payload): set aside" +
                        (written.Error ? " and lost (" + SystemReason(written.Error) + ")"
                                       : std::string(" in \"") + path + ".rejected\""));
    }
    if (found.DamagedLines > 0)
        Found.push_back(std::to_string(found.DamagedLines) +
                        " damaged lines in the store cannot be read: up to as many messages are lost, or sent twice");
    if (knowsHighest && delivered > highest) {
        Found.push_back("the store's delivered mark (" + std::to_string(delivered) +
                        ") is beyond its last message (" + std::to_string(highest) +
                        "): it is not trusted, and the " + std::to_string(kept) +
                        " messages that wait are all sent (some may arrive twice)");
        delivered = 0;
    } else if (knowsHighest && highest > delivered) {
        if (missing)
            Found.push_back("the store is missing though messages up to " + std::to_string(highest) +
                            " were written to it: up to " + std::to_string(highest - delivered) +
                            " messages are lost");
        else if (found.HighestId < highest)
            Found.push_back("the store is cut short: messages up to " + std::to_string(highest) +
                            " were written to it, it ends at " + std::to_string(found.HighestId) + ": up to " +
                            std::to_string(highest - std::max(found.HighestId, delivered)) + " messages are lost");
    }
    waiting = std::move(found.Waiting);
    // Delivered as the mark says, though the disk took no done line for them.
    while (!waiting.empty() && delivered > 0 && waiting.front().Id <= delivered)
        waiting.pop_front();
    // Ids are the journal's own: what waits is numbered again from 1 in the file's order, so that
    // whatever a damaged or edited file holds (ids out of order, twice, or too large for the
    // publisher's bookkeeping) reads as a clean run of ids. Until the file is written so, the
    // mark speaks of the ids in it.
    FileIds.clear();
    NextId = 1;
    for (Entry &e : waiting) {
        FileIds.push_back(e.Id);
        e.Id = NextId++;
    }
    // Start from a file that holds only what still waits, put in place by a rename. The mark goes
    // back first: a crash in between sends some messages twice, never loses one.
    MarkedDelivered = 0;
    MarkedHighest = 0;
    WriteMark();
    if (const std::string error = ReplaceWith(Lines(waiting)); !error.empty()) {
        MarkedDelivered = delivered;
        MarkedHighest = highest;
        WriteMark();
        return error;
    }
    FileIds.clear();
    MarkedHighest = waiting.size();
    WriteMark();
    return std::string();
}

void MessageJournal::OpenMark() {
    if (Mark)
        std::fclose(Mark);
    // Made once, of a fixed size, and only ever written over in place: it takes no new room on
    // a full disk.
    const std::string markPath = Path + ".delivered";
    Mark = OpenFile(markPath, "r+b");
    if (!Mark && (Mark = OpenFile(markPath, "w+b")) != nullptr) {
        MarkedDelivered = MarkedHighest = 0;
        WriteMark();
    }
}

bool MessageJournal::ReadMark(uint64_t &delivered, uint64_t &highest) {
    delivered = highest = 0;
    if (!Mark)
        return false;
    char text[MarkSize] = {};
    std::rewind(Mark);
    const size_t got = std::fread(text, 1, MarkSize, Mark);
    auto number = [&](size_t from, uint64_t &id) {
        if (text[from + OldMarkSize - 1] != '\n' || text[from] < '0' || text[from] > '9')
            return false;
        const char *end = text + from + OldMarkSize - 1;
        const std::from_chars_result read = std::from_chars(text + from, end, id);
        return read.ec == std::errc() && read.ptr == end;
    };
    if (got < OldMarkSize || !number(0, delivered)) {
        delivered = 0;
        return false;
    }
    // A mark of an earlier version holds the delivered id alone.
    return got == MarkSize && number(OldMarkSize, highest);
}

bool MessageJournal::WriteMark() {
    if (!Mark)
        return false;
    char text[MarkSize + 1];
    std::snprintf(text, sizeof text, "%019llu\n%019llu\n",
                  static_cast<unsigned long long>(std::min(MarkedDelivered, MaxMarkId)),
                  static_cast<unsigned long long>(std::min(MarkedHighest, MaxMarkId)));
    std::rewind(Mark);
    return std::fwrite(text, 1, MarkSize, Mark) == MarkSize && std::fflush(Mark) == 0;
}

bool MessageJournal::MarkDelivered(uint64_t id) {
    // In the ids of the file while it is not written anew; past its last, all of it is delivered.
    if (!FileIds.empty())
        id = id == 0 ? 0 : id <= FileIds.size() ? FileIds[size_t(id - 1)] : FileIds.back();
    MarkedDelivered = id;
    // A message delivered before the disk took its line was written as far as the mark goes.
    MarkedHighest = std::max(MarkedHighest, id);
    return WriteMark();
}

uint64_t MessageJournal::Append(const std::string &leaf, const std::string &payload) {
    const uint64_t id = NextId++;
    Buffer += "M " + std::to_string(id) + " " + leaf + " " + payload + "\n";
    BufferHighest = id;
    return id;
}

void MessageJournal::Done(uint64_t id) { Buffer += "A " + std::to_string(id) + "\n"; }

std::string MessageJournal::Flush(bool sync) {
    if (!File)
        return "not open";
    if (!Buffer.empty()) {
        const size_t written = std::fwrite(Buffer.data(), 1, Buffer.size(), File);
        if (written != Buffer.size() || std::fflush(File) != 0) {
            const int error = errno;
            // A partial line is ignored at the next start; what was not written is tried again.
            Buffer.erase(0, written);
            Bytes += written;
            return SystemReason(error);
        }
        Bytes += Buffer.size();
        Buffer.clear();
        // The largest id in the file, so that a store found shorter at the next start is said.
        if (BufferHighest > MarkedHighest) {
            MarkedHighest = BufferHighest;
            WriteMark();
        }
    }
    if (sync)
        if (const int error = SyncFile(File))
            return SystemReason(error);
    return std::string();
}

std::string MessageJournal::Sync() {
    if (!File)
        return "not open";
    if (const int error = SyncFile(File))
        return SystemReason(error);
    return std::string();
}

std::string MessageJournal::CompactIfLarge(const std::deque<Entry> &waiting, uint64_t slack) {
    if (!File)
        return "not open";
    uint64_t live = 0;
    for (const Entry &e : waiting)
        live += e.Leaf.size() + e.Payload.size() + std::to_string(e.Id).size() + 4;
    if (Bytes <= live + slack)
        return std::string();
    Compaction c = BeginCompaction();
    if (!c.Error.empty())
        return c.Error;
    WriteCompaction(c, waiting);
    return FinishCompaction(c);
}

MessageJournal::Compaction MessageJournal::BeginCompaction() {
    Compaction c;
    if (!File) {
        c.Error = "not open";
        return c;
    }
    c.Error = Flush(false);
    if (!c.Error.empty())
        return c;
    std::error_code error;
    c.Offset = std::filesystem::file_size(std::filesystem::u8path(Path), error);
    if (error)
        c.Error = error.message();
    c.Temporary = Path + ".new";
    return c;
}

void MessageJournal::WriteCompaction(Compaction &c, const std::deque<Entry> &waiting) {
    if (c.Error.empty())
        WriteBeside(c, Lines(waiting));
}

void MessageJournal::WriteBeside(Compaction &c, const std::string &fresh) {
    std::FILE *out = OpenFile(c.Temporary, "wb");
    if (!out) {
        c.Error = SystemReason(errno ? errno : EIO);
        return;
    }
    bool ok = std::fwrite(fresh.data(), 1, fresh.size(), out) == fresh.size() && std::fflush(out) == 0;
    int error = ok ? 0 : (errno ? errno : EIO);
    Step("written");
    if (ok && (error = SyncFile(out)) != 0)
        ok = false;
    if (std::fclose(out) != 0 && ok) {
        ok = false;
        error = errno ? errno : EIO;
    }
    if (!ok) {
        c.Error = SystemReason(error);
        std::remove(c.Temporary.c_str());
        return;
    }
    c.Bytes = fresh.size();
    Step("synced");
}

std::string MessageJournal::FinishCompaction(Compaction &c) {
    if (!c.Error.empty())
        return c.Error;
    // What was appended since the snapshot follows it in the new file, as it followed in the old.
    std::string tail;
    if (const std::string error = Flush(false); !error.empty()) {
        std::remove(c.Temporary.c_str());
        return error;
    }
    {
        std::ifstream in(Path, std::ios::binary);
        in.seekg(std::streamoff(c.Offset));
        std::ostringstream rest;
        rest << in.rdbuf();
        tail = rest.str();
    }
    if (!tail.empty()) {
        const WriteOutcome added = WriteToFile(c.Temporary, "ab", tail, true);
        if (added.Error) {
            std::remove(c.Temporary.c_str());
            return SystemReason(added.Error);
        }
    }
    return PutCompactionInPlace(c.Temporary, c.Bytes + tail.size());
}

std::string MessageJournal::PutCompactionInPlace(const std::string &temporary, uint64_t bytes) {
    const bool wasOpen = File != nullptr;
    if (File)
        std::fclose(File);
    File = nullptr;
    if (const int error = PutInPlace(temporary, Path); error != 0) {
        std::remove(temporary.c_str());
        if (wasOpen)
            File = OpenFile(Path, "ab");
        return SystemReason(error);
    }
    Step("renamed");
    SyncDirectory(std::filesystem::u8path(Path).parent_path().string());
    FileIds.clear();
    File = OpenFile(Path, "ab");
    if (!File)
        return SystemReason(errno);
    Bytes = bytes;
    return std::string();
}

std::string MessageJournal::ReplaceWith(const std::string &fresh) {
    // Written beside and renamed over, so that a crash leaves either the old or the new file whole.
    Compaction c;
    c.Temporary = Path + ".new";
    WriteBeside(c, fresh);
    return c.Error.empty() ? PutCompactionInPlace(c.Temporary, c.Bytes) : c.Error;
}

std::string MessageJournal::Rewrite(const std::string &path, const std::deque<Entry> &waiting) {
    Close();
    Path = path;
    Buffer.clear();
    BufferHighest = 0;
    // Only what waits goes into the file: no delivered mark is needed, and an old one might speak
    // of the ids of another file.
    if (!Mark)
        OpenMark();
    MarkedDelivered = 0;
    MarkedHighest = 0;
    WriteMark();
    const std::string error = ReplaceWith(Lines(waiting));
    if (error.empty() && !waiting.empty()) {
        MarkedHighest = waiting.back().Id;
        WriteMark();
    }
    return error;
}

void MessageJournal::Close() {
    if (File) {
        Flush(true);
        std::fclose(File);
        File = nullptr;
    }
    if (Mark) {
        std::fclose(Mark);
        Mark = nullptr;
    }
}

} // namespace brimora
