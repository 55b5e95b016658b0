// A line from the wire through every rule that reads it: framing, splitting and the program's own
// per-frame rule (decoding, the display text, the key buttons and the log row).
#include "core/DeviceStatus.h"
#include "core/FramePipeline.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static brimora::DeviceStatus status;
    static int32_t notice = 0;
    static bool hold = false;
    const std::string line(reinterpret_cast<const char *>(data), size);
    brimora::SplitItems(line);
    brimora::FrameOptions options;
    options.ShowDetails = size % 2 == 0;
    hold = hold || size % 3 == 0;
    brimora::ApplyFrame(line, status, notice, hold, options, "2015/08/16 14:03:27.045");
    return 0;
}
