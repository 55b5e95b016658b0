/*
 * Checks the path from a line of text to a DeviceStatus: IsFrame looks at the two end marks,
 * SplitItems cuts the line into items, ParseDecimal32 converts the numbers, and DecodeFrame stores
 * them and works out LastKey. A DeviceStatus carries state from one frame to the next: a number
 * that does not convert keeps its old value, and the key is inferred from what differs from the
 * frame before. Tests therefore feed frames in a fixed order into one status, and start a new
 * status where the history must be empty.
 */
#include "core/DeviceStatus.h"

#include <gtest/gtest.h>

using namespace brimora;

namespace {

// A well-formed frame from its 21 field texts.
std::string Frame(const std::vector<std::string> &fields) {
    // The marks are joined to the first and last field with no comma between, so {"7", "450"}
    // gives "#7,450$".
    std::string line = "#";
    for (size_t i = 0; i < fields.size(); ++i)
        line += (i ? "," : "") + fields[i];
    return line + "$";
}

// Fills the positions that LastKey depends on, counted from 0: self check at 9, run state at 10,
// menu index at 11 and menu step at 12. Everything else is "0", so a test sees the effect of these
// four alone.
std::vector<std::string> Fields(int runState, int menuIndex, int menuStep, int selfCheck = 0) {
    std::vector<std::string> f(21, "0");
    f[9] = std::to_string(selfCheck);
    f[10] = std::to_string(runState);
    f[11] = std::to_string(menuIndex);
    f[12] = std::to_string(menuStep);
    return f;
}

} // namespace

TEST(FramingRule, LooksOnlyAtTheEnds) {
    EXPECT_TRUE(IsFrame("#$"));
    // What lies between the marks is not judged here. "#$" passes this check too, yet DecodeFrame
    // refuses it for having too few items.
    EXPECT_TRUE(IsFrame("#anything at all$"));
    EXPECT_FALSE(IsFrame("#"));
    EXPECT_FALSE(IsFrame("$#"));
    EXPECT_FALSE(IsFrame(""));
    EXPECT_FALSE(IsFrame(" #1$"));
}

