#include "core/AuditTrail.h"
#include "core/Times.h"
#include "core/MessageJournal.h"
#include "link/MqttPublisher.h"
#include "tests/programs/ProgramFixture.h"

#include <algorithm>
#include <condition_variable>
#include <future>
#include <regex>
#include <set>

namespace {

constexpr const char *Machine = "bench-7";
const std::string StatusTopic = std::string("brimora/") + Machine + "/status";
const std::string FrameTopic = std::string("brimora/") + Machine + "/frame";
const std::string FillTopic = std::string("brimora/") + Machine + "/fill";
const std::string AuditTopic = std::string("brimora/") + Machine + "/audit";

// The audit copies a run made, out of all received: those before the next run's start.
size_t AuditOfFirstRun(const std::vector<std::string> &audit) {
    size_t starts = 0;
    for (size_t i = 0; i < audit.size(); ++i)
        if (JsonField(audit[i], "event") == "start" && ++starts == 2)
            return i;
    return audit.size();
}

std::string Digits(const std::string &text) {
    std::string out;
    for (const char c : text)
        if (c >= '0' && c <= '9')
            out += c;
    return out;
}

// The sequence numbers received for one connection, each once, and how many came twice.
std::set<uint64_t> Sequences(const std::vector<std::string> &frames, const std::string &connection,
                             size_t *duplicates = nullptr) {
    std::set<uint64_t> seen;
    size_t twice = 0;
    for (const std::string &json : frames)
        if (JsonField(json, "connection") == connection && !seen.insert(std::stoull(JsonField(json, "seq"))).second)
            ++twice;
    if (duplicates)
        *duplicates = twice;
    return seen;
}

bool AllOf(const std::set<uint64_t> &seen, uint64_t count) {
    return seen.size() == count && *seen.begin() == 1 && *seen.rbegin() == count;
}

} // namespace

class HeadlessMqttTest : public ProgramTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(Server.Start()) << ReadFile(Dir.File("mosquitto.log"));
        Consumer = std::make_unique<Subscriber>(Server.Address(), std::string("brimora/") + Machine + "/#");
        ASSERT_TRUE(Consumer->Connect());
    }
    void StartPublishing(const std::string &port) { StartLogger({"--mqtt", Server.Url(), "--machine", Machine}, port); }
    bool StatusIs(const std::string &status, int timeoutMs = 10000) {
        return WaitUntil(
            [&] {
                const auto all = Consumer->Payloads(StatusTopic);
                return !all.empty() && all.back() == status;
            },
            timeoutMs);
    }

    Broker Server{Dir.Dir()};
    std::unique_ptr<Subscriber> Consumer;
};

