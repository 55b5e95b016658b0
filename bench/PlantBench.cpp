// Many headless loggers publishing to one broker: each against its own machine at line rate, for
// a minute. Prints frames logged, published and received per instance, their CPU share and the
// broker's.
//
// Usage: brimora-bench-plant [--instances N] [--seconds S] [--rate FRAMES_PER_SECOND] [--no-mqtt]

#include "sim/Batch.h"
#include "bench/ProcessUsage.h"
#include "sim/Machine.h"
#include "tests/support/Broker.h"
#include "tests/support/Pty.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

// Adds up newlines less one per file, the one being the header, so a file with 201 newlines gives
// 200 rows. A last line without its newline is not counted. The suffix test keeps out whatever
// else lies in the folder, such as logger.log.
size_t CsvRowCount(const std::string &directory) {
    size_t rows = 0;
    for (const auto &entry : std::filesystem::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 7 && name.substr(name.size() - 7) == "-gr.csv") {
            const std::string text = ReadFile(entry.path().string());
            rows += size_t(std::count(text.begin(), text.end(), '\n')) - 1;
        }
    }
    return rows;
}

} // namespace

int main(int argc, char *argv[]) {
    int instances = 20, seconds = 60, rate = 200;
    bool publish = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--no-mqtt") {
            publish = false; // the loggers alone, for comparison
            continue;
        }
        if (i + 1 >= argc)
            break;
        if (arg == "--instances")
            instances = std::atoi(argv[i + 1]);
        else if (arg == "--seconds")
            seconds = std::atoi(argv[i + 1]);
        else if (arg == "--rate")
            rate = std::atoi(argv[i + 1]);
        ++i;
    }
    ScratchDirectory dir;
    Broker broker(dir.Dir());
    if (!broker.Start()) {
        std::fprintf(stderr, "mosquitto did not start\n");
        return 1;
    }
    // The plant's consumer: every frame of every machine, duplicates told apart by their number.
    std::mutex lock;
    std::map<std::string, std::set<std::string>> received; // machine -> connection/seq
    size_t deliveries = 0;
    TestClient consumer(broker.Address(), "brimora-bench-consumer");
    consumer.OnEachMessage([&](const std::string &topic, const std::string &payload) {
        const std::string machine = topic.substr(8, topic.find('/', 8) - 8);
        std::lock_guard<std::mutex> guard(lock);
        ++deliveries;
        received[machine].insert(JsonField(payload, "connection") + "/" + JsonField(payload, "seq"));
    });
    consumer.SubscribeAlways("brimora/+/frame", 1);
    consumer.Connect();

    // The machines: frames of automatic fills, played on a pseudo-terminal each from one thread.
    const std::vector<std::string> frames = brimora::sim::AutomaticFillFrames(20, 0.005);
    std::vector<std::unique_ptr<Pty>> lines;
    std::vector<std::unique_ptr<ChildProcess>> loggers;
    for (int i = 0; i < instances; ++i) {
        lines.push_back(std::make_unique<Pty>());
        const std::string own = dir.File("m" + std::to_string(i));
        std::filesystem::create_directories(own);
        loggers.push_back(std::make_unique<ChildProcess>());
        std::vector<std::string> arguments = {BRIMORA_DATALOGGER_PATH,
                                              "--headless",
                                              "--port",
                                              lines.back()->SlavePath(),
                                              "--output",
                                              own,
                                              "--autosave",
                                              "100"};
        if (publish)
            arguments.insert(arguments.end(), {"--mqtt", broker.Url(), "--machine", "m" + std::to_string(i)});
        loggers.back()->Start(arguments, own, own + "/logger.log");
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));

    std::vector<double> cpuStart;
    for (auto &logger : loggers)
        cpuStart.push_back(CpuSeconds(logger->Pid()));
    const double brokerStart = CpuSeconds(broker.Pid());
    const auto start = std::chrono::steady_clock::now();
    size_t sent = 0;
    const auto period = std::chrono::nanoseconds(1000000000LL / rate);
    auto next = start;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(seconds)) {
        const std::string line = frames[sent % frames.size()] + "\r\n";
        for (auto &pty : lines)
            pty->Write(line);
        ++sent;
        next += period;
        std::this_thread::sleep_until(next);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::vector<double> cpu;
    for (size_t i = 0; i < loggers.size(); ++i)
        cpu.push_back((CpuSeconds(loggers[i]->Pid()) - cpuStart[i]) / wall * 100);
    const double brokerCpu = (CpuSeconds(broker.Pid()) - brokerStart) / wall * 100;
    for (auto &logger : loggers)
        logger->Signal(SIGTERM);
    for (auto &logger : loggers)
        logger->Wait(15000);
    std::this_thread::sleep_for(std::chrono::seconds(2));

    std::printf("%d headless loggers, one broker, %d s at %d frames/s each (%zu frames sent to each)\n\n", instances,
                seconds, rate, sent);
    // Logged: CSV rows. Published: the messages the logger queued (its frames and fills).
    // Received: the frames the consumer got, each (connection, seq) once.
    std::printf("%-5s %10s %10s %10s %8s %8s\n", "id", "logged", "published", "received", "lost", "CPU %");
    size_t totalLost = 0, totalReceived = 0;
    double cpuSum = 0, cpuMax = 0;
    const std::regex counts("MQTT: ([0-9]+) messages queued, ([0-9]+) delivered, ([0-9]+) dropped");
    for (int i = 0; i < instances; ++i) {
        const std::string own = dir.File("m" + std::to_string(i));
        const size_t logged = CsvRowCount(own);
        std::smatch m;
        const std::string log = ReadFile(own + "/logger.log");
        const size_t queued = std::regex_search(log, m, counts) ? std::stoul(m[1]) : 0;
        size_t got = 0;
        {
            std::lock_guard<std::mutex> guard(lock);
            got = received["m" + std::to_string(i)].size();
        }
        const size_t lost = publish && logged > got ? logged - got : 0;
        totalLost += lost;
        totalReceived += got;
        cpuSum += cpu[size_t(i)];
        cpuMax = std::max(cpuMax, cpu[size_t(i)]);
        std::printf("m%-4d %10zu %10zu %10zu %8zu %8.2f\n", i, logged, queued, got, lost, cpu[size_t(i)]);
    }
    std::printf("\n(published counts frames and fills; received counts frames)\n");
    std::printf("frames received %zu (deliveries %zu, duplicates %zu), lost %zu\n", totalReceived, deliveries,
                deliveries - totalReceived, totalLost);
    std::printf("CPU per logger: mean %.2f %%, max %.2f %% of a core; broker %.2f %%\n", cpuSum / instances, cpuMax,
                brokerCpu);
    return totalLost == 0 ? 0 : 1;
}
