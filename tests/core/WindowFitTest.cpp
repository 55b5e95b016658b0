/*
 * Runs WidenToFit over a table of window, needed width, frame and screen, and compares the left
 * edge and width it returns.
 */
#include "core/WindowFit.h"

#include <gtest/gtest.h>

using namespace brimora;

TEST(WindowFit, TheWindowWidensWithinTheScreen) {
    const Extent wide{0, 1920}, laptop{0, 1366}, second{1920, 1280};
    struct Case {
        const char *Name;
        Extent Window;
        int Needed, Frame;
        Extent Screen;
        Extent Expected;
    };
    // In the third case 700 + 1400 + 10 passes 1920, so the left edge becomes 1920 - 1400 - 10 =
    // 510. In the fourth even the whole screen is too narrow, which leaves 1366 - 10 = 1356 from
    // its left edge at 0.
    const Case cases[] = {
        {"room enough: as wide as needed, in place", {100, 800}, 1400, 0, wide, {100, 1400}},
        {"already as wide", {100, 1500}, 1400, 0, wide, {100, 1500}},
        {"right edge would leave the screen: moved left", {700, 800}, 1400, 10, wide, {510, 1400}},
        {"screen too small: as wide as the screen, frame included", {300, 800}, 1400, 10, laptop, {0, 1356}},
        {"on a second screen narrower than needed", {2000, 800}, 1400, 0, second, {1920, 1280}},
        {"a screen narrower than the window: never narrower", {0, 800}, 1400, 0, {0, 640}, {0, 800}},
    };
    for (const Case &c : cases) {
        const Extent got = WidenToFit(c.Window, c.Needed, c.Frame, c.Screen);
        EXPECT_EQ(got.Left, c.Expected.Left) << c.Name;
        EXPECT_EQ(got.Width, c.Expected.Width) << c.Name;
    }
}
