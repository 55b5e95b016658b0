#pragma once

#include "sim/Machine.h"

#include <functional>
#include <string>
#include <vector>

namespace brimora::sim {

// Runs `fills` automatic fills on a machine that is stopped and not checking itself: the menu's
// automatic-fill entry, then Set for each fill once the last container has been taken off (or has
// settled, when the machine never takes one off). `frame` receives every frame, one each `step`
// seconds of the machine's time, with that time. Returns the number of fills started.
int RunAutomaticFills(Machine &machine, int fills, double step,
                      const std::function<void(const std::string &frame, double seconds)> &frame);

// The frames of `fills` automatic fills of a machine without a self-check, whose containers are
// taken off half a second after each fill, one frame every `step` seconds: a stream for benchmarks.
std::vector<std::string> AutomaticFillFrames(int fills, double step);

} // namespace brimora::sim
