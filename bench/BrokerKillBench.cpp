// One headless logger publishing at line rate while its broker is killed again and again, and the
// logger itself is killed (SIGKILL) once in the middle and started again on the same store.
// Prints frames sent, rows kept, messages received, duplicates and rows whose message never came.
//
// Usage: brimora-bench-brokerkills [--kills K] [--seconds S] [--rate FRAMES_PER_SECOND] [--signal N]
// (--signal: how the broker is ended, 9 by default; 15 is a restart of its service)

#include "sim/Batch.h"
#include "sim/Machine.h"
#include "tests/support/Broker.h"
#include "tests/support/Pty.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

namespace {

// Rows of every CSV log in the folder, by the connection stamp that names the file.
std::map<std::string, size_t> RowsByConnection(const std::string &directory) {
    std::map<std::string, size_t> rows;
    for (const auto &entry : std::filesystem::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 7 && name.substr(name.size() - 7) == "-gr.csv") {
            const std::string text = ReadFile(entry.path().string());
            rows[name.substr(0, name.size() - 7)] = size_t(std::count(text.begin(), text.end(), '\n')) - 1;
        }
    }
    return rows;
}

bool Says(const std::string &log, const std::string &text, size_t after, int timeoutMs) {
    return PollUntil([&] { return ReadFile(log).find(text, after) != std::string::npos; }, timeoutMs);
}

} // namespace

int main(int argc, char *argv[]) {
    int kills = 10, seconds = 66, rate = 200, brokerSignal = SIGKILL;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--kills")
            kills = std::atoi(argv[i + 1]);
        else if (arg == "--seconds")
            seconds = std::atoi(argv[i + 1]);
        else if (arg == "--rate")
            rate = std::atoi(argv[i + 1]);
        else if (arg == "--signal")
            brokerSignal = std::atoi(argv[i + 1]);
    }
    ScratchDirectory dir;
    const std::string brokerDir = dir.File("broker");
    const std::string logs = dir.File("logs");
    const std::string store = dir.File("store");
    std::filesystem::create_directories(brokerDir);
    std::filesystem::create_directories(logs);
    Broker broker(brokerDir);
    // A killed broker keeps only what it saved: the consumer's session is saved every second, so
    // that the consumer is still subscribed when the broker comes back. What the broker had taken
    // and not yet saved or passed on is lost with it, whoever published it.
    broker.MoreListeners = "autosave_interval 1\n";
    if (!broker.Start()) {
        std::fprintf(stderr, "mosquitto did not start\n");
        return 1;
    }
    // The plant's consumer, in a session the broker keeps, reconnecting by itself; a broker that
    // was killed may have forgotten the session, so it subscribes again at every connection.
    std::mutex lock;
    std::vector<std::string> received;
    TestClient client(broker.Address(), "brimora-bench-consumer", false);
    client.OnEachMessage([&](const std::string &, const std::string &payload) {
        std::lock_guard<std::mutex> guard(lock);
        received.push_back(payload);
    });
    client.SubscribeAlways("brimora/m0/frame", 1);
    client.Connect();
    const auto payloadsNow = [&] {
        std::lock_guard<std::mutex> guard(lock);
        return received;
    };

    const std::vector<std::string> frames = brimora::sim::AutomaticFillFrames(20, 0.005);
    Pty line;
    const std::string loggerLog = dir.File("logger.log");
    auto startLogger = [&](std::unique_ptr<ChildProcess> &logger) {
        const size_t before = ReadFile(loggerLog).size();
        logger = std::make_unique<ChildProcess>();
        // The log of each start is appended to the one before, so the shell keeps it.
        logger->Start({"/bin/sh", "-c",
                       std::string("exec '") + BRIMORA_DATALOGGER_PATH + "' --headless --port '" + line.SlavePath() +
                           "' --output '" + logs + "' --autosave 100 --mqtt " + broker.Url() +
                           " --machine m0 --mqtt-store '" + store + "' 2>>'" + loggerLog + "'"},
                      dir.Dir(), "/dev/null");
        return Says(loggerLog, "connected to", before, 10000);
    };
    std::unique_ptr<ChildProcess> logger;
    if (!startLogger(logger)) {
        std::fprintf(stderr, "the logger did not connect\n");
        return 1;
    }

    const long total = long(seconds) * rate;
    const long killEvery = total / (kills + 1);
    const long loggerKillAt = total / 2 + 37; // not at an autosave: those rows are lost with the logger
    const auto period = std::chrono::nanoseconds(1000000000LL / rate);
    long sent = 0;
    int brokerKills = 0;
    bool brokerDown = false;
    long brokerBackAt = 0;
    auto next = std::chrono::steady_clock::now();
    while (sent < total) {
        line.Write(frames[size_t(sent) % frames.size()] + "\r\n");
        ++sent;
        if (!brokerDown && brokerKills < kills && sent % killEvery == killEvery / 2) {
            kill(broker.Pid(), brokerSignal);
            brokerDown = true;
            brokerBackAt = sent + rate; // a second away
            ++brokerKills;
        } else if (brokerDown && sent >= brokerBackAt) {
            broker.Stop();
            brokerDown = !broker.Restart();
        }
        if (sent == loggerKillAt) {
            // The lines the logger had not read yet go with it: the machine is paused meanwhile.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            logger->Signal(SIGKILL);
            logger->Wait(5000);
            if (!startLogger(logger)) {
                std::fprintf(stderr, "the logger did not connect again\n");
                return 1;
            }
            next = std::chrono::steady_clock::now();
        }
        next += period;
        std::this_thread::sleep_until(next);
    }
    if (brokerDown) {
        broker.Stop();
        broker.Restart();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    logger->Signal(SIGTERM);
    const int exitCode = logger->Wait(15000);

    const std::map<std::string, size_t> rows = RowsByConnection(logs);
    size_t rowCount = 0;
    for (const auto &[connection, n] : rows)
        rowCount += n;
    // A row's message is its connection's sequence number up to the rows of that connection.
    auto missing = [&] {
        std::map<std::string, std::set<long>> seen;
        for (const std::string &payload : payloadsNow())
            seen[JsonField(payload, "connection")].insert(std::atol(JsonField(payload, "seq").c_str()));
        size_t without = 0;
        for (const auto &[connection, n] : rows)
            for (long s = 1; s <= long(n); ++s)
                without += seen[connection].count(s) == 0;
        return without;
    };
    PollUntil([&] { return missing() == 0; }, 30000);
    const std::vector<std::string> payloads = payloadsNow();
    std::set<std::string> distinct;
    for (const std::string &payload : payloads)
        distinct.insert(JsonField(payload, "connection") + "/" + JsonField(payload, "seq"));

    std::printf("%d broker kills (signal %d), the logger killed once (SIGKILL) after %ld frames, %d s at %d "
                "frames/s\n",
                brokerKills, brokerSignal, loggerKillAt, seconds, rate);
    std::printf("%-32s %ld\n", "frames_sent", sent);
    std::printf("%-32s %zu (%zu files)\n", "rows_in_csv", rowCount, rows.size());
    std::printf("%-32s %zu\n", "messages_received", payloads.size());
    std::printf("%-32s %zu\n", "messages_distinct", distinct.size());
    std::printf("%-32s %zu\n", "messages_duplicated", payloads.size() - distinct.size());
    std::printf("%-32s %zu\n", "rows_without_message", missing());
    std::printf("%-32s %d\n", "logger_exit_code", exitCode);
    if (std::getenv("BRIMORA_BENCH_VERBOSE"))
        std::printf("\n%s", ReadFile(loggerLog).c_str());
    return missing() == 0 ? 0 : 1;
}
