/*
 * Drives the simulated machine by key presses and passing simulated time, and checks what the PC
 * would show or record. Frames go through ApplyFrame or DecodeFrame, and the tests compare the
 * screen text, the machine's own fields, or the fills that the tracker finds in the samples. Key
 * and Advance change the machine, so a new frame has to be taken before Pc reflects them. One Pc
 * belongs to one machine, because its status and notice carry over from frame to frame.
 */
#include "sim/Batch.h"
#include "core/DeviceStatus.h"
#include "core/DisplayMirror.h"
#include "core/FillTracker.h"
#include "core/FramePipeline.h"
#include "sim/Machine.h"
#include "tests/support/LogText.h"

#include <set>

#include <gtest/gtest.h>

using namespace brimora;
using brimora::sim::Machine;

namespace {

// What the PC would show after each frame: the machine's frames decoded and mirrored.
struct Pc {
    DeviceStatus Status;
    int32_t Notice = 0;
    std::string Screen;
    bool AutoSet = false;
    // Status and Notice persist between calls, while hold starts false for every frame.
    // ASSERT_TRUE returns from the enclosing function, which therefore has to be void; on a frame
    // that does not decode, Screen and AutoSet keep their earlier values.
    void Take(Machine &m) {
        bool hold = false;
        FrameOptions options;
        options.Logging = false;
        const FrameResult r = ApplyFrame(m.Frame(), Status, Notice, hold, options, "");
        ASSERT_TRUE(r.Decoded);
        Screen = r.Screen.Text;
        AutoSet = r.RequestSetShort;
    }
};

// Calibration is set to one second, so the two-second steps of the key walk outlast it, although
// the display text still says 10s.
Machine NoSelfCheck() {
    Machine::Options o;
    o.SelfCheck = 0;
    o.CalibrationSeconds = 1;
    return Machine(o);
}

} // namespace

TEST(Machine, SelfCheckWaitsForSetAndResumes) {
    struct Case {
        int32_t code;
        std::string notice;
        int32_t menuIndex;
    };
    for (const Case &c : {Case{1, ">Stopped\r\nready to work", 0}, Case{2, ">AUTOFILL Hit\r\nSET to proceed", 1},
                          Case{3, ">Weight\r\nresume weighting", 2}}) {
        Machine::Options o;
        o.SelfCheck = c.code;
        Machine m(o);
        Pc pc;
        pc.Take(m);
        EXPECT_EQ(pc.Screen, ">Self checking\r\nUnload & hit SET");
        // Keys 1 and 2 must leave the check running. Key 3 is Set, after which the menu stands at
        // the code minus one: code 2 gives index 1.
        m.Key('1');
        m.Key('2');
        pc.Take(m);
        EXPECT_EQ(m.SelfCheck, c.code) << "only Set ends it";
        m.Key('3');
        pc.Take(m);
        EXPECT_EQ(pc.Screen, c.notice);
        EXPECT_EQ(m.MenuIndex, c.menuIndex);
    }
}

TEST(Machine, KeysWalkTheScreens) {
    // Each step: a key ('.' for none), seconds to let pass, the display that follows.
    struct Step {
        char key;
        double seconds;
        std::string screen;
    };
    // Each screen depends on the steps before it, so an inserted or moved step can upset the later
    // ones. The container weighs 180 and the flow is 150 per second: one second gives 330/150, and
    // two seconds of automatic fill give 300 net, 480 in total and 30% of the 1000 limit. Ten more
    // seconds would pass the limit, so the net stays at 1000.
    const std::vector<Step> steps = {
        {'1', 0, ">STARTED\r\n180/0tar gr"},
        {'.', 1, ">STARTED\r\n330/150tar gr"},
        {'1', 0, ">Stopped\r\n330/150tar gr"},
        {'2', 0, ">AUTOFILL\r\nCur. limit 1000gr"},
        {'3', 0, ">AUTOFILL [0%]\r\n180 [0] tar / 1000 gr"},
        {'.', 2, ">AUTOFILL [30%]\r\n480 [300] tar / 1000 gr"},
        {'.', 10, ">AUTOFILL [100%]\r\n1180 [1000] tar / 1000 gr Finished"},
        {'2', 0, ">Weight\r\n1180/1000tar gr"},
        {'2', 0, ">Tare / Untare\r\nCur. tare 180gr"},
        {'3', 0, ">Tare / Untare\r\nCur. tare 0gr"},
        {'2', 0, ">Change -1000gr\r\nCur. limit 1000gr"},
        {'3', 0, ">Change -1000gr\r\nCur. limit 0gr"},
        {'2', 0, ">Change -100gr\r\nCur. limit 0gr"},
        {'2', 0, ">Change -10gr\r\nCur. limit 0gr"},
        {'2', 0, ">Change -1gr\r\nCur. limit 0gr"},
        {'2', 0, ">Change +1000gr\r\nCur. limit 0gr"},
        {'3', 0, ">Change +1000gr\r\nCur. limit 1000gr"},
        {'2', 0, ">Change +100gr\r\nCur. limit 1000gr"},
        {'3', 0, ">Change +100gr\r\nCur. limit 1100gr"},
        {'2', 0, ">Change +10gr\r\nCur. limit 1100gr"},
        {'2', 0, ">Change +1gr\r\nCur. limit 1100gr"},
        {'2', 0, ">Save cur. lim.\r\nCur. limit 1100gr"},
        {'3', 0, ">Save cur. lim.\r\nSave 1100gr [0]?"},
        {'4', 0, ">Save cur. lim.\r\nSaved 1100gr [1]"},
        {'2', 0, ">Load saved lim.\r\nLoad 1100gr [1]?"},
        {'3', 0, ">Load saved lim.\r\nLoad 1100gr [1]?"},
        {'4', 0, ">Load saved lim.\r\nLoaded 1100gr [1]"},
        {'2', 0, ">RESET memory\r\nCur. limit 1100gr"},
        {'3', 0, ">Reset memory\r\nHold SET confirm"},
        {'4', 0, ">Reset memory\r\nDone !"},
        {'2', 0, ">Calibrate scale\r\n"},
        {'4', 0, "Not allowed\r\n"},
        {'3', 0, "Step1/4 Unload\r\nscale now (10s)"},
        {'.', 2, "Step1/4 RAW DATA\r\n"},
        {'3', 0, "Step2/4 Set\r\nweight 500gr ?"},
        {'3', 0, "Step2/4 Set\r\nweight 600gr ?"},
        {'4', 0, "Step2/4 Selected\r\nweight at 600gr"},
        {'.', 0, "Step3/4 Place\r\n600gr now(10s)"}, // after the PC's automatic Set
        {'.', 2, "Step3/4 RAW DATA\r\n"},
        {'3', 0, "Step4/4 Hold Set\r\nto save"},
        {'4', 0, "Step4/4 Finished\r\nCalibration DONE"},
        {'2', 0, ">Stopped\r\n"},
        {'3', 0, ">Stopped\r\nNot allowed"},
    };
    Machine m = NoSelfCheck();
    Pc pc;
    pc.Take(m);
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step &s = steps[i];
        if (s.key != '.')
            m.Key(s.key);
        m.Advance(s.seconds);
        pc.Take(m);
        if (s.screen.back() == '\n') // raw data lines are random: compare the first line only
            EXPECT_EQ(pc.Screen.substr(0, s.screen.size()), s.screen) << "step " << i;
        else
            EXPECT_EQ(pc.Screen, s.screen) << "step " << i;
        // Set is pressed after this step's comparison, so its effect shows in the next step: once
        // 600gr is selected, the following step has no key and no time, yet expects Step3/4.
        if (pc.AutoSet)
            m.Key('3'); // what the PC sends by itself
    }
}

