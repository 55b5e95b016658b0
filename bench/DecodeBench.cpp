// One status line through every pure rule: split, decode, display text and log cells; and the
// cost of one autosave of 100 rows, with and without the flush to the disk.
#include "core/CsvLog.h"
#include "core/DeviceStatus.h"
#include "core/FramePipeline.h"
#include "tests/support/LogText.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

void DecodeDisplayLog(benchmark::State &state) {
    const std::string lines[] = {
        "#7,450,150,500,2,1,0,0,0,0,1,1,2,12,3,400,0,0,0,0,200$",
        "#8,1450,150,1500,2,0,0,1,0,0,0,1,2,130,3,400,0,0,0,0,200$",
    };
    brimora::DeviceStatus status;
    int32_t notice = 0;
    bool hold = false;
    brimora::FrameOptions options;
    options.ShowDetails = true;
    size_t i = 0;
    for (auto _ : state) {
        const std::string &line = lines[i++ & 1];
        if (!brimora::IsFrame(line))
            state.SkipWithError("not a frame");
        const brimora::FrameResult r =
            brimora::ApplyFrame(line, status, notice, hold, options, "2015/08/16 14:03:27.045");
        if (!r.Decoded)
            state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(DecodeDisplayLog);

// A 40 MB framed line: only the items a frame uses are split, so it costs what a short line costs.
void DecodeHugeLine(benchmark::State &state) {
    std::string line = "#7";
    while (line.size() < 40u * 1000 * 1000)
        line += ",123456789";
    line += "$";
    brimora::DeviceStatus status;
    for (auto _ : state)
        benchmark::DoNotOptimize(brimora::DecodeFrame(line, status));
}
BENCHMARK(DecodeHugeLine);

// One autosave: 100 rows appended to the connection's file (range(0): 1 = flushed to the disk).
void SaveHundredRows(benchmark::State &state) {
    char directory[] = "/tmp/brimora-bench-XXXXXX";
    if (!mkdtemp(directory)) {
        state.SkipWithError("no scratch directory");
        return;
    }
    const std::string path = std::string(directory) + "/log.csv";
    brimora::DeviceStatus status;
    brimora::DecodeFrame("#7,450,150,500,2,1,0,0,0,0,1,1,2,12,3,400,0,0,0,0,200$", status);
    const std::vector<brimora::LogRow> rows(100, brimora::BuildLogRow(status, "2015/08/16 14:03:27.045", false));
    std::string text;
    for (const brimora::LogRow &row : rows)
        text += brimora::RowLine(row);
    const bool sync = state.range(0) == 1;
    for (auto _ : state) {
        const brimora::FileResult result = sync ? brimora::AppendCsvText(path, text)
                                                : brimora::AppendCsvText(path, text, false);
        if (!result.Ok)
            state.SkipWithError(result.Error.c_str());
    }
    std::remove(path.c_str());
    rmdir(directory);
    state.SetItemsProcessed(int64_t(state.iterations()) * 100);
}
BENCHMARK(SaveHundredRows)->Arg(0)->Arg(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