TEST_F(HeadlessMqttTest, EveryFrameReachesTheBrokerAsItIsLogged) {
    Pty line;
    StartPublishing(line.SlavePath());
    ASSERT_TRUE(StatusIs("online")) << LoggerText();

    // No display server and no GUI library: only the core and the serial port of the toolkit.
    const std::string maps = ReadFile("/proc/" + std::to_string(Logger->Pid()) + "/maps");
    EXPECT_NE(maps.find("libQt6Core"), std::string::npos);
    for (const char *library : {"libQt6Gui", "libQt6Widgets", "libQCustomPlot", "libX11", "libxcb"})
        EXPECT_EQ(maps.find(library), std::string::npos) << library;

    const std::vector<std::string> frames = MachineFrames(1000);
    Send(line, frames, 0, frames.size());
    ASSERT_TRUE(WaitUntil([&] { return Consumer->Payloads(FrameTopic).size() >= 1000; }, 20000))
        << Consumer->Payloads(FrameTopic).size() << "\n"
        << LoggerText();
    Logger->Signal(SIGTERM);
    ASSERT_EQ(Logger->Wait(10000), 0) << LoggerText();
    ASSERT_TRUE(StatusIs("offline"));
    const auto statuses = Consumer->Payloads(StatusTopic);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), "online"), 1);

    const std::vector<std::string> published = Consumer->Payloads(FrameTopic);
    std::vector<std::string> files;
    const auto rows = CsvRows(Dir.Dir(), &files);
    ASSERT_EQ(files.size(), 1u);
    ASSERT_EQ(rows.size(), 1000u);
    const std::string connection = JsonField(published.front(), "connection");
    EXPECT_NE(files[0].find(connection + "-gr.csv"), std::string::npos);
    size_t duplicates = 0;
    EXPECT_TRUE(AllOf(Sequences(published, connection, &duplicates), 1000));
    EXPECT_EQ(duplicates, 0u) << "no broker fault, so no resend";
    // In order, each message the frame of its row: the row's source fields, and the same moment.
    for (size_t i = 0; i < 1000; ++i) {
        const std::string &json = published[i];
        const std::vector<std::string> &row = rows[i];
        ASSERT_EQ(JsonField(json, "seq"), std::to_string(i + 1));
        ASSERT_EQ(row.size(), 10u);
        EXPECT_EQ(JsonField(json, "ContainerNumber"), row[1]) << i;
        EXPECT_EQ(JsonField(json, "Weight"), row[2]) << i;
        EXPECT_EQ(std::stoll(JsonField(json, "Weight")) - std::stoll(JsonField(json, "Tare")), std::stoll(row[3]));
        EXPECT_EQ(JsonField(json, "Tare"), row[4]) << i;
        EXPECT_EQ(JsonField(json, "WeightLimit"), row[5]) << i;
        EXPECT_EQ(JsonField(json, "Duration"), row[8]) << i;
        EXPECT_EQ(Digits(JsonField(json, "time")).substr(0, 17), Digits(row[0])) << json << " / " << row[0];
    }

    // Every fill of the fills file, published too.
    const std::string fillsFile = files[0].substr(0, files[0].size() - 4) + "-fills.csv";
    const std::string fillsText = ReadFile(fillsFile);
    const auto fills = Consumer->Payloads(FillTopic);
    const size_t fillRows = size_t(std::count(fillsText.begin(), fillsText.end(), '\n')) - 1;
    EXPECT_GE(fills.size(), 5u);
    EXPECT_EQ(fills.size(), fillRows);
    for (const std::string &fill : fills)
        EXPECT_NE(fillsText.find("," + JsonField(fill, "Container") + ",Automatic," + JsonField(fill, "Target") + ","),
                  std::string::npos)
            << fill;
}

TEST_F(HeadlessMqttTest, AKilledLoggerIsSaidOfflineByItsLastWill) {
    Pty line;
    StartPublishing(line.SlavePath());
    ASSERT_TRUE(StatusIs("online")) << LoggerText();
    Logger->Signal(SIGKILL);
    ASSERT_EQ(Logger->Wait(5000), 128 + SIGKILL);
    ASSERT_TRUE(StatusIs("offline", 15000));
    // Retained: a consumer that comes later learns it too.
    Subscriber late(Server.Address(), StatusTopic);
    ASSERT_TRUE(late.Connect());
    ASSERT_TRUE(WaitUntil([&] { return !late.Payloads(StatusTopic).empty(); }));
    EXPECT_EQ(late.Payloads(StatusTopic).back(), "offline");
}

TEST_F(HeadlessMqttTest, BrokerDownInTheMiddleLosesNoFrame) {
    Pty line;
    StartPublishing(line.SlavePath());
    ASSERT_TRUE(StatusIs("online")) << LoggerText();
    const std::vector<std::string> frames = MachineFrames(1000);
    Send(line, frames, 0, 300);
    Server.Stop();
    Send(line, frames, 300, 600);
    ASSERT_TRUE(LogSays("MQTT broker down"));
    ASSERT_TRUE(Server.Restart());
    Send(line, frames, 600, 1000);
    const auto complete = [&] {
        const auto published = Consumer->Payloads(FrameTopic);
        return !published.empty() && Sequences(published, JsonField(published.front(), "connection")).size() == 1000;
    };
    ASSERT_TRUE(WaitUntil(complete, 30000)) << Consumer->Payloads(FrameTopic).size() << "\n" << LoggerText();
    const auto published = Consumer->Payloads(FrameTopic);
    size_t duplicates = 0;
    EXPECT_TRUE(AllOf(Sequences(published, JsonField(published.front(), "connection"), &duplicates), 1000));
    // QoS 1 may deliver twice what was in flight when the broker went; the numbers tell them.
    std::printf("frames received %zu, duplicates %zu\n", published.size(), duplicates);
    Logger->Signal(SIGTERM);
    EXPECT_EQ(Logger->Wait(10000), 0) << LoggerText();
    EXPECT_EQ(CsvRows(Dir.Dir()).size(), 1000u);
}

