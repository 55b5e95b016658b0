#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

struct mosquitto;
struct mosquitto_message;

namespace brimora {

// One MQTT 3.1.1 connection to a broker through libmosquitto, the same library on Linux and on
// Windows. A thread of its own makes the connection, runs it and, when it goes or cannot be made,
// tries again after a pause that doubles up to a limit. Each connection is a new client of the
// library, so that nothing it queued for a connection that went is sent again behind the caller's
// back: what was in flight then is the caller's to send again. The handlers run on that thread
// (Published also on a publishing thread, for an answer that came before Publish returned).
class MqttClient {
public:
    struct Options {
        std::string Address; // tcp://host:port or ssl://host:port, an IPv6 host in brackets
        std::string ClientId; // empty: one the library makes up (a clean session only)
        bool CleanSession = true;
        std::string User;
        std::string Password;  // never logged
        std::string CaFile;    // for ssl://; empty: the system's trust store
        std::string WillTopic; // empty: no last will; else said retained at QoS 1
        std::string WillPayload;
        int KeepAliveSeconds = 20;
        int MaxInFlight = 20;
        std::chrono::milliseconds FirstRetry{500};
        std::chrono::milliseconds LastRetry{2000};
        // A connection that has no answer from the broker by then is given up and tried again.
        std::chrono::milliseconds ConnectTimeout{5000};
    };
    struct Handlers {
        std::function<void()> Connected;
        // A connection that went (`wasUp`) or an attempt that failed: why, in words.
        std::function<void(const std::string &why, bool wasUp)> Down;
        // A QoS 1 message acknowledged by the broker: the context it was published with.
        std::function<void(uint64_t context)> Published;
        std::function<void(std::string topic, std::string payload)> Message;
        // The broker's answer to a subscription made on this connection.
        std::function<void()> Subscribed;
    };
    enum class Sent {
        Queued,       // on its way; Published says when the broker has it (QoS 1)
        NotConnected, // no connection now: try again on the next
        Refused,      // the library can never send this message (the reason in `why`)
    };

    MqttClient(Options options, Handlers handlers);
    ~MqttClient();
    MqttClient(const MqttClient &) = delete;
    MqttClient &operator=(const MqttClient &) = delete;

    // Starts connecting; the reason when the options cannot be used.
    std::string Start();
    // Context 0: no Published for this message.
    Sent Publish(const std::string &topic, const std::string &payload, int qos, bool retain, uint64_t context = 0,
                 std::string *why = nullptr);
    // On the current connection; false when there is none.
    bool Subscribe(const std::string &filter, int qos);
    bool Unsubscribe(const std::string &filter);
    bool IsConnected() const { return Up; }
    // Waits up to `flush` for the broker to acknowledge what was published, disconnects cleanly
    // (the last will is not said) and ends the thread. No handler runs after it returns.
    void Stop(std::chrono::milliseconds flush);

    // The host of a broker address (scheme://host:port), without an IPv6 host's brackets.
    static std::string Host(const std::string &address);

private:
    void Run();
    // A client of the library for one connection, or null with the reason.
    mosquitto *Make(std::string &why);
    // Runs one connection from its attempt to its end; why it ended, empty at a stop.
    std::string Connection(mosquitto *client, bool &wasUp);
    std::string Failure(int code, bool wasUp);
    bool OnLoop() const;
    static void OnConnect(mosquitto *, void *self, int code);
    static void OnPublish(mosquitto *, void *self, int mid);
    static void OnMessage(mosquitto *, void *self, const mosquitto_message *message);
    static void OnSubscribe(mosquitto *, void *self, int mid, int count, const int *granted);
    static void OnLog(mosquitto *, void *self, int level, const char *text);

    const Options Settings;
    const Handlers On;
    std::string HostName;
    int Port = 0;
    bool Tls = false;
    std::string CaPath; // as the library opens files

    std::thread Loop;
    // Held by other threads while they use the client, and by the loop to replace it; never
    // while the library runs a connection or calls back.
    mutable std::mutex InstanceLock;
    mosquitto *Instance = nullptr;
    std::atomic<bool> Up{false};

    std::mutex MapLock; // only around the maps, never while calling into the library
    std::map<int, uint64_t> Contexts; // message id -> context, of messages not yet acknowledged
    std::set<int> EarlyAcks;          // answers that came before Publish recorded their id
    int ConnackCode = -1;             // the broker's answer to this attempt (loop thread only)
    std::string LastError;            // the library's last error text (loop thread only)

    std::mutex StopLock;
    std::condition_variable StopWake;
    bool Stopping = false;
    std::chrono::steady_clock::time_point FlushUntil;
};

} // namespace brimora