TEST(Machine, AutomaticFillCanBeAborted) {
    Machine m = NoSelfCheck();
    Pc pc;
    m.Key('2');
    m.Key('3');
    m.Advance(1);
    pc.Take(m);
    EXPECT_TRUE(m.AutoFill);
    EXPECT_EQ(m.FillStatus, 2);
    EXPECT_GT(m.Duration, 0);
    m.Key('1');
    pc.Take(m);
    EXPECT_EQ(pc.Screen.substr(0, 10), ">STARTED\r\n");
    // No key and no time lie between these two frames: the first one after the abort key still
    // reads as started, and the second brings the abort text. The flags are checked after both.
    pc.Take(m);
    EXPECT_EQ(pc.Screen.substr(0, 10), ">Aborted\r\n");
    EXPECT_FALSE(m.AutoFill);
    EXPECT_TRUE(m.AutoFillAborted);
}

TEST(Machine, FramesAreWellFormed) {
    Machine m;
    const std::string frame = m.Frame();
    EXPECT_TRUE(IsFrame(frame));
    EXPECT_EQ(SplitItems(frame).size(), 21u);
    // With default options a new machine is still in its self check, so a key other than Set gets
    // this reply.
    EXPECT_EQ(m.Key('x'), "ignored: self check waits for Set");
}

// Overshoot lands after the valve closes, differs from fill to fill, repeats with the seed, and the
// fill rules find every fill with its settled weight.
TEST(Machine, AutomaticFillsOvershootAndAreAllFound) {
    auto run = [](uint32_t seed) {
        Machine::Options o;
        o.SelfCheck = 0;
        o.OvershootMean = 12;
        o.OvershootSpread = 4;
        o.TakeOffSeconds = 2;
        o.Seed = seed;
        Machine m(o);
        DeviceStatus status;
        std::vector<FillSample> samples;
        const int made = brimora::sim::RunAutomaticFills(m, 25, 0.05, [&](const std::string &frame, double seconds) {
            // A failed assertion leaves just this callback: the frame gives no sample and the fill
            // run goes on.
            ASSERT_TRUE(DecodeFrame(frame, status));
            samples.push_back(SampleOf(status, seconds, std::to_string(seconds)));
        });
        EXPECT_EQ(made, 25);
        return TrackFills(samples);
    };
    const std::vector<FillRecord> fills = run(5);
    ASSERT_EQ(fills.size(), 25u);
    std::set<int64_t> finals;
    for (const FillRecord &f : fills) {
        EXPECT_TRUE(f.Automatic);
        EXPECT_FALSE(f.Aborted);
        EXPECT_EQ(f.NetAtStop, f.Target) << "the valve closes at the limit";
        EXPECT_GE(f.FinalNet, f.Target);
        // The bound lies seven spreads above the mean overshoot, (40 - 12) / 4 = 7, so it has to
        // be reconsidered when either option changes.
        EXPECT_LE(f.FinalNet, f.Target + 40);
        finals.insert(f.FinalNet);
    }
    // At least six different weights are needed among the 25 fills.
    EXPECT_GT(finals.size(), 5u) << "the overshoot spreads";
    const std::vector<FillRecord> again = run(5);
    ASSERT_EQ(again.size(), fills.size());
    for (size_t i = 0; i < fills.size(); ++i)
        EXPECT_EQ(again[i].FinalNet, fills[i].FinalNet) << "the same seed, the same batch";
}
