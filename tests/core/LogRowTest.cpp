/*
 * Pins the exact text that goes into a log row: column captions, time stamps, cell values and the
 * wording for action and fill status. A DeviceStatus and a ready-made time text go into
 * BuildLogRow, which returns the cells in caption order. Times are checked separately, from
 * calendar fields to text and from milliseconds to calendar fields.
 */
#include "core/LogRow.h"

#include <gtest/gtest.h>

using namespace brimora;

TEST(LogRow, CaptionsInOrder) {
    const auto &c = LogColumnCaptions();
    const std::vector<std::string> expected = {
        "TIME",         "CONTAINER NUMBER", "WEIGHT",      "WEIGHT TARED", "TARE",
        "WEIGHT LIMIT", "ACTION",           "FILL STATUS", "DURATION",     "HOLD"};
    EXPECT_EQ(std::vector<std::string>(c.begin(), c.end()), expected);
}

TEST(LogRow, TimeTexts) {
    // Milliseconds are padded to three digits, so 45 reads "045" and cannot be mistaken for 450.
    EXPECT_EQ(FormatLogTime({2015, 8, 16, 14, 3, 27, 45}), "2015/08/16 14:03:27.045");
    EXPECT_EQ(FormatLogTime({2015, 8, 16, 9, 0, 1, 5}), "2015/08/16 09:00:01.005");
    EXPECT_EQ(FormatLogTime({2015, 8, 16, 9, 0, 1, 5}, ".", "-"), "2015.08.16 09-00-01.005");
    EXPECT_EQ(FormatLogTime({0, 1, 1, 0, 0, 0, 0}), "0000/01/01 00:00:00.000");
    // Years are padded to at least four digits but not cut to four; empty separators leave the
    // space and the point before the milliseconds.
    EXPECT_EQ(FormatLogTime({10000, 12, 31, 23, 59, 59, 999}, "", ""), "100001231 235959.999");
    // The file stamp drops milliseconds without rounding: 27.999 seconds stays 27.
    EXPECT_EQ(FormatFileStamp({2015, 8, 16, 14, 3, 27, 999}), "2015-08-16-14-03-27");
}

TEST(LogRow, CellsAndTexts) {
    DeviceStatus s;
    s.ContainerNumber = 12;
    s.Weight = 1500;
    s.Tare = 200;
    s.WeightLimit = 1500;
    s.FillStatus = 2;
    s.ManualFill = true;
    s.Duration = 35;
    const LogRow row = BuildLogRow(s, "2015/08/16 14:03:27.045", false);
    EXPECT_EQ(row, (LogRow{"2015/08/16 14:03:27.045", "12", "1500", "1300", "200", "1500", "Manual fill", "Filling",
                           "35", "false"}));
    EXPECT_EQ(BuildLogRow(s, "t", true)[9], "true");

    s.Weight = 100;
    s.Tare = 250;
    // The tared weight may go negative: 100 - 250 = -150.
    EXPECT_EQ(BuildLogRow(s, "t", false)[3], "-150");
    s.Weight = INT32_MAX;
    s.Tare = INT32_MIN;
    // 2147483647 - (-2147483648) = 4294967295 does not fit in 32 bits, so the subtraction has to
    // be done in a wider type.
    EXPECT_EQ(BuildLogRow(s, "t", false)[3], "4294967295");
    EXPECT_EQ(BuildLogRow(s, "t", false)[4], "-2147483648");
}

TEST(LogRow, ActionPrecedence) {
    struct Case {
        bool weighing, aborted, autoFill, manual;
        const char *text;
    };
    // Each row clears the leading flag of the row before, so the next one in precedence shows
    // through.
    const Case cases[] = {
        {true, true, true, true, "Weighing"},    {false, true, true, true, "Auto fill aborted"},
        {false, false, true, true, "Auto fill"}, {false, false, false, true, "Manual fill"},
        {false, false, false, false, "Idle"},
    };
    for (const Case &c : cases) {
        DeviceStatus s;
        s.Weighing = c.weighing;
        s.AutoFillAborted = c.aborted;
        s.AutoFill = c.autoFill;
        s.ManualFill = c.manual;
        EXPECT_EQ(ActionText(s), c.text);
    }
}

TEST(LogRow, FillStatusTexts) {
    // Values on either side of the known range 0 to 4 give "N/A".
    const std::pair<int32_t, const char *> cases[] = {
        {0, "Stopped"},        {1, "Started"}, {2, "Filling"}, {3, "Stopped [manual]"},
        {4, "Stopped [auto]"}, {5, "N/A"},     {-1, "N/A"}};
    for (const auto &[value, text] : cases)
        EXPECT_EQ(FillStatusText(value), text) << value;
}

// Milliseconds of local time to the calendar, as the log's times are made without asking the
// time zone for every frame.
TEST(LogRow, CalendarFromMilliseconds) {
    // The cases sit on calendar edges: the last millisecond of a leap day, two adjacent
    // milliseconds across a new year, and 2100, which is no leap year. For -1 the division into
    // days must round down, giving the last millisecond of 1969.
    const std::pair<int64_t, const char *> cases[] = {
        {0, "1970/01/01 00:00:00.000"},
        {951782400000 + 86399999, "2000/02/29 23:59:59.999"},
        {1798761599999, "2026/12/31 23:59:59.999"},
        {1798761600000, "2027/01/01 00:00:00.000"},
        {1439733807045, "2015/08/16 14:03:27.045"},
        {-1, "1969/12/31 23:59:59.999"},
        {4107542400000, "2100/03/01 00:00:00.000"},
    };
    for (const auto &[ms, text] : cases)
        EXPECT_EQ(FormatLogTime(LocalTimeFromMs(ms)), text) << ms;
}
