// Anything a client of the broker can publish, through the plant view's readers: a message is
// read or refused with a reason, never a crash; a fill or a state that is read is written again
// by the loggers' own writer and reads back the same.
#include "core/PlantMessages.h"
#include "core/PlantView.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string payload(reinterpret_cast<const char *>(data), size);
    brimora::PlantFill fill;
    if (brimora::ReadFillMessage(payload, fill).empty()) {
        brimora::PlantFill again;
        const std::string json = brimora::FillJson(fill.Sequence, fill.Record, fill.Connection, fill.Units);
        if (!brimora::ReadFillMessage(json, again).empty() || again.Sequence != fill.Sequence ||
            brimora::FillJson(again.Sequence, again.Record, again.Connection, again.Units) != json)
            std::abort();
    }
    brimora::MachineState state;
    if (brimora::ReadStateMessage(payload, state).empty()) {
        brimora::MachineState again;
        const std::string json = brimora::StateJson(state);
        if (!brimora::ReadStateMessage(json, again).empty() || brimora::StateJson(again) != json)
            std::abort();
    }
    brimora::PlantFrame frame;
    (void)brimora::ReadFrameMessage(payload, frame);
    return 0;
}
