#include "sim/Batch.h"

namespace brimora::sim {

int RunAutomaticFills(Machine &machine, int fills, double step,
                      const std::function<void(const std::string &frame, double seconds)> &frame) {
    double seconds = 0;
    auto tick = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            machine.Advance(step);
            seconds += step;
            frame(machine.Frame(), seconds);
        }
    };
    machine.Key('2'); // menu entry 1: automatic fill
    tick(2);
    int started = 0;
    for (int n = 0; n < fills; ++n) {
        machine.Key('3');
        ++started;
        // Until the fill has stopped, then as long again as a container stays on after it.
        int guard = 0;
        while (machine.FillStatus != 4 && ++guard < 1000000)
            tick(1);
        tick(int(4.0 / step)); // settling, the container taken off and an empty one put on
    }
    return started;
}

std::vector<std::string> AutomaticFillFrames(int fills, double step) {
    Machine::Options options;
    options.SelfCheck = 0;
    options.TakeOffSeconds = 0.5;
    Machine machine(options);
    std::vector<std::string> out;
    RunAutomaticFills(machine, fills, step, [&](const std::string &f, double) { out.push_back(f); });
    return out;
}

} // namespace brimora::sim
