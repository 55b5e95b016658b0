// A line from the wire through every rule that reads it: framing, splitting, decoding, the display
// text, the key buttons and the log row.
#include "DeviceStatus.h"
#include "DisplayMirror.h"
#include "KeyButtons.h"
#include "LogRow.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static brimora::DeviceStatus status;
    static int32_t notice = 0;
    const std::string line(reinterpret_cast<const char *>(data), size);
    brimora::SplitItems(line);
    if (brimora::DecodeFrame(line, status)) {
        const brimora::MirrorResult r = brimora::MirrorDisplay(status, "gr", notice, size % 2 == 0);
        notice = r.NoticeCode;
        if (r.RequestSetShort)
            status.LastKey = "SetShort";
        brimora::UpdateKeyButtons(status, notice);
        brimora::BuildLogRow(status, "2015/08/16 14:03:27.045", size % 3 == 0);
    }
    return 0;
}
