/*
 * Keeps block summaries in step with a line's points, and uses them to find extremes and to thin
 * the line for drawing. Append adds a value to the points and to the last block of each level,
 * while TrimFront moves Front on and drops summaries whose points have all left. Blocks are cut by
 * absolute index, so trimming never shifts their borders. Reduce calls Range for its longer
 * columns.
 */
#include "core/SeriesPyramid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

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
    for (Level &level : Levels) {
        const size_t block = absolute / level.Block;
        if (level.Blocks.empty()) {
            level.First = block;
            level.Blocks.emplace_back(y, y);
        } else if (level.First + level.Blocks.size() <= block) {
            // Points come one at a time, so a new block is the one right after the last. With
            // First 0 and one tiny block, index 8 opens block 1 and index 9 widens it.
            level.Blocks.emplace_back(y, y);
        } else {
            Widen(level.Blocks.back(), y);
        }
    }
}

void SeriesPyramid::TrimFront(size_t count) {
    count = std::min(count, Points.size());
    Points.erase(Points.begin(), Points.begin() + std::ptrdiff_t(count));
    Front += count;
    for (Level &level : Levels) {
        if (Points.empty()) {
            level.Blocks.clear();
            continue;
        }
        // Blocks entirely gone go; a block still partly held stays, and Range reads its points.
        while (!level.Blocks.empty() && (level.First + 1) * level.Block <= Front) {
            // With Front at 20, tiny blocks 0 and 1 go and block 2 (16 to 23) stays. First must
            // move with each pop, because Range finds a summary at block - First.
            level.Blocks.pop_front();
            ++level.First;
        }
    }
}

void SeriesPyramid::Clear() {
    Points.clear();
    for (Level &level : Levels) {
        level.Blocks.clear();
        level.First = 0;
    }
    Front = 0;
}

// Needs at least one held point; Reduce returns early without any. With Front 0, Range(5, 140)
// reads points 5 to 7, seven tiny blocks to 63, one small block to 127, one tiny block to 135,
// then points 136 to 140: 17 steps for 136 points.
std::pair<double, double> SeriesPyramid::Range(size_t from, size_t to) const {
    Extremes e{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    size_t a = Front + from;
    const size_t b = Front + std::min(to, Points.size() - 1) + 1; // one past the last, absolute
    while (a < b) {
        // The largest block that starts here and lies wholly within [a, b) and what is held.
        bool used = false;
        for (int k = 2; k >= 0 && !used; --k) {
            const Level &level = Levels[k];
            const size_t block = a / level.Block;
            if (a % level.Block == 0 && block * level.Block >= Front && (block + 1) * level.Block <= b) {
                Widen(e, level.Blocks[block - level.First]);
                a += level.Block;
                used = true;
            }
        }
        if (!used)
            Widen(e, Points[a++ - Front]);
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
    // A column gives at most four points, so up to this count thinning would save nothing.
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
        // The last column takes everything up to `to`, including the extra point beyond the edge.
        // A column ending left of the first held point would give a negative index, which must be
        // clamped before the cast to size_t.
        size_t end = c == columns - 1 ? to : std::min(to, size_t(std::max(0.0, std::floor(columnEnd - FirstX()))));
        if (end < start)
            continue;
        double low = Points[start], high = Points[start];
        size_t lowAt = start, highAt = start;
        if (end - start < 4 * SmallBlock) {
            // A short column: one scan gives the extremes and where they are (the last of equals).
            for (size_t i = start + 1; i <= end; ++i) {
                const double y = Points[i];
                if (y <= low) {
                    low = y;
                    lowAt = i;
                }
                if (y >= high) {
                    high = y;
                    highAt = i;
                }
            }
        } else {
            std::tie(low, high) = Range(start, end);
            lowAt = highAt = (start + end) / 2; // drawn at the column's middle: same pixel column
        }
        // The four go out in x order, so the line never runs backwards: start 20, low at 28, high
        // at 23 and end 30 give 20, 23, 28, 30, with the high before the low.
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
