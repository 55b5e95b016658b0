#include "SeriesPyramid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brimora {

void SeriesPyramid::Widen(Extremes &e, double y) {
    e.first = std::min(e.first, y);
    e.second = std::max(e.second, y);
}

void SeriesPyramid::Widen(Extremes &e, const Extremes &other) {
    e.first = std::min(e.first, other.first);
    e.second = std::max(e.second, other.second);
}

void SeriesPyramid::Append(double y) {
    const size_t absolute = Front + Points.size();
    Points.push_back(y);
    const size_t small = absolute / SmallBlock;
    if (Small.empty() || FirstSmall + Small.size() <= small) {
        if (Small.empty())
            FirstSmall = small;
        Small.emplace_back(y, y);
    } else {
        Widen(Small.back(), y);
    }
    const size_t large = absolute / LargeBlock;
    if (Large.empty() || FirstLarge + Large.size() <= large) {
        if (Large.empty())
            FirstLarge = large;
        Large.emplace_back(y, y);
    } else {
        Widen(Large.back(), y);
    }
}

void SeriesPyramid::TrimFront(size_t count) {
    count = std::min(count, Points.size());
    Points.erase(Points.begin(), Points.begin() + std::ptrdiff_t(count));
    Front += count;
    if (Points.empty()) {
        Small.clear();
        Large.clear();
        return;
    }
    // Blocks entirely gone go; a block still partly held stays, and Range reads its points directly.
    while (!Small.empty() && (FirstSmall + 1) * SmallBlock <= Front) {
        Small.pop_front();
        ++FirstSmall;
    }
    while (!Large.empty() && (FirstLarge + 1) * LargeBlock <= Front) {
        Large.pop_front();
        ++FirstLarge;
    }
}

void SeriesPyramid::Clear() {
    Points.clear();
    Small.clear();
    Large.clear();
    Front = FirstSmall = FirstLarge = 0;
}

std::pair<double, double> SeriesPyramid::Range(size_t from, size_t to) const {
    Extremes e{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    size_t a = Front + from;
    const size_t b = Front + std::min(to, Points.size() - 1) + 1; // one past the last, absolute
    auto raw = [&](size_t until) {
        for (; a < until; ++a)
            Widen(e, Points[a - Front]);
    };
    // A block may be used only when it lies wholly within [a, b) and wholly within what is held.
    auto whole = [&](size_t block, size_t size) { return block * size >= Front && (block + 1) * size <= b; };
    while (a < b) {
        if (a % LargeBlock == 0 && whole(a / LargeBlock, LargeBlock)) {
            Widen(e, Large[a / LargeBlock - FirstLarge]);
            a += LargeBlock;
        } else if (a % SmallBlock == 0 && whole(a / SmallBlock, SmallBlock)) {
            Widen(e, Small[a / SmallBlock - FirstSmall]);
            a += SmallBlock;
        } else {
            raw(std::min(b, (a / SmallBlock + 1) * SmallBlock));
        }
    }
    return e;
}

std::vector<std::pair<double, double>> SeriesPyramid::Reduce(double xFrom, double xTo, int columns) const {
    std::vector<std::pair<double, double>> out;
    if (Points.empty() || columns <= 0 || xTo < FirstX() || xFrom > LastX())
        return out;
    // Indexes from the front; one point beyond each end, so the line runs on to the plot's edges.
    const double first = std::max(FirstX(), std::floor(xFrom) - 1);
    const double last = std::min(LastX(), std::ceil(xTo) + 1);
    const size_t from = size_t(first - FirstX());
    const size_t to = size_t(last - FirstX());
    const size_t count = to - from + 1;
    if (count <= size_t(columns) * 4) {
        out.reserve(count);
        for (size_t i = from; i <= to; ++i)
            out.emplace_back(FirstX() + double(i), Points[i]);
        return out;
    }
    out.reserve(size_t(columns) * 4);
    const double width = (xTo - xFrom) / double(columns);
    size_t start = from;
    for (int c = 0; c < columns && start <= to; ++c) {
        // The points whose x falls in this column.
        const double columnEnd = xFrom + width * double(c + 1);
        size_t end = c == columns - 1 ? to : std::min(to, size_t(std::max(0.0, std::floor(columnEnd - FirstX()))));
        if (end < start)
            continue;
        const auto [low, high] = Range(start, end);
        // Where the extremes are: found by a scan of the column, which Range has bounded.
        size_t lowAt = start, highAt = start;
        if (end - start < 4 * SmallBlock) {
            for (size_t i = start; i <= end; ++i) {
                if (Points[i] == low)
                    lowAt = i;
                if (Points[i] == high)
                    highAt = i;
            }
        } else {
            lowAt = highAt = (start + end) / 2; // drawn at the column's middle: same pixel column
        }
        size_t order[4] = {start, std::min(lowAt, highAt), std::max(lowAt, highAt), end};
        const double values[4] = {Points[start], lowAt <= highAt ? low : high, lowAt <= highAt ? high : low,
                                  Points[end]};
        for (int k = 0; k < 4; ++k)
            out.emplace_back(FirstX() + double(order[k]), values[k]);
        start = end + 1;
    }
    return out;
}

} // namespace brimora
