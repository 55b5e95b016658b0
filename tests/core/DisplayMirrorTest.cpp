/*
 * Checks the text and colour that MirrorDisplay derives from a DeviceStatus, table by table.
 * LastKey picks the table; run state, menu index, menu step and the fill flags pick the row. Most
 * tests list statuses made by Sample, some altered through With, and hand them to Check, which
 * compares both lines and the colour. The notice code is the one thing carried between calls: the
 * caller passes in the last one and gets back the next, so the notice test covers pairs of old
 * code and new self check.
 */
#include "core/DisplayMirror.h"

#include <gtest/gtest.h>

using namespace brimora;

namespace {

// The numbers differ from each other, so a line that shows the wrong field fails. Tared weight is
// 1200 - 200 = 1000, which is 66.67 % of the limit 1500 and is shown as 67%. Run state is left at
// its default, which the "Start" table shows as stopped.
DeviceStatus Sample(const std::string &lastKey, int32_t menuIndex, int32_t menuStep) {
    DeviceStatus s;
    s.LastKey = lastKey;
    s.MenuIndex = menuIndex;
    s.MenuStep = menuStep;
    s.Weight = 1200;
    s.Tare = 200;
    s.WeightLimit = 1500;
    s.SavedLimit = 900;
    s.MemoryNumber = 3;
    s.RawUnloaded1 = 11;
    s.RawUnloaded2 = 12;
    s.RawLoaded1 = 21;
    s.RawLoaded2 = 22;
    s.CalibrationWeight = 500;
    s.ContainerNumber = 7;
    s.Duration = 42;
    return s;
}

// Unchanged as the expected colour means that the row asks for no new colour, not that the panel
// has a default one.
struct Case {
    DeviceStatus s;
    std::string line1, line2;
    PanelColour colour;
};

// Runs with no earlier notice, no detail lines and "gr" as unit, and expects neither a notice nor
// a request for a short Set. A row that does ask for one cannot go through here and needs its own
// checks, as step 22 of the "SetLong" table does.
void Check(const std::vector<Case> &cases) {
    for (const Case &c : cases) {
        const MirrorResult r = MirrorDisplay(c.s, "gr", 0, false);
        EXPECT_EQ(r.Text, c.line1 + "\r\n" + c.line2)
            << c.s.LastKey << " index " << c.s.MenuIndex << " step " << c.s.MenuStep;
        EXPECT_EQ(r.Colour, c.colour) << c.s.LastKey << " index " << c.s.MenuIndex << " step " << c.s.MenuStep;
        EXPECT_EQ(r.NoticeCode, 0);
        EXPECT_FALSE(r.RequestSetShort);
    }
}

// Works on its own copy, so the sample passed in stays as it was. The change is a plain function
// pointer, so the lambdas given to it cannot capture anything.
DeviceStatus With(DeviceStatus s, void (*change)(DeviceStatus &)) {
    change(s);
    return s;
}

constexpr PanelColour Unchanged = PanelColour::Unchanged;
constexpr PanelColour Red = PanelColour::Red;
constexpr PanelColour Default = PanelColour::Default;

} // namespace

TEST(MirrorDisplay, TableAStart) {
    const std::string weight = "1200/1000tar gr";
    // The abort flag wins over the stopped run state: both hold in the second row, and it reads
    // ">Aborted". A run state without a row of its own, such as 2, empties the first line but
    // still shows the weight.
    Check({
        {With(Sample("Start", 0, 0), [](DeviceStatus &s) { s.RunState = 0; }), ">Stopped", weight, Default},
        {With(Sample("Start", 0, 0), [](DeviceStatus &s) { s.AutoFillAborted = true; }), ">Aborted", weight, Default},
        {With(Sample("Start", 0, 0), [](DeviceStatus &s) { s.RunState = 1; }), ">STARTED", weight, Red},
        {With(Sample("Start", 0, 0), [](DeviceStatus &s) { s.RunState = 2; }), "", weight, Unchanged},
    });
}