// The CSV never depends on MQTT: a store that cannot be written (its file's place taken by a
// folder) is said once, the rows are logged, the messages wait in memory, and the store is taken
// back once it can be written.
TEST_F(HeadlessMqttTest, AStoreThatCannotBeWrittenStopsNothing) {
    const std::string store = Dir.File("store");
    const std::string journal = store + "/brimora-" + Machine + ".queue";
    std::filesystem::create_directories(journal + "/taken");
    Pty line;
    StartLogger({"--mqtt", Server.Url(), "--machine", Machine, "--mqtt-store", store}, line.SlavePath());
    ASSERT_TRUE(LogSays("cannot be written")) << LoggerText();
    const std::vector<std::string> frames = MachineFrames(150);
    Send(line, frames, 0, 100);
    ASSERT_TRUE(WaitUntil([&] { return Consumer->Payloads(FrameTopic).size() >= 100; })) << LoggerText();
    std::filesystem::remove_all(journal);
    ASSERT_TRUE(LogSays("MQTT message store written again")) << LoggerText();
    Send(line, frames, 100, 150);
    ASSERT_TRUE(WaitUntil([&] { return Consumer->Payloads(FrameTopic).size() >= 150; })) << LoggerText();
    Logger->Signal(SIGTERM);
    EXPECT_EQ(Logger->Wait(10000), 0) << LoggerText();
    EXPECT_EQ(CsvRows(Dir.Dir()).size(), 150u);
    const std::string text = LoggerText();
    size_t said = 0;
    for (size_t at = text.find("cannot be written"); at != std::string::npos;
         at = text.find("cannot be written", at + 1))
        ++said;
    EXPECT_EQ(said, 1u) << text;
}

// A password given in the environment is taken out of it: the process's environment no longer
// holds it once the logger runs.
TEST_F(HeadlessMqttTest, APasswordInTheEnvironmentLeavesIt) {
    setenv("BRIMORA_MQTT_PASSWORD", "pw-never-seen-7731", 1);
    Pty line;
    StartPublishing(line.SlavePath());
    unsetenv("BRIMORA_MQTT_PASSWORD");
    ASSERT_TRUE(StatusIs("online")) << LoggerText();
    const std::string environment = ReadFile("/proc/" + std::to_string(Logger->Pid()) + "/environ");
    EXPECT_FALSE(environment.empty());
    EXPECT_EQ(environment.find("pw-never-seen-7731"), std::string::npos);
    Logger->Signal(SIGTERM);
    EXPECT_EQ(Logger->Wait(10000), 0) << LoggerText();
}

// A broker name that leads nowhere is said as such, not as a broker that is down.
TEST_F(HeadlessMqttTest, ABrokerNameThatDoesNotResolveIsSaid) {
    Pty line;
    StartLogger({"--mqtt", "mqtt://no-such-broker.invalid:1883", "--machine", Machine}, line.SlavePath());
    ASSERT_TRUE(LogSays("MQTT broker down")) << LoggerText();
    const std::string said = LoggerText();
    EXPECT_TRUE(said.find("the name \"no-such-broker.invalid\" does not resolve") != std::string::npos ||
                said.find("the name \"no-such-broker.invalid\" cannot be looked up now") != std::string::npos)
        << said;
    EXPECT_EQ(said.find("no broker there"), std::string::npos) << said;
    Logger->Signal(SIGTERM);
    EXPECT_EQ(Logger->Wait(10000), 0) << LoggerText();
}

// A row on disk has its message on disk: killed right after a save, with the broker away, the
// logger leaves in its store a message for every row in its CSV file.
TEST_F(HeadlessMqttTest, ARowOnDiskHasItsMessageInTheStore) {
    Server.Stop();
    Pty line;
    StartLogger({"--mqtt", Server.Url(), "--machine", Machine, "--autosave", "10"}, line.SlavePath());
    ASSERT_TRUE(LogSays("MQTT broker down")) << LoggerText();
    const std::vector<std::string> frames = MachineFrames(300);
    Send(line, frames, 0, 300);
    ASSERT_TRUE(WaitUntil([&] { return CsvRows(Dir.Dir()).size() >= 250; })) << LoggerText();
    Logger->Signal(SIGKILL);
    Logger->Wait(5000);
    const size_t rows = CsvRows(Dir.Dir()).size();
    size_t messages = 0;
    for (const auto &entry : brimora::MessageJournal::ReplayAll(
                                 ReadFile(Dir.File(".mqtt-queue/brimora-" + std::string(Machine) + ".queue")))
                                 .Waiting)
        messages += entry.Leaf == "frame" ? 1 : 0;
    EXPECT_GE(messages, rows);
}

