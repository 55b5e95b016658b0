/*
 * Builds a fixed batch of 41 fills and the log text that goes with it, so that tests can compare
 * results with known input. The fills come first, and LogOfBatch turns each into three or four
 * rows. Container, target, net and the aborted flag reach the rows, but batch, article and end
 * time do not.
 */
#pragma once

#include "core/CsvLog.h"
#include "core/FillTracker.h"

#include <cstdio>
#include <string>
#include <vector>

// A batch that changes target: 20 manual fills at 1000, an automatic fill at 1000 that the machine
// aborts, then 20 manual fills at 500; nets a little above each target.
inline std::vector<brimora::FillRecord> BatchOfTwoTargets() {
    std::vector<brimora::FillRecord> fills;
    auto add = [&](int32_t target, int64_t net, bool aborted) {
        brimora::FillRecord f;
        char time[48];
        // The size before the push serves as the index: the aborted fill has index 20, so it ends
        // at 20 * 5 = 100 seconds, 10:01:40, as container 21.
        const int second = int(fills.size()) * 5;
        std::snprintf(time, sizeof time, "2026/12/16 10:%02d:%02d.000", second / 60 % 60, second % 60);
        f.EndTime = time;
        f.Container = int64_t(fills.size() + 1);
        f.Automatic = aborted;
        f.Aborted = aborted;
        f.Units = "gr";
        f.Target = target;
        f.NetAtStop = f.FinalNet = net;
        f.Batch = "L-17";
        f.Article = "Sunflower oil 1 l";
        fills.push_back(f);
    };
    for (int i = 0; i < 20; ++i)
        add(1000, 1000 + i % 4, false);
    add(1000, 420, true);
    for (int i = 0; i < 20; ++i)
        add(500, 500 + i % 3, false);
    return fills;
}

// The log rows a logger writes for those fills, header first.
inline std::string LogOfBatch(const std::vector<brimora::FillRecord> &fills) {
    std::string log = brimora::CsvHeaderLine();
    int second = 0;
    auto row = [&](int64_t container, int64_t tared, int32_t target, const char *type, const char *status) {
        char time[48];
        std::snprintf(time, sizeof time, "2026/12/16 %02d:%02d:%02d.000", 10 + second / 3600, second / 60 % 60,
                      second % 60);
        // Rows are one second apart whatever the fill's EndTime: the first fill takes 10:00:00 to
        // 10:00:03, and the second starts at 10:00:04.
        ++second;
        log += std::string(time) + "," + std::to_string(container) + ",0," + std::to_string(tared) + ",0," +
               std::to_string(target) + "," + type + "," + status + ",0,false\r\n";
    };
    for (const brimora::FillRecord &f : fills) {
        if (f.Aborted) {
            row(f.Container, 0, f.Target, "Auto fill", "Started");
            row(f.Container, f.FinalNet, f.Target, "Auto fill", "Filling");
            row(f.Container, f.FinalNet, f.Target, "Auto fill aborted", "Stopped");
            continue;
        }
        row(f.Container, 0, f.Target, "Manual fill", "Started");
        // Integer division gives the halfway weight: 1001 becomes 500.
        row(f.Container, f.FinalNet / 2, f.Target, "Manual fill", "Filling");
        row(f.Container, f.FinalNet, f.Target, "Manual fill", "Stopped [manual]");
        row(f.Container, 0, f.Target, "Idle", "Stopped");
    }
    return log;
}
