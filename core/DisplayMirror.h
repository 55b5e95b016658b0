#pragma once

#include "core/DeviceStatus.h"

#include <cstdint>
#include <string>

namespace brimora {

enum class PanelColour { Unchanged, Red, Default };

struct MirrorResult {
    std::string Text; // the label caption: lines joined by CR LF, no line break at the end
    PanelColour Colour = PanelColour::Unchanged;
    int32_t NoticeCode = 0;
    // Calibration step 22 waits for a Set press from the PC: the caller requests the short Set key
    // and records LastKey as "SetShort" so that later frames of the same step do not repeat it.
    bool RequestSetShort = false;
};

// Rebuilds the machine's two-line display from the decoded status, LastKey and the pending notice.
MirrorResult MirrorDisplay(const DeviceStatus &status, const std::string &units, int32_t noticeCode, bool showDetails);

// The fill percentage, tared x 100 / limit, rounded half to even. Undefined for a zero limit.
int64_t FillPercentage(int64_t tared, int32_t weightLimit);

} // namespace brimora
