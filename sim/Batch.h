#pragma once

#include "Machine.h"

#include <functional>
#include <string>

namespace brimora::sim {

// Runs `fills` automatic fills on a machine that is stopped and not checking itself: the menu's
// automatic-fill entry, then Set for each fill once the last container has been taken off (or has
// settled, when the machine never takes one off). `frame` receives every frame, one each `step`
// seconds of the machine's time, with that time. Returns the number of fills started.
int RunAutomaticFills(Machine &machine, int fills, double step,
                      const std::function<void(const std::string &frame, double seconds)> &frame);

} // namespace brimora::sim
