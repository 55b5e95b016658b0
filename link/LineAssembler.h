#pragma once

#include "core/Times.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace brimora {

// A line without its CR LF, and when its last byte arrived.
struct ArrivedLine {
    std::string Text;
    ArrivalTime At;
};

// Gathers bytes from the port and hands out lines ended by CR LF, without the terminator.
// A lone CR or LF belongs to the line. The search for the terminator resumes where it stopped, so a
// long line arriving in many chunks costs time linear in its length. What is held without a CR LF
// is capped: a device that never ends its lines (LF only, say) cannot grow the memory without bound.
// Each line carries the instant its last byte was appended: a line's time is when it came, not
// when it is handled.
class LineAssembler {
public:
    void Append(const char *data, size_t size, ArrivalTime at = {});
    bool HasLine() const;
    // Precondition: HasLine(). `at`, when given, takes the arrival of the line's last byte.
    std::string TakeLine(ArrivalTime *at = nullptr);
    // Bytes held that are not yet part of a taken line.
    size_t Pending() const { return Buffer.size() - Start; }
    void Clear();
    // Bytes dropped for want of a line end since the last call.
    size_t TakeDropped();
    bool HasDropped() const { return Dropped != 0; }

    static constexpr size_t MaxHeldBytes = 64 * 1024;
    // Whole lines held for a consumer that is behind the line, at most about this many bytes:
    // the port's reader stops taking more until the consumer has caught up (nothing is dropped;
    // what the line sends meanwhile waits in the system's buffer, as when the program is busy).
    static constexpr size_t MaxBacklogBytes = 64 * 1024 * 1024;
    bool Full() const { return Pending() >= MaxBacklogBytes; }

private:
    std::string Buffer;
    size_t Start = 0;                   // first byte of the next line
    mutable size_t ScanFrom = 0;        // no terminator starts before this offset (after Start)
    mutable size_t Terminator = npos(); // offset of the next CR LF, once found
    size_t Dropped = 0;
    // The arrivals not yet wholly taken: where each ends in the stream, and when it came.
    struct Chunk {
        uint64_t End = 0;
        ArrivalTime At;
    };
    std::deque<Chunk> Chunks;
    uint64_t Base = 0; // the stream offset of Buffer[0]

    static constexpr size_t npos() { return std::string::npos; }
};

} // namespace brimora
