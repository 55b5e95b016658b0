/*
 * Checks the pyramid's answers against plain scans of the same data. The first test keeps a deque
 * beside the pyramid, puts both through the same appends and trims, and compares random ranges
 * after each step. The second reduces a random walk to 100 columns and compares the low and high
 * of each column with those of the full line. Comparisons are exact, since a range's extreme is
 * one of the stored values and not a computed one.
 */
#include "core/SeriesPyramid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>

using namespace brimora;

// Extremes of any range agree with a scan, through appends, trims of any size and a Clear.
TEST(SeriesPyramid, RangesAgreeWithAFullScan) {
    std::mt19937 random(3);
    std::uniform_int_distribution<int> value(-1000, 1000);
    SeriesPyramid pyramid;
    std::deque<double> plain;
    auto check = [&](const char *when) {
        // A failed ASSERT here leaves only the lambda, so the steps after it still run; the text
        // in `when` goes into the failure message.
        ASSERT_EQ(pyramid.Size(), plain.size()) << when;
        if (plain.empty())
            return;
        // Both bounds are inclusive, so an empty deque must have returned by now: size() - 1 would
        // wrap around.
        std::uniform_int_distribution<size_t> index(0, plain.size() - 1);
        for (int k = 0; k < 200; ++k) {
            size_t a = index(random), b = index(random);
            if (a > b)
                std::swap(a, b);
            // Range takes both ends inclusive while the algorithm stops before its end iterator,
            // hence the + 1.
            const auto [low, high] = std::minmax_element(plain.begin() + std::ptrdiff_t(a), plain.begin() + std::ptrdiff_t(b) + 1);
            const auto range = pyramid.Range(a, b);
            ASSERT_EQ(range.first, *low) << when << " " << a << ".." << b;
            ASSERT_EQ(range.second, *high) << when << " " << a << ".." << b;
        }
        ASSERT_EQ(pyramid.Range(0, plain.size() - 1).first, *std::min_element(plain.begin(), plain.end())) << when;
    };
    const std::pair<int, int> steps[] = {{100, 0}, {5000, 37}, {20000, 4096}, {3, 9000}, {70000, 64}, {10, 1}, {0, 63}};
    for (const auto &[add, trim] : steps) {
        for (int i = 0; i < add; ++i) {
            const double y = value(random);
            pyramid.Append(y);
            plain.push_back(y);
        }
        pyramid.TrimFront(size_t(trim));
        // Trimming past the end is undefined for the deque, so the count is capped here, while the
        // pyramid gets it uncapped.
        plain.erase(plain.begin(), plain.begin() + std::min<std::ptrdiff_t>(trim, std::ptrdiff_t(plain.size())));
        check("after a step");
    }
    const double firstX = pyramid.FirstX();
    EXPECT_EQ(pyramid.LastX() - firstX + 1, double(plain.size()));
    pyramid.Clear();
    EXPECT_TRUE(pyramid.Empty());
    pyramid.Append(5);
    EXPECT_EQ(pyramid.FirstX(), 1);
    EXPECT_EQ(pyramid.Range(0, 0), std::make_pair(5.0, 5.0));
}

// A reduced line spans, in every pixel column, exactly what the full line's points span there.
TEST(SeriesPyramid, ReducedColumnsKeepTheirExtremes) {
    std::mt19937 random(9);
    std::normal_distribution<double> step(0, 10);
    for (const size_t points : {size_t(50), size_t(1000), size_t(200000)}) {
        SeriesPyramid pyramid;
        double y = 0;
        for (size_t i = 0; i < points; ++i)
            pyramid.Append(y += step(random));
        pyramid.TrimFront(points / 10);
        const int columns = 100;
        const double xFrom = pyramid.FirstX(), xTo = pyramid.LastX();
        const auto reduced = pyramid.Reduce(xFrom, xTo, columns);
        ASSERT_LE(reduced.size(), size_t(columns) * 4 + 2) << points;
        // With 50 points, 45 are left after the trim, so a column is 44 / 100 = 0.44 wide and the
        // second point falls into column 2. The last point would land on column 100 and is clamped
        // to 99.
        const double width = (xTo - xFrom) / columns;
        auto column = [&](double x) { return std::min(columns - 1, int((x - xFrom) / width)); };
        // A column without points keeps 1e300 and -1e300 in both pairs and so still compares
        // equal. The reduced pair copies the first two, which must be declared before it.
        std::vector<double> low(columns, 1e300), high(columns, -1e300), reducedLow(low), reducedHigh(high);
        for (size_t i = 0; i < pyramid.Size(); ++i) {
            const int c = column(pyramid.FirstX() + double(i));
            low[size_t(c)] = std::min(low[size_t(c)], pyramid.Y(i));
            high[size_t(c)] = std::max(high[size_t(c)], pyramid.Y(i));
        }
        for (const auto &[x, value] : reduced) {
            const int c = column(x);
            reducedLow[size_t(c)] = std::min(reducedLow[size_t(c)], value);
            reducedHigh[size_t(c)] = std::max(reducedHigh[size_t(c)], value);
        }
        EXPECT_EQ(reducedLow, low) << points;
        EXPECT_EQ(reducedHigh, high) << points;
        for (size_t i = 1; i < reduced.size(); ++i)
            ASSERT_LE(reduced[i - 1].first, reduced[i].first) << "in the order of x";
    }
}