// A store whose ids an earlier run (or a hand) damaged: every message in it is still delivered.
TEST_F(HeadlessMqttTest, AStoreWithAnyIdsIsDelivered) {
    std::filesystem::create_directories(Dir.File(".mqtt-queue"));
    std::string text;
    for (uint64_t i = 0; i < 1500; ++i)
        text +=
            "M " + std::to_string((uint64_t(1) << 44) + (i % 700) * 3) + " frame {\"old\":" + std::to_string(i) + "}\n";
    // Ids of 20 digits and more are taken too.
    text += "M 10000000000000000000 frame {\"old\":1500}\n"
            "M 18446744073709551615 frame {\"old\":1501}\n"
            "M 123456789012345678901234567890 frame {\"old\":1502}\n";
    WriteFile(Dir.File(".mqtt-queue/brimora-" + std::string(Machine) + ".queue"), text);
    Pty line;
    StartPublishing(line.SlavePath());
    ASSERT_TRUE(LogSays("1503 MQTT messages of an earlier run wait for the broker")) << LoggerText();
    ASSERT_TRUE(WaitUntil([&] { return Consumer->Payloads(FrameTopic).size() >= 1503; }, 20000))
        << Consumer->Payloads(FrameTopic).size();
    Logger->Signal(SIGTERM);
    EXPECT_EQ(Logger->Wait(10000), 0) << LoggerText();
    EXPECT_TRUE(brimora::MessageJournal::ReplayAll(
                    ReadFile(Dir.File(".mqtt-queue/brimora-" + std::string(Machine) + ".queue")))
                    .Waiting.empty())
        << "every one was acknowledged";
}

// A store with entries the library cannot publish in the middle (a topic level that is not UTF-8,
// wildcards the broker would end the connection for): they are set aside and said once, and
// every other message is delivered, the first ones and the last ones alike.
TEST_F(HeadlessMqttTest, AStoreWithABadEntryInTheMiddleDeliversEveryOther) {
    std::filesystem::create_directories(Dir.File(".mqtt-queue"));
    std::string text;
    for (int i = 1; i <= 2003; ++i) {
        const std::string leaf = i == 1000 ? "fr\xc3\x28me" : i == 1001 ? "#" : i == 1002 ? "+" : "frame";
        text += "M " + std::to_string(i) + " " + leaf + " {\"old\":" + std::to_string(i) + "}\n";
    }
    WriteFile(Dir.File(".mqtt-queue/brimora-" + std::string(Machine) + ".queue"), text);
    Pty line;
    StartPublishing(line.SlavePath());
    ASSERT_TRUE(LogSays("3 messages in the store cannot be published")) << LoggerText();
    ASSERT_TRUE(WaitUntil([&] { return Consumer->Payloads(FrameTopic).size() >= 2000; }, 20000))
        << Consumer->Payloads(FrameTopic).size() << "\n"
        << LoggerText() << ReadFile(Dir.File("mosquitto.log"));
    const auto frames = Consumer->Payloads(FrameTopic);
    EXPECT_EQ(frames.front(), "{\"old\":1}");
    EXPECT_NE(std::find(frames.begin(), frames.end(), "{\"old\":2003}"), frames.end());
    Logger->Signal(SIGTERM);
    EXPECT_EQ(Logger->Wait(10000), 0) << LoggerText();
    EXPECT_NE(ReadFile(Dir.File(".mqtt-queue/brimora-" + std::string(Machine) + ".queue.rejected")).find("M 1001 # "),
              std::string::npos);
    // Said once: the next start finds a sound store.
    const size_t said = LoggerText().find("cannot be published");
    EXPECT_EQ(LoggerText().find("cannot be published", said + 1), std::string::npos) << LoggerText();
}