TEST(SplitItems, Cases) {
    struct Case {
        std::string line;
        std::vector<std::string> items;
    };
    // Commas, blanks and control characters such as tab, NUL and 0x1f all end an item. Blanks next
    // to a comma belong to that one separator, so "a \t, b  " gives two items, while a comma at
    // the end adds an empty one and trailing blanks do not. Inside quotes separators are plain
    // text and a doubled quote stands for one; a missing end quote lets the item run to the end of
    // the line, and text right after a closing quote starts a new item.
    const std::vector<Case> cases = {
        {"", {}},
        {"a,b,c", {"a", "b", "c"}},
        {"a,,c", {"a", "", "c"}},
        {"a,", {"a", ""}},
        {",", {"", ""}},
        {",a", {"", "a"}},
        {"a b", {"a", "b"}},
        {"a \t, b  ", {"a", "b"}},
        {"  a", {"a"}},
        {"# 1,2$", {"#", "1", "2$"}},
        {"\"x,y\",z", {"x,y", "z"}},
        {"\"say \"\"hi\"\"\",z", {"say \"hi\"", "z"}},
        {"\"unclosed, runs on", {"unclosed, runs on"}},
        {"\"ab\"c", {"ab", "c"}},
        {"\"\"", {""}},
        {std::string("a\0b", 3), {"a", "b"}},
        {"a\x1f"
         "b",
         {"a", "b"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SplitItems(c.line), c.items) << "line: " << c.line;
}

// Only the items a frame uses are made; they, and what is decoded from them, do not change.
TEST(SplitItems, StopsAfterTheItemsAFrameUses) {
    // Item i holds i * 10, so a value tells which position it came from: Weight at 1 is 10 and
    // RawLoaded2 at 19 is 190. The tail either closes the line or adds further items.
    auto frame = [](size_t items, const std::string &tail) {
        std::string line = "#7";
        for (size_t i = 1; i < items; ++i)
            line += "," + std::to_string(i * 10);
        return line + tail;
    };
    const std::pair<std::string, bool> lines[] = {
        {frame(21, "$"), true},
        {frame(22, "$"), true},
        {frame(100000, "$"), true},
        {frame(21, ",\"q,\"\"r\"$"), true},
        {frame(20, "$"), false},
        {frame(21, " a b c$"), true},
    };
    for (const auto &[line, decodes] : lines) {
        const std::vector<std::string> all = SplitItems(line);
        const std::vector<std::string> used = SplitItems(line, FrameFieldCount);
        // The limit may cut the list but must not alter it: with 100000 items the result is the
        // first 21 of the full split, with 20 items it is all of them.
        const size_t expected = std::min<size_t>(all.size(), FrameFieldCount);
        EXPECT_EQ(used, std::vector<std::string>(all.begin(), all.begin() + std::ptrdiff_t(expected)))
            << all.size() << " items";
        DeviceStatus status;
        EXPECT_EQ(DecodeFrame(line, status), decodes) << all.size() << " items";
        if (decodes) {
            EXPECT_EQ(status.ContainerNumber, 7);
            EXPECT_EQ(status.Weight, 10);
            EXPECT_EQ(status.RawLoaded2, 190);
        }
    }
}

TEST(ParseDecimal32, Cases) {
    struct Case {
        const char *text;
        bool ok;
        int32_t value;
    };
    // The whole text must be one number with at most one sign. Leading zeros do not count towards
    // the range, so a long run of them before 42 still converts, while 2147483648 is one too many.
    const Case cases[] = {
        {"12", true, 12},
        {"+12", true, 12},
        {"0012", true, 12},
        {"-3", true, -3},
        {"2147483647", true, INT32_MAX},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"12a", false, 0},
        {"", false, 0},
        {"1.5", false, 0},
        {"+", false, 0},
        {"-", false, 0},
        {"0x10", false, 0},
        {" 1", false, 0},
        {"+-1", false, 0},
        {"--1", false, 0},
        {"000000000000000000000000000042", true, 42},
        {"-000000000000000000000002147483648", true, INT32_MIN},
    };
    for (const Case &c : cases) {
        // 777 is in none of the rows, so finding it afterwards shows that a refused text left the
        // caller's value alone. DecodeFrame's rule of keeping old numbers fits this.
        int32_t value = 777;
        EXPECT_EQ(ParseDecimal32(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : 777) << c.text;
    }
}

TEST(DecodeFrame, FullExampleAfterStartUp) {
    DeviceStatus s;
    ASSERT_TRUE(DecodeFrame("#7,450,150,500,2,1,0,0,0,0,1,1,2,12,3,400,0,0,0,0,200$", s));
    EXPECT_EQ(s.ContainerNumber, 7);
    EXPECT_EQ(s.Weight, 450);
    EXPECT_EQ(s.Tare, 150);
    EXPECT_EQ(s.WeightLimit, 500);
    EXPECT_EQ(s.FillStatus, 2);
    EXPECT_TRUE(s.ManualFill);
    EXPECT_FALSE(s.Weighing);
    EXPECT_FALSE(s.AutoFill);
    EXPECT_FALSE(s.AutoFillAborted);
    EXPECT_EQ(s.SelfCheck, 0);
    EXPECT_EQ(s.RunState, 1);
    EXPECT_EQ(s.MenuIndex, 1);
    EXPECT_EQ(s.MenuStep, 2);
    EXPECT_EQ(s.Duration, 12);
    EXPECT_EQ(s.MemoryNumber, 3);
    EXPECT_EQ(s.SavedLimit, 400);
    EXPECT_EQ(s.RawUnloaded1 + s.RawUnloaded2 + s.RawLoaded1 + s.RawLoaded2, 0);
    EXPECT_EQ(s.CalibrationWeight, 200);
    // Run state and menu index both change from 0 to 1 here; the run state is looked at first, so
    // the key is "Start".
    EXPECT_EQ(s.LastKey, "Start");
}

TEST(DecodeFrame, FewerThan21ItemsChangesNothing) {
    DeviceStatus s;
    // Gives the status values other than its defaults, so that a refused frame which reset or
    // partly stored something would be noticed.
    ASSERT_TRUE(DecodeFrame(Frame(Fields(1, 3, 4)), s));
    const DeviceStatus before = s;
    // The first line has both marks but a single item, the second has 20, one short of what is
    // needed.
    for (const std::string line : {"#$", "#1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20$"}) {
        EXPECT_FALSE(DecodeFrame(line, s)) << line;
        EXPECT_EQ(s.RunState, before.RunState);
        EXPECT_EQ(s.MenuIndex, before.MenuIndex);
        EXPECT_EQ(s.LastKey, before.LastKey);
    }
}

TEST(DecodeFrame, NumbersKeepTheirValueFlagsAreAlwaysStored) {
    DeviceStatus s;
    std::vector<std::string> f = Fields(0, 0, 0);
    f[1] = "500";
    f[5] = "1";
    ASSERT_TRUE(DecodeFrame(Frame(f), s));
    ASSERT_EQ(s.Weight, 500);
    ASSERT_TRUE(s.ManualFill);

    // A bad number does not make the frame fail: DecodeFrame still returns true, stores the other
    // fields and leaves Weight at 500.
    for (const char *bad : {"12a", "", "1.5", "+", "0x20", "2147483648"}) {
        f[1] = bad;
        f[5] = "0";
        ASSERT_TRUE(DecodeFrame(Frame(f), s));
        EXPECT_EQ(s.Weight, 500) << bad;
    }
    for (const char *notSet : {"0", "", "01", "true", "2"}) {
        // The flag is set again before each text, so a false afterwards must come from that text.
        // Only an exact "1" sets it: "01" and "2" clear it, and so does an empty field, which
        // would leave a number as it was.
        f[5] = "1";
        ASSERT_TRUE(DecodeFrame(Frame(f), s));
        f[5] = notSet;
        ASSERT_TRUE(DecodeFrame(Frame(f), s));
        EXPECT_FALSE(s.ManualFill) << notSet;
    }
    f[1] = "+12";
    ASSERT_TRUE(DecodeFrame(Frame(f), s));
    EXPECT_EQ(s.Weight, 12);
}

TEST(DecodeFrame, MarksAndShiftedFields) {
    DeviceStatus s;
    // A value other than the default tells a kept number apart from one stored as 0.
    s.ContainerNumber = 99;
    // "#," makes the first field empty: it does not convert.
    ASSERT_TRUE(DecodeFrame("#,450,150,500,2,1,0,0,0,0,1,1,2,12,3,400,0,0,0,0,200$", s));
    EXPECT_EQ(s.ContainerNumber, 99);
    EXPECT_EQ(s.Weight, 450);

    // A blank after "#" makes "#" an item of its own; everything moves one place on and the
    // last item is the old field 19 without its last character.
    DeviceStatus t;
    ASSERT_TRUE(DecodeFrame("# 7,450,150,500,2,1,0,0,0,0,1,1,2,12,3,400,0,0,0,45,200$", t));
    // The first item is "#" alone; without its mark it is empty, so the number keeps its default.
    EXPECT_EQ(t.ContainerNumber, 0);
    EXPECT_EQ(t.Weight, 7);
    EXPECT_EQ(t.Tare, 450);
    // The last character of the 21st item is dropped whatever it is, so "45" turns into 4.
    EXPECT_EQ(t.CalibrationWeight, 4);

    // Items after the 21st are ignored; the 21st still loses its last character.
    DeviceStatus u;
    ASSERT_TRUE(DecodeFrame("#1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21x,22$", u));
    EXPECT_EQ(u.CalibrationWeight, 21);
    EXPECT_EQ(u.RawLoaded2, 20);
}

TEST(DecodeFrame, LastKeyInference) {
    struct Step {
        std::vector<std::string> fields;
        std::string lastKey;
    };
    struct Case {
        const char *name;
        std::vector<Step> steps;
    };
    // A changed run state gives "Start" ahead of anything else, then a changed menu index gives
    // "Menu", then a changed step gives a Set key: "SetLong" on reaching 13, 15, 17, 22 or 27,
    // "SetShort" for the other steps tried. Menu index 2 is special: unless the run state has just
    // changed, it gives "Menu" even where the step alone moved from 0 to 5.
    const std::vector<Case> cases = {
        {"all zero leaves it empty", {{Fields(0, 0, 0), ""}, {Fields(0, 0, 0), ""}}},
        {"run state change wins over menu", {{Fields(1, 2, 0), "Start"}}},
        {"menu and step change together", {{Fields(0, 4, 7), "Menu"}}},
        {"long steps", {{Fields(0, 15, 21), "Menu"}, {Fields(0, 15, 22), "SetLong"}}},
        {"short steps", {{Fields(0, 15, 0), "Menu"}, {Fields(0, 15, 21), "SetShort"}, {Fields(0, 15, 23), "SetShort"}}},
        {"every long step",
         {{Fields(0, 5, 0), "Menu"},
          {Fields(0, 5, 13), "SetLong"},
          {Fields(0, 5, 15), "SetLong"},
          {Fields(0, 5, 17), "SetLong"},
          {Fields(0, 5, 27), "SetLong"},
          {Fields(0, 5, 28), "SetShort"}}},
        {"weight entry forces Menu", {{Fields(0, 2, 0), "Menu"}, {Fields(0, 2, 5), "Menu"}}},
        {"weight entry after Start turns into Menu", {{Fields(1, 2, 0), "Start"}, {Fields(1, 2, 0), "Menu"}}},
        {"self check keeps it",
         {{Fields(0, 3, 0), "Menu"}, {Fields(0, 2, 0, 1), "Menu"}, {Fields(0, 2, 0, 1), "Menu"}}},
        {"unchanged frame keeps it",
         {{Fields(0, 7, 0), "Menu"}, {Fields(0, 7, 8), "SetShort"}, {Fields(0, 7, 8), "SetShort"}}},
    };
    for (const Case &c : cases) {
        // One status lasts for all frames of a case, as each key comes from comparing with the
        // frame before; a new one per case makes the first frame compare with zeros.
        DeviceStatus s;
        int index = 0;
        for (const Step &step : c.steps) {
            ASSERT_TRUE(DecodeFrame(Frame(step.fields), s));
            EXPECT_EQ(s.LastKey, step.lastKey) << c.name << ", frame " << index;
            ++index;
        }
    }
}

TEST(DecodeFrame, UnconvertedFieldSignalsNoChange) {
    DeviceStatus s;
    ASSERT_TRUE(DecodeFrame(Frame(Fields(0, 5, 0)), s));
    ASSERT_EQ(s.LastKey, "Menu");
    std::vector<std::string> f = Fields(0, 5, 0);
    // Neither text converts, so run state stays 0 and menu index stays 5. The comparison uses
    // these kept values, sees no change and leaves the key alone.
    f[10] = "x";
    f[11] = "";
    ASSERT_TRUE(DecodeFrame(Frame(f), s));
    EXPECT_EQ(s.LastKey, "Menu");
    EXPECT_EQ(s.MenuIndex, 5);
}
