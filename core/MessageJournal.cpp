#include "MessageJournal.h"

#include "FileWrite.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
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
    constexpr uint64_t Max = std::numeric_limits<uint64_t>::max();
    id = 0;
    for (const char c : digits) {
        const auto digit = uint64_t(c - '0');
        if (id > (Max - digit) / 10) {
            id = Max;
            break;
        }
        id = id * 10 + digit;
    }
    return true;
}

// The largest id the mark's 19 digits hold; a larger one is marked as this, so that the messages
// past it are sent again rather than taken for delivered.
constexpr uint64_t MaxMarkId = 9999999999999999999ull;

} // namespace

MessageJournal::~MessageJournal() { Close(); }

std::deque<MessageJournal::Entry> MessageJournal::Replay(const std::string &text, uint64_t &nextId) {
    std::deque<std::pair<Entry, std::string>> entries;
    std::unordered_set<std::string> done;
    nextId = 1;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            break; // torn by a crash in the middle of a write
        const std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        uint64_t id = 0;
        std::string digits;
        if (line.size() > 2 && line[0] == 'A' && line[1] == ' ' && ParseId(line.substr(2), id, digits)) {
            done.insert(digits);
        } else if (line.size() > 2 && line[0] == 'M' && line[1] == ' ') {
            const size_t idEnd = line.find(' ', 2);
            const size_t leafEnd = idEnd == std::string::npos ? idEnd : line.find(' ', idEnd + 1);
            if (leafEnd == std::string::npos || !ParseId(line.substr(2, idEnd - 2), id, digits))
                continue;
            entries.emplace_back(Entry{id, line.substr(idEnd + 1, leafEnd - idEnd - 1), line.substr(leafEnd + 1)},
                                 digits);
        } else {
            continue;
        }
        if (id >= nextId)
            nextId = id == std::numeric_limits<uint64_t>::max() ? id : id + 1;
    }
    std::deque<Entry> waiting;
    for (auto &[entry, digits] : entries)
        if (!done.count(digits))
            waiting.push_back(std::move(entry));
    return waiting;
}

std::string MessageJournal::Open(const std::string &path, std::deque<Entry> &waiting) {
    Close();
    Path = path;
    std::string text;
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::ostringstream content;
            content << in.rdbuf();
            text = content.str();
        } else if (errno != ENOENT) {
            return SystemReason(errno);
        }
    }
    OpenMark();
    waiting = Replay(text, NextId);
    // Delivered as the mark says, though the disk took no done line for them.
    const uint64_t delivered = ReadMark();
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
    // Start from a file that holds only what still waits. The mark goes back first: a crash in
    // between sends some messages twice, never loses one.
    WriteMark(0);
    std::string fresh;
    for (const Entry &e : waiting)
        fresh += EntryLine(e);
    const WriteOutcome written = WriteToFile(path, "wb", fresh, true);
    if (written.Error != 0) {
        WriteMark(delivered);
        return SystemReason(written.Error);
    }
    FileIds.clear();
    File = OpenFile(path, "ab");
    if (!File)
        return SystemReason(errno);
    Bytes = fresh.size();
    return std::string();
}

void MessageJournal::OpenMark() {
    if (Mark)
        std::fclose(Mark);
    // Made once, of a fixed size, and only ever written over in place: it takes no new room on
    // a full disk.
    const std::string markPath = Path + ".delivered";
    Mark = OpenFile(markPath, "r+b");
    if (!Mark && (Mark = OpenFile(markPath, "w+b")) != nullptr)
        WriteMark(0);
}

uint64_t MessageJournal::ReadMark() {
    if (!Mark)
        return 0;
    char text[MarkSize] = {};
    std::rewind(Mark);
    if (std::fread(text, 1, MarkSize, Mark) != MarkSize || text[MarkSize - 1] != '\n')
        return 0;
    uint64_t id = 0;
    for (size_t i = 0; i + 1 < MarkSize; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return 0;
        id = id * 10 + uint64_t(text[i] - '0');
    }
    return id;
}

bool MessageJournal::WriteMark(uint64_t id) {
    if (!Mark)
        return false;
    char text[MarkSize + 1];
    std::snprintf(text, sizeof text, "%019llu\n", static_cast<unsigned long long>(std::min(id, MaxMarkId)));
    std::rewind(Mark);
    return std::fwrite(text, 1, MarkSize, Mark) == MarkSize && std::fflush(Mark) == 0;
}

bool MessageJournal::MarkDelivered(uint64_t id) {
    // In the ids of the file while it is not written anew; past its last, all of it is delivered.
    if (!FileIds.empty())
        id = id == 0 ? 0 : id <= FileIds.size() ? FileIds[size_t(id - 1)] : FileIds.back();
    return WriteMark(id);
}

uint64_t MessageJournal::Append(const std::string &leaf, const std::string &payload) {
    const uint64_t id = NextId++;
    Buffer += "M " + std::to_string(id) + " " + leaf + " " + payload + "\n";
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
            return SystemReason(error);
        }
        Bytes += Buffer.size();
        Buffer.clear();
    }
    if (sync)
        if (const int error = SyncFile(File))
            return SystemReason(error);
    return std::string();
}

std::string MessageJournal::CompactIfLarge(const std::deque<Entry> &waiting, uint64_t slack) {
    if (!File)
        return "not open";
    std::string fresh;
    for (const Entry &e : waiting)
        fresh += EntryLine(e);
    if (Bytes <= fresh.size() + slack)
        return std::string();
    if (const std::string error = Flush(false); !error.empty())
        return error;
    return ReplaceWith(fresh);
}

std::string MessageJournal::ReplaceWith(const std::string &fresh) {
    // Written beside and renamed over, so that a crash leaves either the old or the new file whole.
    const std::string temporary = Path + ".new";
    const WriteOutcome written = WriteToFile(temporary, "wb", fresh, true);
    if (written.Error != 0)
        return SystemReason(written.Error);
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
    FileIds.clear();
    File = OpenFile(Path, "ab");
    if (!File)
        return SystemReason(errno);
    Bytes = fresh.size();
    return std::string();
}

std::string MessageJournal::Rewrite(const std::string &path, const std::deque<Entry> &waiting) {
    Close();
    Path = path;
    Buffer.clear();
    // Only what waits goes into the file: no mark is needed, and an old one might speak of the
    // ids of another file.
    if (!Mark)
        OpenMark();
    WriteMark(0);
    std::string fresh;
    for (const Entry &e : waiting)
        fresh += EntryLine(e);
    return ReplaceWith(fresh);
}

void MessageJournal::Close() {
    if (Mark) {
        std::fclose(Mark);
        Mark = nullptr;
    }
    if (!File)
        return;
    Flush(true);
    std::fclose(File);
    File = nullptr;
}

} // namespace brimora