// A save of the log persists the messages made so far before its rows reach the disk: it never
// waits for what the worker holds while it publishes a backlog of 100,000 messages, nor while it
// writes a compacted store. The worker is held at those two places; a save returns meanwhile.
TEST_F(HeadlessMqttTest, ASaveNeverWaitsForTheWorker) {
    std::mutex lock;
    std::condition_variable changed;
    std::string heldAt;  // where the worker waits
    int releases = 0;    // each lets one hold go
    bool holding = true; // holds are taken
    const std::thread::id tester = std::this_thread::get_id();
    auto hold = [&](const std::string &where) {
        std::unique_lock<std::mutex> guard(lock);
        if (!holding || !heldAt.empty())
            return;
        heldAt = where;
        const int released = releases;
        changed.notify_all();
        changed.wait_for(guard, std::chrono::seconds(30), [&] { return releases != released; });
    };
    auto waitHeld = [&](const std::string &where) {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(30), [&] { return heldAt == where; });
    };
    auto letGo = [&](bool again) {
        std::lock_guard<std::mutex> guard(lock);
        ++releases;
        heldAt.clear();
        holding = again;
        changed.notify_all();
    };
    brimora::MqttPublisher::Config config;
    config.Address = Server.Address();
    config.MachineId = Machine;
    config.StoreDirectory = Dir.File("store");
    config.QueueLimit = 200000;
    brimora::MqttPublisher publisher(config, {});
    ASSERT_EQ(publisher.Start(), "");
    brimora::MqttPublisher::PublishHook() = [&] { hold("publishing"); };
    const std::string payload = "{\"seq\":1,\"padding\":\"" + std::string(150, 'x') + "\"}";
    for (int i = 0; i < 100000; ++i)
        publisher.PublishFrame(payload);
    publisher.Persist();
    ASSERT_TRUE(waitHeld("publishing"));
    auto saveReturns = [&] {
        publisher.PublishFrame(payload);
        auto save = std::async(std::launch::async, [&] { publisher.Persist(); });
        return save.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    };
    EXPECT_TRUE(saveReturns()) << "a save waited for the worker's publishing";
    brimora::MqttPublisher::PublishHook() = {};
    letGo(false);
    publisher.Stop(std::chrono::milliseconds(0)); // what is not delivered waits for the next start

    // A store far larger than what waits (a queue of 1,000 with the broker away drops the oldest)
    // is compacted while saves go on.
    Server.Stop();
    config.StoreDirectory = Dir.File("small");
    config.QueueLimit = 1000;
    brimora::MqttPublisher small(config, {});
    ASSERT_EQ(small.Start(), "");
    {
        std::lock_guard<std::mutex> guard(lock);
        holding = true;
    }
    brimora::MessageJournal::StepHook() = [&](const char *step) {
        if (std::string(step) == "written" && std::this_thread::get_id() != tester)
            hold("compacting");
    };
    for (int i = 0; i < 60000; ++i) {
        small.PublishFrame(payload);
        if (i % 100 == 99)
            small.Persist();
    }
    ASSERT_TRUE(waitHeld("compacting")) << small.Snapshot().Dropped;
    auto smallSaveReturns = [&] {
        small.PublishFrame(payload);
        auto save = std::async(std::launch::async, [&] { small.Persist(); });
        return save.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    };
    EXPECT_TRUE(smallSaveReturns()) << "a save waited for the worker's compaction";
    brimora::MessageJournal::StepHook() = {};
    letGo(false);
    small.Stop(std::chrono::milliseconds(0));
    // What waited is whole in the compacted store.
    const auto left =
        brimora::MessageJournal::ReplayAll(ReadFile(Dir.File("small/brimora-" + std::string(Machine) + ".queue")))
            .Waiting;
    EXPECT_EQ(left.size(), 1000u);
}

// Each machine's state, retained: connected with its display while frames come, "device lost"
// within 2 s of the machine switched off, and a consumer that subscribes later hears it too.
TEST_F(HeadlessMqttTest, TheMachinesStateIsPublishedAndRetained) {
    const std::string StateTopic = std::string("brimora/") + Machine + "/state";
    auto lastState = [&] {
        const auto all = Consumer->Payloads(StateTopic);
        return all.empty() ? std::string() : all.back();
    };
    auto machine = std::make_unique<Pty>();
    StartLogger({"--mqtt", Server.Url(), "--machine", Machine, "--batch", "L-9"}, machine->SlavePath());
    ASSERT_TRUE(StatusIs("online")) << LoggerText();
    const std::vector<std::string> frames = MachineFrames(100);
    Send(*machine, frames, 0, 100);
    ASSERT_TRUE(WaitUntil([&] {
        const std::string display = JsonField(lastState(), "display1");
        return !display.empty() && display != "<none>";
    })) << lastState();
    EXPECT_EQ(JsonField(lastState(), "line"), "connected");
    EXPECT_EQ(JsonField(lastState(), "batch"), "L-9");
    EXPECT_EQ(JsonField(lastState(), "version"), "1");
    const auto off = std::chrono::steady_clock::now();
    machine.reset(); // switched off
    ASSERT_TRUE(WaitUntil([&] { return JsonField(lastState(), "line") == "device lost"; }, 5000)) << lastState();
    EXPECT_LT(std::chrono::steady_clock::now() - off, std::chrono::seconds(2));
    Subscriber later(Server.Address(), StateTopic);
    ASSERT_TRUE(later.Connect());
    ASSERT_TRUE(WaitUntil([&] { return !later.Payloads(StateTopic).empty(); }));
    EXPECT_EQ(JsonField(later.Payloads(StateTopic).back(), "line"), "device lost") << "retained";
    Logger->Signal(SIGTERM);
    EXPECT_EQ(Logger->Wait(10000), 0) << LoggerText();
}

