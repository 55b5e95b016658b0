// Arbitrary chunks into the line assembly: every byte comes out exactly once, in order, with the
// CR LF terminators taken out and nothing else.
#include "link/LineAssembler.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    brimora::LineAssembler lines;
    std::string out;
    size_t taken = 0;
    size_t pos = 0;
    while (pos < size) {
        // The first byte of each chunk says how long the chunk is.
        const size_t chunk = std::min<size_t>(size - pos - 1, data[pos] % 64);
        lines.Append(reinterpret_cast<const char *>(data) + pos + 1, chunk);
        pos += chunk + 1;
        while (lines.HasLine()) {
            out += lines.TakeLine();
            out += "\r\n";
            ++taken;
        }
    }
    // Rebuild the input without the length bytes, and compare.
    std::string in;
    pos = 0;
    while (pos < size) {
        const size_t chunk = std::min<size_t>(size - pos - 1, data[pos] % 64);
        in.append(reinterpret_cast<const char *>(data) + pos + 1, chunk);
        pos += chunk + 1;
    }
    if (in.compare(0, out.size(), out) != 0 || in.size() - out.size() != lines.Pending())
        std::abort();
    if (in.find("\r\n", out.size()) != std::string::npos)
        std::abort(); // a whole line was left behind
    (void)taken;
    return 0;
}