TEST(MirrorDisplay, TableBMenu) {
    const std::string limit = "Cur. limit 1500gr";
    const char *changes[] = {"-1000", "-100", "-10", "-1", "+1000", "+100", "+10", "+1"};
    // The menu step plays no part in this table; 9 is just a filler. An index outside 0 to 15
    // gives two empty lines, not an error.
    std::vector<Case> cases = {
        {Sample("Menu", 0, 9), ">Stopped", "", Unchanged},
        {Sample("Menu", 1, 9), ">AUTOFILL", limit, Unchanged},
        {Sample("Menu", 2, 9), ">Weight", "1200/1000tar gr", Unchanged},
        {Sample("Menu", 3, 9), ">Tare / Untare", "Cur. tare 200gr", Unchanged},
        {Sample("Menu", 12, 9), ">Save cur. lim.", limit, Unchanged},
        {Sample("Menu", 13, 9), ">Load saved lim.", "Load 900gr [3]?", Unchanged},
        {Sample("Menu", 14, 9), ">RESET memory", limit, Unchanged},
        {Sample("Menu", 15, 9), ">Calibrate scale", "", Unchanged},
        {Sample("Menu", 16, 9), "", "", Unchanged},
        {Sample("Menu", -1, 9), "", "", Unchanged},
    };
    // Indexes 4 to 11 follow the order of the list: 4 is -1000, 8 is +1000 and 11 is +1.
    for (int i = 4; i <= 11; ++i)
        cases.push_back({Sample("Menu", i, 0), std::string(">Change ") + changes[i - 4] + "gr", limit, Unchanged});
    Check(cases);
}

TEST(MirrorDisplay, TableCSetShort) {
    const std::string limit = "Cur. limit 1500gr";
    // Here index and step must fit together: index 3 has text at step 4 and none at step 5. Step
    // 28 reads "Not allowed" whatever the index. The fill line at index 1 also appears at other
    // steps while AutoFill is set or the fill status is 4, and a weight limit of 0 shows "---"
    // because there is nothing to divide by.
    std::vector<Case> cases = {
        {Sample("SetShort", 0, 1), ">Stopped", "Not allowed", Unchanged},
        {Sample("SetShort", 0, 2), "", "", Unchanged},
        {Sample("SetShort", 1, 2), ">AUTOFILL [67%]", "1200 [1000] tar / 1500 gr", Red},
        {Sample("SetShort", 1, 3), "", "", Unchanged},
        {Sample("SetShort", 2, 3), "", "", Unchanged},
        {Sample("SetShort", 3, 4), ">Tare / Untare", "Cur. tare 200gr", Unchanged},
        {Sample("SetShort", 3, 5), "", "", Unchanged},
        {Sample("SetShort", 4, 6), "", "", Unchanged},
        {Sample("SetShort", 12, 14), ">Save cur. lim.", "Save 1500gr [3]?", Unchanged},
        {Sample("SetShort", 13, 16), ">Load saved lim.", "Load 900gr [3]?", Unchanged},
        {Sample("SetShort", 14, 18), ">Reset memory", "Hold SET confirm", Unchanged},
        {Sample("SetShort", 15, 19), "Step1/4 Unload", "scale now (10s)", Red},
        {Sample("SetShort", 15, 20), "Step1/4 RAW DATA", "11/12", Default},
        {Sample("SetShort", 15, 21), "Step2/4 Set", "weight 500gr ?", Default},
        {Sample("SetShort", 15, 22), "", "", Unchanged},
        {Sample("SetShort", 15, 23), "Step2/4 Set", "weight 500gr ?", Default},
        {Sample("SetShort", 15, 24), "Step3/4 Place", "500gr now(10s)", Red},
        {Sample("SetShort", 15, 25), "Step3/4 RAW DATA", "21/22", Default},
        {Sample("SetShort", 15, 26), "Step4/4 Hold Set", "to save", Default},
        {Sample("SetShort", 15, 28), "Not allowed", "", Unchanged},
        {Sample("SetShort", 3, 28), "Not allowed", "", Unchanged},
        {With(Sample("SetShort", 1, 9), [](DeviceStatus &s) { s.AutoFill = true; }), ">AUTOFILL [67%]",
         "1200 [1000] tar / 1500 gr", Red},
        {With(Sample("SetShort", 1, 9), [](DeviceStatus &s) { s.FillStatus = 4; }), ">AUTOFILL [67%]",
         "1200 [1000] tar / 1500 gr Finished", Default},
        {With(Sample("SetShort", 1, 2), [](DeviceStatus &s) { s.WeightLimit = 0; }), ">AUTOFILL [---%]",
         "1200 [1000] tar / 0 gr", Red},
        // A row's colour survives the "not allowed" step.
        {With(Sample("SetShort", 1, 28), [](DeviceStatus &s) { s.AutoFill = true; }), "Not allowed", "", Red},
    };
    const char *changes[] = {"-1000", "-100", "-10", "-1", "+1000", "+100", "+10", "+1"};
    // The step belonging to each change is its index plus one: 4 goes with 5, 11 with 12.
    for (int i = 4; i <= 11; ++i)
        cases.push_back(
            {Sample("SetShort", i, i + 1), std::string(">Change ") + changes[i - 4] + "gr", limit, Unchanged});
    Check(cases);
}