TEST_F(HeadlessMqttTest, MessagesMadeWhileTheBrokerIsAwayOutliveARestart) {
    Server.Stop();
    const std::vector<std::string> frames = MachineFrames(200);
    std::string first;
    {
        Pty line;
        StartPublishing(line.SlavePath());
        ASSERT_TRUE(LogSays("MQTT broker down")) << LoggerText();
        Send(line, frames, 0, 200);
        ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(Dir.File(".mqtt-queue")); }));
        Logger->Signal(SIGTERM);
        // The queue is given two seconds at most, then the program ends.
        ASSERT_EQ(Logger->Wait(6000), 0) << LoggerText();
    }
    const auto rows = CsvRows(Dir.Dir());
    ASSERT_EQ(rows.size(), 200u);

    ASSERT_TRUE(Server.Restart());
    Pty line;
    StartPublishing(line.SlavePath());
    // The frames and the fills of the first run.
    ASSERT_TRUE(LogSays("MQTT messages of an earlier run wait for the broker")) << LoggerText();
    std::smatch waiting;
    const std::string text = LoggerText();
    ASSERT_TRUE(std::regex_search(text, waiting, std::regex("([0-9]+) MQTT messages of an earlier run")));
    EXPECT_GE(std::stoi(waiting[1]), 200);
    ASSERT_TRUE(WaitUntil([&] { return Consumer->Payloads(FrameTopic).size() >= 200; }, 20000)) << LoggerText();
    const auto published = Consumer->Payloads(FrameTopic);
    const std::string connection = JsonField(published.front(), "connection");
    EXPECT_TRUE(AllOf(Sequences(published, connection), 200));
    EXPECT_EQ(JsonField(published[199], "Weight"), rows.back()[2]);
    // The first run's audit copies (its events and chain links) are kept as its fills are.
    ASSERT_TRUE(WaitUntil([&] { return AuditOfFirstRun(Consumer->Payloads(AuditTopic)) < Consumer->Payloads(AuditTopic).size(); }))
        << "the second run's start follows the first run's copies";
    EXPECT_EQ(Consumer->Payloads(FillTopic).size() + 200 + AuditOfFirstRun(Consumer->Payloads(AuditTopic)),
              size_t(std::stoi(waiting[1])));
    EXPECT_EQ(CsvRows(Dir.Dir()).size(), 200u) << "the second run has a file of its own";
    Logger->Signal(SIGTERM);
    EXPECT_EQ(Logger->Wait(10000), 0) << LoggerText();
}

