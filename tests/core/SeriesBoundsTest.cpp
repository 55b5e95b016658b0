/*
 * Checks a running minimum and maximum over a series that grows at the back and shrinks at the
 * front, first with hand-written steps, then against a plain scan of a sliding window. Both tests
 * keep their own deque beside SeriesBounds, since RemoveFront is given the x of the oldest point.
 * The last test empties the series and starts it again.
 */
#include "SeriesBounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace brimora;

namespace {

// One step of a series: append a value at the end ('+'), or drop the oldest point ('-').
struct Step {
    char Op;
    // Not read for '-', where the table writes 0.
    double Y;
};

struct BoundsCase {
    std::string Name;
    std::vector<Step> Steps;
    double Min;
    double Max;
};

} // namespace

TEST(SeriesBoundsTest, FollowsAppendsAndTrims) {
    const std::vector<BoundsCase> cases = {
        {"one point", {{'+', 5}}, 5, 5},
        {"rising", {{'+', 1}, {'+', 2}, {'+', 3}}, 1, 3},
        {"falling", {{'+', 3}, {'+', 2}, {'+', 1}}, 1, 3},
        {"negative values", {{'+', -40}, {'+', -7}, {'+', -12}}, -40, -7},
        {"the lowest trimmed", {{'+', 1}, {'+', 5}, {'+', 3}, {'-', 0}}, 3, 5},
        {"the highest trimmed", {{'+', 9}, {'+', 2}, {'+', 4}, {'-', 0}}, 2, 4},
        {"equal values, one trimmed", {{'+', 4}, {'+', 4}, {'-', 0}}, 4, 4},
        {"peak in the middle survives a trim", {{'+', 1}, {'+', 8}, {'+', 2}, {'-', 0}}, 2, 8},
        {"all but the last trimmed", {{'+', 7}, {'+', -3}, {'+', 0}, {'-', 0}, {'-', 0}}, 0, 0},
    };
    for (const BoundsCase &c : cases) {
        SeriesBounds bounds;
        std::deque<double> xs;
        double x = 0;
        for (const Step &s : c.Steps) {
            if (s.Op == '+') {
                // x rises by one per append, so points stay distinct when y repeats: the equal
                // values case adds (1, 4) and (2, 4), and dropping x = 1 must leave 4 as both
                // extremes.
                bounds.Append(++x, s.Y);
                xs.push_back(x);
            } else {
                bounds.RemoveFront(xs.front());
                xs.pop_front();
            }
        }
        ASSERT_FALSE(bounds.Empty()) << c.Name;
        EXPECT_EQ(bounds.Min(), c.Min) << c.Name;
        EXPECT_EQ(bounds.Max(), c.Max) << c.Name;
    }
}

TEST(SeriesBoundsTest, AgreesWithAFullScanOfASlidingWindow) {
    std::mt19937 random(7);
    // 101 possible values for 2000 points, so equal values are certain to recur.
    std::uniform_int_distribution<int> value(-50, 50);
    for (size_t capacity : {1u, 2u, 5u, 37u}) {
        SeriesBounds bounds;
        std::deque<std::pair<double, double>> series;
        for (int i = 1; i <= 2000; ++i) {
            const double y = value(random);
            bounds.Append(i, y);
            series.emplace_back(i, y);
            // Trimmed after the append, so the window is never empty: with capacity 1, point 2
            // goes in before point 1 goes out.
            if (series.size() > capacity) {
                bounds.RemoveFront(series.front().first);
                series.pop_front();
            }
            const auto [low, high] = std::minmax_element(series.begin(), series.end(),
                                                         [](const auto &a, const auto &b) { return a.second < b.second; });
            ASSERT_EQ(bounds.Min(), low->second) << "capacity " << capacity << " point " << i;
            ASSERT_EQ(bounds.Max(), high->second) << "capacity " << capacity << " point " << i;
        }
    }
}

TEST(SeriesBoundsTest, ClearEmptiesIt) {
    SeriesBounds bounds;
    bounds.Append(1, 3);
    bounds.Clear();
    EXPECT_TRUE(bounds.Empty());
    // Below the 3 from before Clear, which would show as the maximum if it were kept.
    bounds.Append(2, -1);
    EXPECT_EQ(bounds.Min(), -1);
    EXPECT_EQ(bounds.Max(), -1);
}
