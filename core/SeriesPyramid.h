#pragma once

#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

namespace brimora {

// The points of a line that grows at its end and loses points at its front, with the lowest and
// highest value of every block of 8, of 64 and of 4,096 points kept beside them. A range's
// extremes then cost a few dozen steps however many points it holds, so a redraw costs the pixels
// drawn, not the points held. The points' x values are 1, 2, 3, ... counted since the last Clear;
// a point takes 8 bytes plus about 2.3 bytes for the blocks.
class SeriesPyramid {
public:
    void Append(double y);
    // The oldest points leave.
    void TrimFront(size_t count);
    void Clear();

    size_t Size() const { return Points.size(); }
    bool Empty() const { return Points.empty(); }
    double FirstX() const { return double(Front + 1); }
    double LastX() const { return double(Front + Points.size()); }
    double Y(size_t index) const { return Points[index]; } // from the front

    // The lowest and highest y of the points from..to (indexes from the front, both included).
    std::pair<double, double> Range(size_t from, size_t to) const;

    // The points to draw for x in [xFrom, xTo] on `columns` pixel columns: every point when there
    // are few; otherwise, per column, its first and last point and its lowest and highest, in the
    // order of their x, so that each column of the picture spans exactly what the full line spans.
    std::vector<std::pair<double, double>> Reduce(double xFrom, double xTo, int columns) const;

    static constexpr size_t TinyBlock = 8;
    static constexpr size_t SmallBlock = 8 * TinyBlock;
    static constexpr size_t LargeBlock = 64 * SmallBlock;

private:
    using Extremes = std::pair<double, double>;
    static void Widen(Extremes &e, double y);
    static void Widen(Extremes &e, const Extremes &other);

    std::deque<double> Points;
    size_t Front = 0; // absolute index of Points.front()
    // Summaries of the blocks from absolute block FirstSmall (FirstLarge) on; the first may cover
    // points that have left already, which Range never asks it for.
    // One level of block summaries: the blocks from absolute block First on.
    struct Level {
        size_t Block = 0;
        std::deque<Extremes> Blocks;
        size_t First = 0;
    };
    Level Levels[3] = {{TinyBlock, {}, 0}, {SmallBlock, {}, 0}, {LargeBlock, {}, 0}};
};

} // namespace brimora
