// The plant window under many machines: a broker, the window (`brimora-datalogger --plant`,
// offscreen) and, from this program, N machines each publishing its status, its frames at line
// rate, its state once a second and a fill a second, as the loggers publish them. With a history
// of H fills made beforehand, the window's start (until its CPU rests) and its idle CPU come
// first. Prints the window's CPU share and resident memory, in all and per machine, and whether
// every fill reached its history.
//
// Usage: brimora-bench-plant-view [--machines N] [--seconds S] [--rate FRAMES_PER_SECOND]
//                                 [--history FILLS] [--program PATH]

#include "sim/Batch.h"
#include "bench/ProcessUsage.h"
#include "core/DeviceStatus.h"
#include "core/FillTracker.h"
#include "core/PlantMessages.h"
#include "link/PlantHistory.h"
#include "tests/support/Broker.h"

#include <QCoreApplication>

#include <cstdio>
#include <sstream>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv); // for Qt's SQL driver, to read the history back
    int machines = 50, seconds = 30, rate = 200;
    long historyFills = 0;
    std::string program = BRIMORA_DATALOGGER_PATH; // another build's, to compare
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--machines")
            machines = std::atoi(argv[i + 1]);
        else if (arg == "--seconds")
            seconds = std::atoi(argv[i + 1]);
        else if (arg == "--rate")
            rate = std::atoi(argv[i + 1]);
        else if (arg == "--history")
            historyFills = std::atol(argv[i + 1]);
        else if (arg == "--program")
            program = argv[i + 1];
    }
    ScratchDirectory dir;
    Broker broker(dir.Dir());
    if (!broker.Start()) {
        std::fprintf(stderr, "mosquitto did not start\n");
        return 1;
    }
    // A history of the past: every machine's batches of 500 fills, from an earlier connection.
    if (historyFills > 0) {
        brimora::PlantHistory history(QString::fromStdString(dir.File("plant.sqlite")));
        if (!history.Open()) {
            std::fprintf(stderr, "%s\n", history.Problem().toStdString().c_str());
            return 1;
        }
        brimora::FillRecord f;
        f.EndTime = "2026/12/16 08:00:00.000";
        f.EndIsoTime = "2026-12-16T08:00:00.000+01:00";
        f.Units = "gr";
        f.Target = 500;
        f.Article = "Sunflower oil 0.5 l";
        const long perMachine = historyFills / machines;
        std::vector<std::pair<std::string, brimora::PlantFill>> made;
        for (long i = 0; i < perMachine; ++i)
            for (int m = 0; m < machines; ++m) {
                brimora::PlantFill fill;
                fill.Connection = "2026-12-16-08-00-00";
                fill.Sequence = uint64_t(i + 1);
                fill.Units = "gr";
                fill.Record = f;
                fill.Record.Container = i + 1;
                fill.Record.NetAtStop = fill.Record.FinalNet = 500 + i % 5;
                fill.Record.Batch = "H-" + std::to_string(m) + "-" + std::to_string(i / 500);
                made.emplace_back("m" + std::to_string(m), fill);
                if (made.size() == 20000) {
                    history.Store(made);
                    made.clear();
                }
            }
        history.Store(made);
        // What a view reads of it at its start, timed here on its own.
        const auto reading = std::chrono::steady_clock::now();
        brimora::HistorySummary summary;
        history.Load(summary);
        std::printf("history: %ld fills made; its start read in %.2f s\n", perMachine * machines,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - reading).count());
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ChildProcess window;
    const auto spawned = std::chrono::steady_clock::now();
    window.Start({program, "--plant", "--mqtt", broker.Url(), "--plant-db", dir.File("plant.sqlite"), "--client-id",
                  "bench-plant"},
                 dir.Dir(), dir.File("window.log"));
    // Started: its CPU rests (under 5 % of a core over a fifth of a second, twice in a row).
    double startSeconds = 0;
    int resting = 0;
    for (double before = CpuSeconds(window.Pid());;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const double now = CpuSeconds(window.Pid());
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - spawned).count();
        resting = now - before < 0.01 ? resting + 1 : 0;
        if (resting == 1)
            startSeconds = elapsed - 0.2;
        if (resting == 2 || elapsed > 120)
            break;
        before = now;
    }
    std::this_thread::sleep_until(spawned + std::chrono::seconds(3));
    const long startKiB = ResidentKiB(window.Pid());
    const double idleFrom = CpuSeconds(window.Pid());
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const double idleCpu = (CpuSeconds(window.Pid()) - idleFrom) / 5 * 100;

    // A deep queue of its own: the machines' messages go out in bursts of N each tick.
    TestClient machine(broker.Address(), "bench-machines");
    machine.MaxInFlight(65535);
    machine.Connect();
    std::vector<std::string> frames;
    for (const std::string &line : brimora::sim::AutomaticFillFrames(20, 0.005)) {
        brimora::DeviceStatus status;
        if (brimora::DecodeFrame(line, status))
            frames.push_back(
                brimora::FrameJson(0, "2026-12-17-08-00-00", "2026-12-17T08:00:00.000+01:00", "gr", status));
    }
    for (int m = 0; m < machines; ++m)
        machine.Publish(brimora::PlantTopic("m" + std::to_string(m), "status"), brimora::StatusOnline, 1, true);

    const double cpuStart = CpuSeconds(window.Pid());
    const auto start = std::chrono::steady_clock::now();
    const auto period = std::chrono::nanoseconds(1000000000LL / rate);
    auto next = start;
    size_t tick = 0, fills = 0;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(seconds)) {
        for (int m = 0; m < machines; ++m) {
            // Frames at QoS 0 from here: what is measured is the window, not this publisher.
            machine.Publish(brimora::PlantTopic("m" + std::to_string(m), "frame"), frames[tick % frames.size()], 0,
                            false);
            // Its state once a second, retained, as a logger says it while frames come.
            if (tick % size_t(rate) == size_t(m % rate)) {
                brimora::MachineState state;
                state.Line = brimora::LineConnected;
                state.Display1 = "Automatic fill";
                state.Display2 = std::to_string(tick % 500) + " gr";
                state.Containers = int64_t(tick / size_t(rate));
                state.Connection = "2026-12-17-08-00-00";
                state.Batch = "B-" + std::to_string(m);
                state.LastFillSeq = tick / size_t(rate);
                state.Time = "2026-12-17T08:00:00.000+01:00";
                machine.Publish(brimora::PlantTopic("m" + std::to_string(m), "state"), brimora::StateJson(state), 1,
                                true, false);
            }
            if (tick % size_t(rate) == size_t(m % rate)) {
                brimora::FillRecord f;
                f.EndTime = "2026/12/17 08:00:00.000";
                f.Container = int64_t(tick);
                f.Units = "gr";
                f.Target = 500;
                f.NetAtStop = f.FinalNet = 500 + int64_t(tick % 5);
                f.Batch = "B-" + std::to_string(m);
                machine.Publish(brimora::PlantTopic("m" + std::to_string(m), "fill"),
                                brimora::FillJson(tick / size_t(rate) + 1, f, "2026-12-17-08-00-00", "gr"), 1, false,
                                false);
                ++fills;
            }
        }
        ++tick;
        next += period;
        std::this_thread::sleep_until(next);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = (CpuSeconds(window.Pid()) - cpuStart) / wall * 100;
    const long endKiB = ResidentKiB(window.Pid());
    machine.Disconnect();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    window.Signal(SIGTERM);
    window.Wait(10000);

    // The history: every fill once, counted as a view reads it at its start.
    brimora::PlantHistory history(QString::fromStdString(dir.File("plant.sqlite")));
    brimora::HistorySummary summary;
    size_t kept = 0;
    if (history.Load(summary))
        for (const auto &[id, held] : summary)
            for (const brimora::HistoryMachine::Batch &b : held.Batches)
                kept += b.Count;
    std::printf("%d machines, %d frames/s each, a state and a fill a second each, %.0f s\n", machines, rate, wall);
    std::printf("plant_window_start            %8.2f s  (history of %ld fills)\n", startSeconds, historyFills);
    std::printf("plant_window_cpu_idle         %8.2f %%\n", idleCpu);
    std::printf("plant_window_cpu_share        %8.2f %%  (%.3f %% per machine)\n", cpu, cpu / machines);
    std::printf("plant_window_rss_start        %8.1f MiB\n", double(startKiB) / 1024);
    std::printf("plant_window_rss_end          %8.1f MiB  (%.1f KiB per machine)\n", double(endKiB) / 1024,
                double(endKiB - startKiB) / machines);
    std::printf("plant_fills_published         %8zu\n", fills);
    std::printf("plant_fills_in_history        %8zu  (with those made before)\n", kept);
    return 0;
}