TEST_F(HeadlessMqttTest, AFullQueueDropsTheOldestFramesAndSaysSo) {
    Server.Stop();
    Pty line;
    StartLogger({"--mqtt", Server.Url(), "--machine", Machine, "--mqtt-queue", "50"}, line.SlavePath());
    ASSERT_TRUE(LogSays("MQTT broker down")) << LoggerText();
    const std::vector<std::string> frames = MachineFrames(200);
    Send(line, frames, 0, 200);
    ASSERT_TRUE(LogSays("MQTT queue full (50 messages): ")) << LoggerText();
    ASSERT_TRUE(Server.Restart());
    ASSERT_TRUE(WaitUntil([&] {
        const auto published = Consumer->Payloads(FrameTopic);
        return !published.empty() && JsonField(published.back(), "seq") == "200";
    })) << LoggerText();
    // Frames go first: every fill is kept, and the newest frames fill the rest of the fifty; the
    // log still has every row.
    const auto published = Consumer->Payloads(FrameTopic);
    const auto seen = Sequences(published, JsonField(published.front(), "connection"));
    ASSERT_TRUE(WaitUntil([&] { return !Consumer->Payloads(FillTopic).empty(); })) << LoggerText();
    const auto fills = Sequences(Consumer->Payloads(FillTopic), JsonField(published.front(), "connection"));
    ASSERT_GT(fills.size(), 0u);
    EXPECT_TRUE(AllOf(fills, fills.size())) << "no fill is dropped to make room";
    // The newest frames fill what fills and audit copies leave of the fifty.
    EXPECT_LT(seen.size(), 50u - fills.size());
    EXPECT_EQ(*seen.begin(), 200u - seen.size() + 1);
    Logger->Signal(SIGTERM);
    EXPECT_EQ(Logger->Wait(10000), 0) << LoggerText();
    // Nor is an audit copy dropped: every event of the trail and every link of every chain.
    size_t events = 0, links = 0;
    for (const auto &entry : std::filesystem::directory_iterator(Dir.Dir())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("audit-", 0) == 0 && entry.path().extension() == ".csv")
            events += brimora::ReadAuditText(ReadFile(entry.path().string())).size();
        if (entry.path().extension() == ".sha256") {
            const std::string chain = ReadFile(entry.path().string());
            links += size_t(std::count(chain.begin(), chain.end(), '\n')) - 1;
        }
    }
    auto copies = [&](const char *kind) {
        size_t n = 0;
        for (const std::string &json : Consumer->Payloads(AuditTopic))
            n += JsonField(json, "kind") == kind ? 1 : 0;
        return n;
    };
    EXPECT_TRUE(WaitUntil([&] { return copies("event") == events && copies("chain") == links; }))
        << copies("event") << " of " << events << " events, " << copies("chain") << " of " << links << " links";
    // What is dropped is what was not delivered.
    std::smatch counts;
    const std::string text = LoggerText();
    ASSERT_TRUE(std::regex_search(text, counts,
                                  std::regex("MQTT: ([0-9]+) messages queued, ([0-9]+) delivered, ([0-9]+) dropped")))
        << text;
    EXPECT_EQ(std::stoi(counts[3]), std::stoi(counts[1]) - std::stoi(counts[2]));
    EXPECT_GT(std::stoi(counts[3]), 0);
    EXPECT_EQ(CsvRows(Dir.Dir()).size(), 200u);
}

// A broker that wants TLS and a login, as a plant's usually does; the consumer reads it on an open
// listener of its own.
class PlantTlsTest : public ProgramTest {
protected:
    void SetUp() override {
        const std::string d = Dir.Dir();
        const std::string make =
            "cd '" + d + "' && openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.crt -days 2 " +
            "-subj '/CN=Plant CA' && openssl req -newkey rsa:2048 -nodes -keyout server.key -out server.csr " +
            "-subj '/CN=localhost' && printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\\n' > ext.cnf && " +
            "openssl x509 -req -in server.csr -CA ca.crt -CAkey ca.key -CAcreateserial -out server.crt -days 2 " +
            "-extfile ext.cnf && touch passwords && mosquitto_passwd -b passwords filler " + Password +
            " && chmod 644 server.key passwords";
        ASSERT_EQ(std::system((make + " >/dev/null 2>&1").c_str()), 0) << make;
        TlsPort = FreeLocalPort();
        // The same certificate on another loopback address, which it does not name.
        OtherNamePort = FreeLocalPort();
        const std::string settings = "cafile " + d + "/ca.crt\ncertfile " + d + "/server.crt\nkeyfile " + d +
                                     "/server.key\nallow_anonymous false\npassword_file " + d + "/passwords\n";
        Server.MoreListeners = "listener " + std::to_string(TlsPort) + " 127.0.0.1\n" + settings + "listener " +
                               std::to_string(OtherNamePort) + " 127.0.0.2\n" + settings;
        ASSERT_TRUE(Server.Start()) << ReadFile(Dir.File("mosquitto.log"));
        Consumer = std::make_unique<Subscriber>(Server.Address(), std::string("brimora/") + Machine + "/#");
        ASSERT_TRUE(Consumer->Connect());
    }
    void TearDown() override { unsetenv("BRIMORA_MQTT_PASSWORD"); }
    void StartWithPassword(const std::string &password, const std::string &port) {
        setenv("BRIMORA_MQTT_PASSWORD", password.c_str(), 1);
        StartLogger({"--mqtt", "mqtts://127.0.0.1:" + std::to_string(TlsPort), "--mqtt-ca", Dir.File("ca.crt"),
                     "--mqtt-user", "filler", "--machine", Machine},
                    port);
        unsetenv("BRIMORA_MQTT_PASSWORD");
    }

