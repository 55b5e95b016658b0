#pragma once

#include <deque>
#include <utility>

namespace brimora {

// Lowest and highest y of a series that grows at its end and loses points at its front, kept in
// O(1) amortised per point (two monotonic queues), so fitting the axes never rescans the series.
class SeriesBounds {
public:
    void Append(double x, double y) {
        while (!Low.empty() && Low.back().second >= y)
            Low.pop_back();
        Low.emplace_back(x, y);
        while (!High.empty() && High.back().second <= y)
            High.pop_back();
        High.emplace_back(x, y);
    }
    // The point with this x has left the series.
    void RemoveFront(double x) {
        if (!Low.empty() && Low.front().first == x)
            Low.pop_front();
        if (!High.empty() && High.front().first == x)
            High.pop_front();
    }
    void Clear() {
        Low.clear();
        High.clear();
    }
    bool Empty() const { return Low.empty(); }
    double Min() const { return Low.front().second; }
    double Max() const { return High.front().second; }

private:
    std::deque<std::pair<double, double>> Low;
    std::deque<std::pair<double, double>> High;
};

} // namespace brimora
