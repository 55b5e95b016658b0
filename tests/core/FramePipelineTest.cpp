/*
 * Checks that one ApplyFrame call gives the same result as DecodeFrame, MirrorDisplay,
 * UpdateKeyButtons and BuildLogRow called by hand in that order. Each side owns its status, notice
 * code and hold flag and carries them from frame to frame, so a slip in one frame can also show in
 * later ones. A second test follows the hold flag through logged and unlogged frames and sends a
 * line that does not decode.
 */
#include "core/FramePipeline.h"

#include <gtest/gtest.h>

#include <vector>

using namespace brimora;

namespace {

std::string Frame(std::vector<long long> fields) {
    std::string line = "#";
    for (size_t i = 0; i < fields.size(); ++i)
        line += (i ? "," : "") + std::to_string(fields[i]);
    return line + "$";
}

// container, weight, tare, limit, fill status, manual, weighing, auto, aborted, self check, run,
// menu index, menu step, duration
std::string Frame(long long container, long long weight, long long fill, long long manual, long long automatic,
                  long long selfCheck, long long run, long long menu, long long step) {
    // The inner braces make one list, which selects the overload above. It holds 21 fields; those
    // the callers cannot vary stay fixed, among them tare 100, limit 1000 and duration 12.
    return Frame({container, weight, 100, 1000, fill, manual, 0, automatic, 0, selfCheck, run, menu, step, 12, 0, 0,
                  0, 0, 0, 0, 500});
}

} // namespace

// The one function gives what the rules give when composed by hand, frame after frame, through
// fills, the menu, a self-check notice and calibration step 22 (the automatic Set).
TEST(FramePipeline, AgreesWithTheRulesOneByOne) {
    // The order matters, because status and notice carry over from one frame to the next.
    const std::vector<std::string> lines = {
        Frame(1, 100, 0, 0, 0, 0, 0, 0, 0),    Frame(1, 300, 1, 1, 0, 0, 1, 0, 0),
        Frame(1, 700, 2, 1, 0, 0, 1, 0, 0),    Frame(2, 710, 3, 0, 0, 0, 0, 0, 0),
        Frame(2, 100, 0, 0, 0, 2, 0, 0, 0),    Frame(2, 100, 0, 0, 0, 0, 0, 1, 1),
        Frame(2, 600, 2, 0, 1, 0, 0, 1, 2),    Frame(3, 1100, 4, 0, 0, 0, 0, 1, 2),
        Frame(3, 100, 0, 0, 0, 0, 0, 15, 21),  Frame(3, 100, 0, 0, 0, 0, 0, 15, 22),
        Frame(3, 100, 0, 0, 0, 0, 0, 15, 22),  Frame(3, 100, 0, 0, 0, 0, 0, 15, 23),
        "#1,2,3$",                             Frame(4, 100, 0, 0, 0, 3, 0, 2, 1),
    };
    for (const bool details : {false, true}) {
        DeviceStatus piped, byHand;
        int32_t pipedNotice = 0, handNotice = 0;
        bool pipedHold = true, handHold = true;
        FrameOptions options;
        options.ShowDetails = details;
        int setRequests = 0;
        for (const std::string &line : lines) {
            const FrameResult r = ApplyFrame(line, piped, pipedNotice, pipedHold, options, "t");
            const bool decoded = DecodeFrame(line, byHand);
            // Stops the test on a mismatch, since one status would have taken in a frame the other
            // had not.
            ASSERT_EQ(r.Decoded, decoded) << line;
            if (!decoded)
                continue;
            // Takes the notice left by the previous frame and returns the one to carry on; the
            // keys below are worked out from the new one.
            const MirrorResult screen = MirrorDisplay(byHand, "gr", handNotice, details);
            handNotice = screen.NoticeCode;
            if (screen.RequestSetShort)
                byHand.LastKey = "SetShort";
            const KeyButtonState keys = UpdateKeyButtons(byHand, handNotice);
            const LogRow row = BuildLogRow(byHand, "t", handHold);
            // ApplyFrame clears its own flag once a row is made, so the hand-kept one has to
            // follow.
            handHold = false;

            EXPECT_EQ(r.Screen.Text, screen.Text) << line;
            EXPECT_EQ(r.Screen.Colour, screen.Colour) << line;
            EXPECT_EQ(pipedNotice, handNotice) << line;
            EXPECT_EQ(r.RequestSetShort, screen.RequestSetShort) << line;
            EXPECT_EQ(piped.LastKey, byHand.LastKey) << line;
            EXPECT_EQ(r.Keys.StartStopCaption, keys.StartStopCaption) << line;
            EXPECT_EQ(r.Keys.StartStopEnabled, keys.StartStopEnabled) << line;
            EXPECT_EQ(r.Keys.MenuEnabled, keys.MenuEnabled) << line;
            EXPECT_EQ(r.Keys.SetEnabled, keys.SetEnabled) << line;
            EXPECT_EQ(r.Keys.ResetPanelColour, keys.ResetPanelColour) << line;
            ASSERT_TRUE(r.Row.has_value());
            EXPECT_EQ(*r.Row, row) << line;
            // Two frames in a row are at step 22, so a total of 1 means the second did not ask
            // again.
            setRequests += r.RequestSetShort ? 1 : 0;
        }
        EXPECT_EQ(setRequests, 1) << "step 22 is answered once";
    }
}

TEST(FramePipeline, HoldMarksOneRowAndLoggingOffMakesNone) {
    DeviceStatus status;
    int32_t notice = 0;
    bool hold = true;
    FrameOptions options;
    const std::string line = Frame(1, 100, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(ApplyFrame(line, status, notice, hold, options, "t").Row->back(), "true");
    EXPECT_FALSE(hold);
    EXPECT_EQ(ApplyFrame(line, status, notice, hold, options, "t").Row->back(), "false");
    options.Logging = false;
    // The first row used up the flag, so it is raised again to see whether a frame without a row
    // leaves it alone.
    hold = true;
    EXPECT_FALSE(ApplyFrame(line, status, notice, hold, options, "t").Row.has_value());
    EXPECT_TRUE(hold) << "kept for the next row that is logged";
    const DeviceStatus before = status;
    EXPECT_FALSE(ApplyFrame("#1,2$", status, notice, hold, options, "t").Decoded);
    EXPECT_EQ(status.ContainerNumber, before.ContainerNumber);
}