    const std::string Password = "pl4nt-s3cret";
    int TlsPort = -1, OtherNamePort = -1;
    Broker Server{Dir.Dir()};
    std::unique_ptr<Subscriber> Consumer;
};

TEST_F(PlantTlsTest, PublishesOverTlsWithALoginAndNeverShowsThePassword) {
    Pty line;
    StartWithPassword(Password, line.SlavePath());
    ASSERT_TRUE(LogSays("MQTT broker up (ssl://127.0.0.1:")) << LoggerText();
    Send(line, MachineFrames(100), 0, 100);
    ASSERT_TRUE(WaitUntil([&] { return Consumer->Payloads(FrameTopic).size() >= 100; })) << LoggerText();
    Logger->Signal(SIGTERM);
    ASSERT_EQ(Logger->Wait(10000), 0) << LoggerText();

    // A wrong password is said as such, and the program still ends cleanly.
    StartWithPassword("wrong-" + Password, line.SlavePath());
    ASSERT_TRUE(WaitUntil([&] {
        const std::string text = LoggerText();
        return text.find("bad user name or password") != std::string::npos ||
               text.find("not authorised") != std::string::npos;
    })) << LoggerText();
    Logger->Signal(SIGTERM);
    EXPECT_EQ(Logger->Wait(10000), 0) << LoggerText();
    EXPECT_EQ(LoggerText().find(Password), std::string::npos) << LoggerText();

    // A broker whose certificate the trust store does not vouch for is refused, and why is said;
    // so is one whose certificate is for another name.
    StartLogger({"--mqtt", "mqtts://127.0.0.1:" + std::to_string(TlsPort), "--machine", "other"}, line.SlavePath());
    ASSERT_TRUE(LogSays("TLS handshake failed: the broker's certificate is not signed by an authority this PC trusts"))
        << LoggerText();
    Logger->Signal(SIGTERM);
    EXPECT_EQ(Logger->Wait(10000), 0) << LoggerText();
    StartLogger({"--mqtt", "mqtts://127.0.0.2:" + std::to_string(OtherNamePort), "--mqtt-ca", Dir.File("ca.crt"),
                 "--machine", "other"},
                line.SlavePath());
    ASSERT_TRUE(LogSays("TLS handshake failed: the broker's certificate is for another host name than 127.0.0.2"))
        << LoggerText();
    Logger->Signal(SIGTERM);
    EXPECT_EQ(Logger->Wait(10000), 0) << LoggerText();
}

TEST_F(HeadlessMqttTest, AStoreTheDiskRefusesLeavesTheMessagesInMemory) {
    // Logging off, and a file-size limit the journal soon reaches: the frames still go out.
    WriteFile(Dir.File("Settings.ini"), "[Settings]\r\nEnableLogging=false\r\n");
    Pty line;
    Logger = std::make_unique<ChildProcess>();
    const std::string command = std::string("ulimit -f 8; exec '") + BRIMORA_DATALOGGER_PATH + "' --headless --port '" +
                                line.SlavePath() + "' --mqtt " + Server.Url() + " --machine " + Machine;
    ASSERT_TRUE(Logger->Start({"/bin/sh", "-c", command}, Dir.Dir(), LoggerLog()));
    ASSERT_TRUE(StatusIs("online")) << LoggerText();
    Send(line, MachineFrames(300), 0, 300);
    ASSERT_TRUE(WaitUntil([&] { return Consumer->Payloads(FrameTopic).size() >= 300; })) << LoggerText();
    Logger->Signal(SIGTERM);
    ASSERT_EQ(Logger->Wait(10000), 0) << LoggerText();
    const std::string text = LoggerText();
    const size_t first = text.find("MQTT message store not written (File too large)");
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find("MQTT message store not written", first + 1), std::string::npos) << "said once: " << text;
    const auto published = Consumer->Payloads(FrameTopic);
    EXPECT_TRUE(AllOf(Sequences(published, JsonField(published.front(), "connection")), 300));
    EXPECT_TRUE(CsvRows(Dir.Dir()).empty());
}
