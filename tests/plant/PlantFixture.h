/*
 * Supplies what the end-to-end tests put around the logger process. MachineFrames() simulates a
 * machine, Send() plays its frames into a pseudo-terminal, and the logger that PlantTest starts on
 * the other end writes CSV files, which CsvRows() reads back. For MQTT, Broker runs a local server
 * and Subscriber collects what arrives there. Everything runs in processes and threads of its own,
 * so tests wait for results with WaitUntil() instead of expecting them at once.
 */
#pragma once

#include "Batch.h"
#include "ChildProcess.h"
#include "Machine.h"
#include "Pty.h"
#include "TestFiles.h"

#include <mqtt/async_client.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <pwd.h>
#include <random>
#include <thread>
#include <unistd.h>

// Waits for a condition, looking every few milliseconds.
inline bool WaitUntil(const std::function<bool()> &condition, int timeoutMs = 10000) {
    // The condition is tested before the deadline, so it runs at least once even with a timeout of
    // 0. The steady clock keeps the wait unaffected by changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// A real Mosquitto broker on a free loopback port, keeping its sessions across a restart.
class Broker {
public:
    explicit Broker(const std::string &directory) : Directory(directory) {}
    ~Broker() { Stop(); }

    bool Start() {
        // A port found free can be taken by another process before the broker binds it, hence
        // several tries.
        for (int attempt = 0; attempt < 5; ++attempt) {
            // The first try keeps a port that is already known, which is what lets Restart() come
            // back at the same address. Later tries pick a new one.
            if (Port <= 0 || attempt > 0)
                Port = FreeLocalPort();
            const passwd *user = getpwuid(geteuid());
            WriteFile(Directory + "/mosquitto.conf",
                      "listener " + std::to_string(Port) + " 127.0.0.1\nallow_anonymous true\npersistence true\n" +
                          "persistence_location " + Directory + "/\n" +
                          // As root it would otherwise drop to its own user, which cannot write here.
                          "user " + (user ? user->pw_name : "root") + "\n");
            Process = std::make_unique<ChildProcess>();
            if (!Process->Start({BRIMORA_MOSQUITTO_PATH, "-c", Directory + "/mosquitto.conf"}, Directory,
                                Directory + "/mosquitto.log"))
                return false;
            // The wait also ends when the broker dies, so a lost port does not cost the full 5
            // seconds. Running() is asked again afterwards because the port may be accepting
            // connections for some other program.
            if (WaitUntil([&] { return PortAccepts(Port) || !Process->Running(); }, 5000) && Process->Running())
                return true;
            Process.reset();
            if (Restarting)
                return false; // the same port is wanted: no other one will do
        }
        return false;
    }
    // Started again on the same port.
    bool Restart() {
        // Call Stop() first, so that the broker can end in order and store its sessions. The flag
        // stays set, so later starts of this object also make a single try.
        Restarting = true;
        return Start();
    }
    void Stop() {
        if (!Process)
            return;
        // Mosquitto writes its stored sessions when it ends on SIGTERM, so it is given time to
        // finish before the process object goes.
        Process->Signal(SIGTERM);
        Process->Wait(5000);
        Process.reset();
    }
    // The same endpoint in two spellings: this one for the logger's --mqtt option, the next for
    // the Paho client.
    std::string Url() const { return "mqtt://127.0.0.1:" + std::to_string(Port); }
    std::string Address() const { return "tcp://127.0.0.1:" + std::to_string(Port); }

private:
    std::string Directory;
    // Chosen by the first Start(). The addresses above are of no use before that.
    int Port = -1;
    bool Restarting = false;
    std::unique_ptr<ChildProcess> Process;
};

// A plant's consumer: subscribed with QoS 1 to a machine's topics, in a session the broker keeps.
class Subscriber {
public:
    // The random id keeps runs apart, since a broker ties a stored session to the client id and
    // drops an older connection that uses the same one. The typed null pointer picks the
    // constructor overload and means no storage on the client's side.
    Subscriber(const std::string &address, const std::string &topic)
        : Client(address, "brimora-test-" + std::to_string(std::random_device()()),
                 static_cast<mqtt::iclient_persistence *>(nullptr)),
          Topic(topic) {
        // Set before connecting, because a kept session can deliver queued messages as soon as the
        // link is up. The callback runs on the client library's thread, hence the lock.
        Client.set_message_callback([this](mqtt::const_message_ptr m) {
            std::lock_guard<std::mutex> guard(Lock);
            Received.emplace_back(m->get_topic(), m->to_string());
        });
    }
    ~Subscriber() {
        // Disconnecting throws when there is no connection, and an exception must not leave a
        // destructor.
        try {
            Client.disconnect()->wait_for(std::chrono::seconds(2));
        } catch (const mqtt::exception &) {
        }
    }
    bool Connect() {
        // Without a clean session the broker holds QoS 1 messages while this client is away. The
        // short reconnect delays make it return soon after a broker restart.
        auto options = mqtt::connect_options_builder()
                           .clean_session(false)
                           .automatic_reconnect(std::chrono::milliseconds(100), std::chrono::milliseconds(500))
                           .finalize();
        try {
            if (!Client.connect(options)->wait_for(std::chrono::seconds(5)))
                return false;
            return Client.subscribe(Topic, 1)->wait_for(std::chrono::seconds(5));
        } catch (const mqtt::exception &) {
            return false;
        }
    }
    std::vector<std::pair<std::string, std::string>> Messages() {
        // Hands out a copy, so callers can go through it while more messages arrive. QoS 1 may
        // deliver a message twice, and both copies stay in the list.
        std::lock_guard<std::mutex> guard(Lock);
        return Received;
    }
    std::vector<std::string> Payloads(const std::string &topic) {
        std::vector<std::string> out;
        for (const auto &[t, payload] : Messages())
            if (t == topic)
                out.push_back(payload);
        return out;
    }

private:
    mqtt::async_client Client;
    std::string Topic;
    std::mutex Lock;
    std::vector<std::pair<std::string, std::string>> Received;
};

// The value of a key of a flat JSON object, as written (strings without their quotes).
inline std::string JsonField(const std::string &json, const std::string &key) {
    // Expects no blank after the colon and no escaped quotes in the value. From {"a":1,"b":"x"}
    // key a gives 1 and key b gives x.
    const std::string mark = "\"" + key + "\":";
    const size_t at = json.find(mark);
    if (at == std::string::npos)
        return "<none>";
    size_t begin = at + mark.size();
    if (json[begin] == '"') {
        const size_t end = json.find('"', begin + 1);
        return json.substr(begin + 1, end - begin - 1);
    }
    const size_t end = json.find_first_of(",}", begin);
    return json.substr(begin, end - begin);
}

// Frames of a machine at work: automatic fills, the container taken off after each.
inline std::vector<std::string> MachineFrames(size_t count) {
    brimora::sim::Machine::Options options;
    options.SelfCheck = 0;
    options.FlowPerSecond = 2000;
    options.TakeOffSeconds = 0.4;
    options.OvershootMean = 6;
    options.OvershootSpread = 2;
    brimora::sim::Machine machine(options);
    std::vector<std::string> frames;
    // Takes one fill per 20 frames wanted, plus one: 300 frames ask for 16 fills. Surplus frames
    // are dropped here and a shortfall is made up below, so the result has exactly count frames.
    brimora::sim::RunAutomaticFills(machine, int(count / 20) + 1, 0.02, [&](const std::string &frame, double) {
        if (frames.size() < count)
            frames.push_back(frame);
    });
    while (frames.size() < count)
        frames.push_back(machine.Frame());
    return frames;
}

// Plays frames on the machine's end of the line, at about a thousand a second.
inline void Send(Pty &line, const std::vector<std::string> &frames, size_t from, size_t to) {
    std::string chunk;
    for (size_t i = from; i < to; ++i) {
        chunk += frames[i] + "\r\n";
        // Ten frames and a pause of 10 ms give the rate. The second test sends the remainder: for
        // 0 to 12, writes follow frames 9 and 11. The end index must not exceed the number of
        // frames.
        if ((i + 1) % 10 == 0 || i + 1 == to) {
            line.Write(chunk);
            chunk.clear();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
}

// The CSV rows (without the header) of the log files in a folder, file by file in name order.
inline std::vector<std::vector<std::string>> CsvRows(const std::string &directory,
                                                     std::vector<std::string> *files = nullptr) {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        // The suffix is 7 characters long, and the size test keeps the subtraction from wrapping
        // on shorter names. Fills files end differently and are left out.
        if (name.size() > 7 && (name.substr(name.size() - 7) == "-gr.csv" || name.substr(name.size() - 7) == "-dg.csv"))
            names.push_back(entry.path().string());
    }
    // A directory is listed in no particular order, so sorting is what makes the row order
    // repeatable.
    std::sort(names.begin(), names.end());
    if (files)
        *files = names;
    std::vector<std::vector<std::string>> rows;
    for (const std::string &file : names) {
        std::istringstream in(ReadFile(file));
        std::string line;
        std::getline(in, line); // header
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            std::vector<std::string> cells;
            std::istringstream cellsIn(line);
            std::string cell;
            // Splits at every comma without regard to quotes, and an empty cell at the very end of
            // a row is not counted.
            while (std::getline(cellsIn, cell, ','))
                cells.push_back(cell);
            rows.push_back(cells);
        }
    }
    return rows;
}

// The headless logger, started in a scratch folder with its output there.
class PlantTest : public ::testing::Test {
protected:
    void StartLogger(const std::vector<std::string> &extra, const std::string &port) {
        std::vector<std::string> arguments = {
            BRIMORA_DATALOGGER_PATH, "--headless", "--port", port, "--output", Dir.Dir(), "--autosave", "100"};
        // Extra options go after the fixed ones.
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        Logger = std::make_unique<ChildProcess>();
        // A failed assertion leaves only this function, not the test that called it, so tests go
        // on to wait for a line in the log.
        ASSERT_TRUE(Logger->Start(arguments, Dir.Dir(), LoggerLog()));
    }
    std::string LoggerLog() const { return Dir.File("logger.log"); }
    std::string LoggerText() const { return ReadFile(LoggerLog()); }
    bool LogSays(const std::string &text, int timeoutMs = 10000) {
        // Searches the whole log each time, so a text that was already there from an earlier event
        // matches at once.
        return WaitUntil([&] { return LoggerText().find(text) != std::string::npos; }, timeoutMs);
    }

    // Declared before Logger, so that the process object is destroyed before the folder it works
    // in.
    ScratchDirectory Dir;
    std::unique_ptr<ChildProcess> Logger;
};
