#pragma once

#include "core/DeviceStatus.h"
#include "core/DisplayMirror.h"
#include "core/KeyButtons.h"
#include "core/LogRow.h"
#include "core/RunOptions.h"

#include <optional>
#include <string>

namespace brimora {

// What the per-frame rule needs to know of the program's settings: the unit, logging, details.
using FrameOptions = RunOptions;

// What one framed line changed.
struct FrameResult {
    bool Decoded = false; // false: fewer than 21 items; nothing else was done
    MirrorResult Screen;  // the display mirror: its text, colour and the notice
    KeyButtonState Keys;
    bool RequestSetShort = false;  // calibration step 22 waits for Set from the PC
    std::optional<LogRow> Row;     // with logging on
};

// The per-frame rule, in one place: decode the line into the status (with LastKey), rebuild the
// display and its colour, carry the pending notice, answer calibration step 22 with a short Set
// (recorded in LastKey so that later frames of the step do not repeat it), bring the key buttons
// up to date and, with logging on, make the log row that takes the Hold mark. `status`,
// `noticeCode` and `holdMark` are the program's state and are updated in place; `time` is the
// frame's log time.
FrameResult ApplyFrame(const std::string &frame, DeviceStatus &status, int32_t &noticeCode, bool &holdMark,
                       const FrameOptions &options, const std::string &time);

} // namespace brimora
