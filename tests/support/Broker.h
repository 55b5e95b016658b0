#pragma once

#include "tests/core/TestFiles.h"
#include "tests/support/ChildProcess.h"

#include <mosquitto.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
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
                      // No limit on what waits for a slow consumer: a test reads every message.
                      "per_listener_settings true\nmax_queued_messages 0\npersistence true\npersistence_location " +
                          Directory + "/\n" +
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

// A machine or a consumer of the tests' own: Mosquitto's library with its own thread and its own
// reconnects, not the program's client, so that a fault in that client cannot hide itself.
class TestClient {
public:
    // `address`: tcp://host:port. An empty id is made up (a clean session only).
    explicit TestClient(const std::string &address, const std::string &id = "", bool cleanSession = true) {
        static const int initialised = mosquitto_lib_init();
        (void)initialised;
        const size_t colon = address.rfind(':');
        Host = address.substr(address.find("://") + 3, colon - address.find("://") - 3);
        Port = std::atoi(address.c_str() + colon + 1);
        Client = mosquitto_new(id.empty() ? nullptr : id.c_str(), cleanSession, this);
        mosquitto_int_option(Client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
        mosquitto_reconnect_delay_set(Client, 1, 1, false);
        mosquitto_connect_callback_set(Client, [](mosquitto *m, void *self, int rc) {
            auto *c = static_cast<TestClient *>(self);
            // Subscribed again at every connection: a broker that was killed may have lost the session.
            for (const auto &[filter, qos] : c->Always)
                mosquitto_subscribe(m, nullptr, filter.c_str(), qos);
            c->Note([&](TestClient &t) { t.Connected = rc == 0; });
        });
        mosquitto_disconnect_callback_set(Client, [](mosquitto *, void *self, int) {
            static_cast<TestClient *>(self)->Note([&](TestClient &c) { c.Connected = false; });
        });
        mosquitto_publish_callback_set(Client, [](mosquitto *, void *self, int mid) {
            static_cast<TestClient *>(self)->Note([&](TestClient &c) { c.Acknowledged.push_back(mid); });
        });
        mosquitto_subscribe_callback_set(Client, [](mosquitto *, void *self, int mid, int, const int *) {
            static_cast<TestClient *>(self)->Note([&](TestClient &c) { c.Acknowledged.push_back(mid); });
        });
        mosquitto_message_callback_set(Client, [](mosquitto *, void *self, const mosquitto_message *m) {
            std::string payload(static_cast<const char *>(m->payload), size_t(m->payloadlen));
            auto *c = static_cast<TestClient *>(self);
            if (c->Each) {
                c->Each(m->topic, payload);
                return;
            }
            c->Note(
                [&](TestClient &c) { c.Received.emplace_back(m->topic, std::move(payload)); });
        });
    }
    ~TestClient() {
        Disconnect();
        mosquitto_destroy(Client);
    }
    void Disconnect() {
        if (!Running)
            return;
        mosquitto_disconnect(Client);
        mosquitto_loop_stop(Client, false);
        Running = false;
    }
    TestClient(const TestClient &) = delete;
    TestClient &operator=(const TestClient &) = delete;

    bool Connect(int timeoutMs = 5000) {
        if (mosquitto_connect_async(Client, Host.c_str(), Port, 20) != MOSQ_ERR_SUCCESS)
            return false;
        Running = mosquitto_loop_start(Client) == MOSQ_ERR_SUCCESS;
        return Running && WaitFor([this] { return Connected; }, timeoutMs);
    }
    // QoS 1 waits for the broker's acknowledgement, unless told not to.
    bool Publish(const std::string &topic, const std::string &payload, int qos = 1, bool retain = false,
                 bool wait = true) {
        int mid = 0;
        if (mosquitto_publish(Client, &mid, topic.c_str(), int(payload.size()), payload.data(), qos, retain) !=
            MOSQ_ERR_SUCCESS)
            return false;
        return qos == 0 || !wait || WaitFor([&] { return Answered(mid); }, 5000);
    }
    // Before Connect: each message to `each` (on the library's thread) instead of Messages.
    void OnEachMessage(std::function<void(const std::string &, const std::string &)> each) { Each = std::move(each); }
    // Before Connect: subscribed at every connection.
    void SubscribeAlways(const std::string &filter, int qos) { Always.emplace_back(filter, qos); }
    void MaxInFlight(unsigned count) { mosquitto_max_inflight_messages_set(Client, count); }
    bool Subscribe(const std::string &filter, int qos = 1) {
        int mid = 0;
        return mosquitto_subscribe(Client, &mid, filter.c_str(), qos) == MOSQ_ERR_SUCCESS &&
               WaitFor([&] { return Answered(mid); }, 5000);
    }
    std::vector<std::pair<std::string, std::string>> Messages() {
        std::lock_guard<std::mutex> guard(Lock);
        return Received;
    }

private:
    template <class F> void Note(F change) {
        {
            std::lock_guard<std::mutex> guard(Lock);
            change(*this);
        }
        Changed.notify_all();
    }
    bool Answered(int mid) { // with the lock held
        for (size_t i = 0; i < Acknowledged.size(); ++i)
            if (Acknowledged[i] == mid) {
                Acknowledged.erase(Acknowledged.begin() + long(i));
                return true;
            }
        return false;
    }
    template <class F> bool WaitFor(F condition, int timeoutMs) {
        std::unique_lock<std::mutex> guard(Lock);
        return Changed.wait_for(guard, std::chrono::milliseconds(timeoutMs), condition);
    }

    std::string Host;
    int Port = 0;
    mosquitto *Client = nullptr;
    bool Running = false;
    std::function<void(const std::string &, const std::string &)> Each;
    std::vector<std::pair<std::string, int>> Always;
    std::mutex Lock;
    std::condition_variable Changed;
    bool Connected = false;
    std::vector<int> Acknowledged;
    std::vector<std::pair<std::string, std::string>> Received;
};

// Publishes one message, QoS 1, on a connection of its own; true once the broker has it.
inline bool PublishOnce(const std::string &address, const std::string &topic, const std::string &payload,
                        bool retained = false) {
    TestClient client(address);
    return client.Connect() && client.Publish(topic, payload, 1, retained);
}

// A plant's consumer: subscribed with QoS 1 to a machine's topics, in a session the broker keeps
// (it reconnects by itself after a restart of the broker).
class Subscriber {
public:
    Subscriber(const std::string &address, const std::string &topic)
        : Topic(topic), Client(address, "brimora-test-" + std::to_string(std::random_device()()), false) {}
    bool Connect() { return Client.Connect() && Client.Subscribe(Topic, 1); }
    std::vector<std::pair<std::string, std::string>> Messages() { return Client.Messages(); }
    std::vector<std::string> Payloads(const std::string &topic) {
        std::vector<std::string> out;
        for (const auto &[t, payload] : Messages())
            if (t == topic)
                out.push_back(payload);
        return out;
    }

private:
    std::string Topic;
    TestClient Client;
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
