// One status line through every pure rule: split, decode, display text and log cells.
#include "DeviceStatus.h"
#include "DisplayMirror.h"
#include "KeyButtons.h"
#include "LogRow.h"

#include <benchmark/benchmark.h>

namespace {

void DecodeDisplayLog(benchmark::State &state) {
    const std::string lines[] = {
        "#7,450,150,500,2,1,0,0,0,0,1,1,2,12,3,400,0,0,0,0,200$",
        "#8,1450,150,1500,2,0,0,1,0,0,0,1,2,130,3,400,0,0,0,0,200$",
    };
    brimora::DeviceStatus status;
    int32_t notice = 0;
    size_t i = 0;
    for (auto _ : state) {
        const std::string &line = lines[i++ & 1];
        if (!brimora::IsFrame(line) || !brimora::DecodeFrame(line, status))
            state.SkipWithError("not decoded");
        const brimora::MirrorResult screen = brimora::MirrorDisplay(status, "gr", notice, true);
        notice = screen.NoticeCode;
        const brimora::KeyButtonState keys = brimora::UpdateKeyButtons(status, notice);
        brimora::LogRow row = brimora::BuildLogRow(status, "2015/08/16 14:03:27.045", false);
        benchmark::DoNotOptimize(screen);
        benchmark::DoNotOptimize(keys);
        benchmark::DoNotOptimize(row);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(DecodeDisplayLog);

} // namespace

BENCHMARK_MAIN();
