#include "link/LineAssembler.h"

#include <chrono>

namespace brimora {

void LineAssembler::Append(const char *data, size_t size, ArrivalTime at) {
    if (size == 0)
        return;
    // Drop taken lines before growing, so the buffer holds at most one partial line plus new data.
    if (Start > 0 && Start >= Buffer.size() / 2) {
        Buffer.erase(0, Start);
        Base += Start;
        ScanFrom = ScanFrom > Start ? ScanFrom - Start : 0;
        if (Terminator != npos())
            Terminator -= Start;
        Start = 0;
        // A backlog once caught up gives its memory back.
        if (Buffer.capacity() > 4 * 1024 * 1024 && Buffer.capacity() > 4 * Buffer.size())
            Buffer.shrink_to_fit();
    }
    Buffer.append(data, size);
    if (!Chunks.empty() && Chunks.back().At.UtcMs == at.UtcMs && Chunks.back().At.SteadyMs == at.SteadyMs)
        Chunks.back().End = Base + Buffer.size(); // the same instant: one entry
    else
        Chunks.push_back({Base + Buffer.size(), at});
    if (Pending() > MaxHeldBytes && !HasLine()) {
        // A CR at the very end may still be the start of a line end: it is kept.
        const size_t keep = Buffer.back() == '\r' ? 1 : 0;
        Dropped += Pending() - keep;
        Base += Buffer.size() - keep;
        Buffer.erase(0, Buffer.size() - keep);
        Start = ScanFrom = 0;
        while (!Chunks.empty() && Chunks.front().End <= Base)
            Chunks.pop_front();
    }
}

size_t LineAssembler::TakeDropped() {
    const size_t dropped = Dropped;
    Dropped = 0;
    return dropped;
}

bool LineAssembler::HasLine() const {
    if (Terminator != npos())
        return true;
    const size_t from = ScanFrom < Start ? Start : ScanFrom;
    const size_t found = Buffer.find("\r\n", from);
    if (found == std::string::npos) {
        // A CR at the very end may still be followed by its LF.
        ScanFrom = Buffer.size() > from ? Buffer.size() - 1 : from;
        return false;
    }
    Terminator = found;
    return true;
}

std::string LineAssembler::TakeLine(ArrivalTime *at) {
    HasLine();
    std::string line = Buffer.substr(Start, Terminator - Start);
    Start = Terminator + 2;
    // The arrival that brought the line's last byte (its LF) is the line's.
    const uint64_t end = Base + Start;
    while (!Chunks.empty() && Chunks.front().End < end)
        Chunks.pop_front();
    if (at && !Chunks.empty())
        *at = Chunks.front().At;
    if (!Chunks.empty() && Chunks.front().End == end)
        Chunks.pop_front();
    ScanFrom = Start;
    Terminator = npos();
    if (Start == Buffer.size()) {
        Base += Buffer.size();
        Buffer.clear();
        Start = ScanFrom = 0;
        if (Buffer.capacity() > 4 * 1024 * 1024)
            Buffer.shrink_to_fit();
    }
    return line;
}

void LineAssembler::Clear() {
    Base += Buffer.size();
    Buffer.clear();
    Chunks.clear();
    Start = ScanFrom = 0;
    Terminator = npos();
}

} // namespace brimora
