/*
 * Checks two pure mappings behind the key buttons: a tick count to a key character, and a device
 * status plus notice number to the button state. The second runs from a table, and each row's name
 * is printed when one of its checks fails.
 */
#include "core/KeyButtons.h"

#include <gtest/gtest.h>

using namespace brimora;

TEST(SetKey, TicksDecideShortOrLong) {
    EXPECT_EQ(SetKeyForTicks(0), '3');
    EXPECT_EQ(SetKeyForTicks(1), '3');
    EXPECT_EQ(SetKeyForTicks(2), '3');
    EXPECT_EQ(SetKeyForTicks(3), '4');
    EXPECT_EQ(SetKeyForTicks(10), '4');
}

TEST(UpdateKeyButtons, Table) {
    using O = std::optional<bool>;
    using C = std::optional<std::string>;
    // An empty optional expects UpdateKeyButtons to give no value for that field, which differs
    // from false or an empty caption.
    struct Case {
        const char *name;
        DeviceStatus s;
        int32_t notice;
        C caption;
        O startStop, menu, set;
        bool resetColour;
    };
    auto status = [](bool manual, int fill, bool autoFill, bool weighing, bool aborted) {
        DeviceStatus s;
        s.ManualFill = manual;
        s.FillStatus = fill;
        s.AutoFill = autoFill;
        s.Weighing = weighing;
        s.AutoFillAborted = aborted;
        return s;
    };
    // Overlapping flags fix the precedence: manual fill beats auto fill, then weighing, then a
    // nonzero notice, then aborted. The "notice" row has aborted set too, yet expects no colour
    // reset; with notice 0 the same status expects one.
    const Case cases[] = {
        {"manual started", status(true, 1, true, true, true), 5, "Stop", true, false, false, false},
        {"manual other", status(true, 2, true, true, false), 0, {}, {}, {}, {}, false},
        {"auto fill", status(false, 2, true, true, true), 5, "Abort", true, false, true, false},
        {"weighing", status(false, 0, false, true, true), 5, {}, true, true, false, false},
        {"notice", status(false, 0, false, false, true), 2, {}, false, false, true, false},
        {"aborted", status(false, 0, false, false, true), 0, "Start", true, true, true, true},
        {"none", status(false, 0, false, false, false), 0, "Start", true, true, true, false},
    };
    for (const Case &c : cases) {
        const KeyButtonState k = UpdateKeyButtons(c.s, c.notice);
        EXPECT_EQ(k.StartStopCaption, c.caption) << c.name;
        EXPECT_EQ(k.StartStopEnabled, c.startStop) << c.name;
        EXPECT_EQ(k.MenuEnabled, c.menu) << c.name;
        EXPECT_EQ(k.SetEnabled, c.set) << c.name;
        EXPECT_EQ(k.ResetPanelColour, c.resetColour) << c.name;
    }
}