TEST(MirrorDisplay, TableDSetLong) {
    // "Loaded" shows the current limit, 1500, while the question before it in the other tables
    // shows the saved one, 900: once loaded, the saved limit has become the current one.
    Check({
        {Sample("SetLong", 12, 13), ">Save cur. lim.", "Saved 1500gr [3]", Unchanged},
        {Sample("SetLong", 13, 15), ">Load saved lim.", "Loaded 1500gr [3]", Unchanged},
        {Sample("SetLong", 14, 17), ">Reset memory", "Done !", Unchanged},
        {Sample("SetLong", 15, 27), "Step4/4 Finished", "Calibration DONE", Unchanged},
        {Sample("SetLong", 15, 13), "", "", Unchanged},
        {Sample("SetLong", 12, 15), "", "", Unchanged},
    });
    // This row asks the caller for a short Set, which Check rules out, so it is tested by hand;
    // "dg" also shows that the unit comes from the argument.
    const MirrorResult r = MirrorDisplay(Sample("SetLong", 15, 22), "dg", 0, false);
    EXPECT_EQ(r.Text, "Step2/4 Selected\r\nweight at 500dg");
    EXPECT_TRUE(r.RequestSetShort);
    EXPECT_EQ(r.Colour, Unchanged);
}

TEST(MirrorDisplay, UnknownKeyIsNotAllowed) {
    Check({{Sample("", 3, 4), "", "Not allowed", Unchanged}, {Sample("Other", 3, 4), "", "Not allowed", Unchanged}});
}

TEST(MirrorDisplay, Percentage) {
    // Halves go to the even neighbour: 15 of 120 is 12.5 and gives 12, 27 of 200 is 13.5 and gives
    // 14. Results below 0 and above 100 are not clamped. The last row is the largest difference of
    // two 32-bit fields; times 100 it needs 64 bits.
    const std::tuple<int64_t, int32_t, int64_t> cases[] = {
        {750, 1500, 50},
        {15, 120, 12},
        {27, 200, 14},
        {2, 3, 67},
        {-50, 100, -50},
        {300, 100, 300},
        {4294967295LL, 1, 429496729500LL},
    };
    for (const auto &[tared, limit, percent] : cases)
        EXPECT_EQ(FillPercentage(tared, limit), percent) << tared << "/" << limit;
}

TEST(MirrorDisplay, TableENotices) {
    struct Case {
        int32_t selfCheck, noticeIn;
        std::string text;
        int32_t noticeOut;
    };
    // A self check other than 0 replaces the text and becomes the new code, whatever the old one
    // was. Once it is back to 0, an old code of 1, 2 or 3 shows its closing text for one call and
    // returns 0. Code 7 has no closing text, so the normal display returns and the code stays 7.
    const Case cases[] = {
        {1, 0, ">Self checking\r\nUnload & hit SET", 1}, {3, 2, ">Self checking\r\nUnload & hit SET", 3},
        {7, 0, ">Self checking\r\nUnload & hit SET", 7}, {0, 1, ">Stopped\r\nready to work", 0},
        {0, 2, ">AUTOFILL Hit\r\nSET to proceed", 0},    {0, 3, ">Weight\r\nresume weighting", 0},
        {0, 7, ">Stopped\r\n1200/1000tar gr", 7},        {0, 0, ">Stopped\r\n1200/1000tar gr", 0},
    };
    for (const Case &c : cases) {
        DeviceStatus s = Sample("Start", 0, 0);
        s.SelfCheck = c.selfCheck;
        const MirrorResult r = MirrorDisplay(s, "gr", c.noticeIn, false);
        EXPECT_EQ(r.Text, c.text) << c.selfCheck << "/" << c.noticeIn;
        EXPECT_EQ(r.NoticeCode, c.noticeOut) << c.selfCheck << "/" << c.noticeIn;
        EXPECT_EQ(r.Colour, Default) << "table A's colour stays under a notice";
    }
}

TEST(MirrorDisplay, DetailLines) {
    DeviceStatus s = Sample("Menu", 15, 0);
    // The two ends of the 32-bit range must be printed in full. Menu index 15 has an empty second
    // line, which is kept, so two line ends stand before the details.
    s.ContainerNumber = INT64_C(-2147483648);
    s.Duration = 2147483647;
    EXPECT_EQ(MirrorDisplay(s, "gr", 0, true).Text,
              ">Calibrate scale\r\n\r\n#Container : -2147483648\r\nDuration : 2147483647");
}
