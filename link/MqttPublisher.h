#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace mqtt {
class async_client;
}

namespace brimora {

// Publishes one machine's frames and fills to a plant's MQTT broker, QoS 1, under
// "brimora/<machine id>/". Publishing only queues: a worker thread hands the messages to the client
// library, which keeps them in files while the broker is away (so they survive a restart of the
// program too) and sends them when it is back. The queue is bounded: past the limit the oldest
// message is dropped and counted. Nothing here ever waits for the broker on the caller's thread.
class MqttPublisher {
public:
    struct Config {
        std::string Address;  // as the client library takes it: tcp://host:port or ssl://host:port
        std::string MachineId;
        std::string User;
        std::string Password; // never logged
        std::string CaFile;   // empty: the system's trust store
        std::string StoreDirectory;
        size_t QueueLimit = 100000;
    };
    // Called once per connection event ("MQTT broker up ...", "MQTT broker down ..."), from any
    // thread.
    using EventLog = std::function<void(const std::string &)>;

    MqttPublisher(Config config, EventLog log);
    ~MqttPublisher();
    MqttPublisher(const MqttPublisher &) = delete;
    MqttPublisher &operator=(const MqttPublisher &) = delete;

    // Creates the client and starts connecting. Returns the reason when it cannot (the message
    // store cannot be made, say); empty on success.
    std::string Start();
    void PublishFrame(std::string json) { Enqueue("frame", std::move(json)); }
    void PublishFill(std::string json) { Enqueue("fill", std::move(json)); }
    // Says "offline", gives what is queued up to `flush` to reach the broker, and disconnects.
    // What has not gone stays in the store for the next start.
    void Stop(std::chrono::milliseconds flush);

    struct Counts {
        uint64_t Queued = 0;    // messages given to Publish
        uint64_t Delivered = 0; // acknowledged by the broker (those restored from a store included)
        uint64_t Dropped = 0;   // the oldest, dropped because the queue was full
        bool Connected = false;
    };
    Counts Snapshot() const;

private:
    class Events;
    struct Message {
        std::string Leaf;
        std::string Payload;
    };

    void Enqueue(const char *leaf, std::string payload);
    void Run();
    void Connect();
    void OnConnected();
    void OnLost(const std::string &cause);
    void OnConnectFailed(const std::string &reason);
    void OnDelivered();
    bool HandOver(Message &message);
    void Log(const std::string &text) const;

    const Config Settings;
    const EventLog LogEvent;
    std::unique_ptr<mqtt::async_client> Client;
    std::unique_ptr<Events> Callbacks;

    mutable std::mutex Lock;
    std::condition_variable Wake;
    std::deque<Message> Queue;           // not yet handed to the client library
    bool Stopping = false;
    bool Connecting = false;
    bool ReportedDown = false;           // one "down" line per outage, not one per attempt
    std::chrono::steady_clock::time_point NextAttempt;
    std::chrono::milliseconds Backoff{500};

    std::atomic<bool> IsConnected{false};
    std::atomic<uint64_t> QueuedCount{0};
    std::atomic<uint64_t> DeliveredCount{0};
    std::atomic<uint64_t> DroppedCount{0};
    std::atomic<int64_t> Outstanding{0}; // handed to the library, not yet acknowledged
    uint64_t DroppedReported = 0;
    std::thread Worker;
};

} // namespace brimora
