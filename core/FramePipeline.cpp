/*
 * Runs one frame through decoding, display, keys and logging in that order, since each later step
 * reads the status or notice code updated before it.
 */
#include "core/FramePipeline.h"

namespace brimora {

FrameResult ApplyFrame(const std::string &frame, DeviceStatus &status, int32_t &noticeCode, bool &holdMark,
                       const FrameOptions &options, const std::string &time) {
    FrameResult r;
    if (!DecodeFrame(frame, status))
        return r;
    r.Decoded = true;
    r.Screen = MirrorDisplay(status, options.Units, noticeCode, options.ShowDetails);
    noticeCode = r.Screen.NoticeCode;
    if (r.Screen.RequestSetShort) {
        r.RequestSetShort = true;
        status.LastKey = "SetShort";
    }
    r.Keys = UpdateKeyButtons(status, noticeCode);
    // With logging off the Hold mark stays set until a row takes it.
    if (options.Logging) {
        r.Row = BuildLogRow(status, time, holdMark);
        holdMark = false;
    }
    return r;
}

} // namespace brimora
