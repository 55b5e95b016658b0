#pragma once

#include "ChildProcess.h"
#include "TestFiles.h"

#include <mqtt/async_client.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <mutex>
#include <pwd.h>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

// Looks every few milliseconds until the condition holds or the time is up.
inline bool PollUntil(const std::function<bool()> &condition, int timeoutMs) {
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
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (Port <= 0 || attempt > 0)
                Port = FreeLocalPort();
            const passwd *user = getpwuid(geteuid());
            WriteFile(Directory + "/mosquitto.conf",
                      "per_listener_settings true\npersistence true\npersistence_location " + Directory + "/\n" +
                          // As root it would otherwise drop to its own user, which cannot write here.
                          "user " + (user ? user->pw_name : "root") + "\nlistener " + std::to_string(Port) +
                          " 127.0.0.1\nallow_anonymous true\n" + MoreListeners);
            Process = std::make_unique<ChildProcess>();
            if (!Process->Start({BRIMORA_MOSQUITTO_PATH, "-c", Directory + "/mosquitto.conf"}, Directory,
                                Directory + "/mosquitto.log"))
                return false;
            if (PollUntil([&] { return PortAccepts(Port) || !Process->Running(); }, 5000) && Process->Running())
                return true;
            Process.reset();
            if (Restarting)
                return false; // the same port is wanted: no other one will do
        }
        return false;
    }
    // Started again on the same port.
    bool Restart() {
        Restarting = true;
        return Start();
    }
    void Stop() {
        if (!Process)
            return;
        Process->Signal(SIGTERM);
        Process->Wait(5000);
        Process.reset();
    }
    std::string Url() const { return "mqtt://127.0.0.1:" + std::to_string(Port); }
    std::string Address() const { return "tcp://127.0.0.1:" + std::to_string(Port); }
    // Listeners besides the open one, in the broker's configuration language.
    std::string MoreListeners;
    int Pid() const { return Process ? Process->Pid() : -1; }

private:
    std::string Directory;
    int Port = -1;
    bool Restarting = false;
    std::unique_ptr<ChildProcess> Process;
};

// A plant's consumer: subscribed with QoS 1 to a machine's topics, in a session the broker keeps.
class Subscriber {
public:
    Subscriber(const std::string &address, const std::string &topic)
        : Topic(topic), Client(address, "brimora-test-" + std::to_string(std::random_device()()),
                               static_cast<mqtt::iclient_persistence *>(nullptr)) {
        Client.set_message_callback([this](mqtt::const_message_ptr m) {
            std::lock_guard<std::mutex> guard(Lock);
            Received.emplace_back(m->get_topic(), m->to_string());
        });
    }
    ~Subscriber() {
        try {
            Client.disconnect()->wait_for(std::chrono::seconds(2));
        } catch (const mqtt::exception &) {
        }
    }
    bool Connect() {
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
    std::string Topic;
    std::mutex Lock;
    std::vector<std::pair<std::string, std::string>> Received;
    // Last, so that it goes first: its threads deliver into the members above.
    mqtt::async_client Client;
};

// The value of a key of a flat JSON object, as written (strings without their quotes).
inline std::string JsonField(const std::string &json, const std::string &key) {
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
