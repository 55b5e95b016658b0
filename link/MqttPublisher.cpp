#include "MqttPublisher.h"

#include "PlantMessages.h"

#include <mqtt/async_client.h>

#include <filesystem>

namespace brimora {

namespace {

constexpr int QoS = 1;
constexpr auto MaxBackoff = std::chrono::milliseconds(5000);

std::string Reason(const mqtt::token &token) {
    const int rc = token.get_return_code();
    return rc == 0 ? std::string("no answer") : mqtt::exception::error_str(rc);
}

} // namespace

// The client library's callbacks, on its own threads.
class MqttPublisher::Events : public mqtt::callback, public mqtt::iaction_listener {
public:
    explicit Events(MqttPublisher &owner) : Owner(owner) {}
    void connected(const std::string &) override { Owner.OnConnected(); }
    void connection_lost(const std::string &cause) override { Owner.OnLost(cause); }
    void delivery_complete(mqtt::delivery_token_ptr) override { Owner.OnDelivered(); }
    // The connect attempt's listener.
    void on_success(const mqtt::token &) override {}
    void on_failure(const mqtt::token &token) override { Owner.OnConnectFailed(Reason(token)); }

private:
    MqttPublisher &Owner;
};

MqttPublisher::MqttPublisher(Config config, EventLog log) : Settings(std::move(config)), LogEvent(std::move(log)) {}

MqttPublisher::~MqttPublisher() { Stop(std::chrono::milliseconds(0)); }

std::string MqttPublisher::Start() {
    std::error_code error;
    std::filesystem::create_directories(Settings.StoreDirectory, error);
    if (error)
        return "the message store \"" + Settings.StoreDirectory + "\" could not be made: " + error.message();
    mqtt::create_options options(MQTTVERSION_3_1_1);
    // Sent while the broker is away, from the first message on: held in the store until it is back.
    options.set_send_while_disconnected(true, true);
    options.set_max_buffered_messages(int(Settings.QueueLimit));
    options.set_delete_oldest_messages(true);
    options.set_restore_messages(true);
    try {
        Client = std::make_unique<mqtt::async_client>(Settings.Address, "brimora-" + Settings.MachineId, options,
                                                      Settings.StoreDirectory);
    } catch (const mqtt::exception &e) {
        return "the MQTT client could not be made: " + e.get_error_str();
    }
    Callbacks = std::make_unique<Events>(*this);
    Client->set_callback(*Callbacks);
    Worker = std::thread([this] { Run(); });
    return std::string();
}

void MqttPublisher::Enqueue(const char *leaf, std::string payload) {
    {
        std::lock_guard<std::mutex> guard(Lock);
        if (Stopping)
            return;
        if (Queue.size() >= Settings.QueueLimit) {
            Queue.pop_front();
            ++DroppedCount;
        }
        Queue.push_back({leaf, std::move(payload)});
    }
    ++QueuedCount;
    Wake.notify_one();
}

void MqttPublisher::Run() {
    std::unique_lock<std::mutex> guard(Lock);
    NextAttempt = std::chrono::steady_clock::now();
    while (!Stopping) {
        if (!IsConnected && !Connecting && std::chrono::steady_clock::now() >= NextAttempt) {
            Connecting = true;
            guard.unlock();
            Connect();
            guard.lock();
            continue;
        }
        while (!Queue.empty() && !Stopping) {
            Message message = std::move(Queue.front());
            Queue.pop_front();
            guard.unlock();
            const bool handed = HandOver(message);
            guard.lock();
            if (!handed) {
                Queue.push_front(std::move(message));
                break;
            }
        }
        if (DroppedCount != DroppedReported) {
            const uint64_t dropped = DroppedCount;
            DroppedReported = dropped;
            guard.unlock();
            Log("MQTT queue full (" + std::to_string(Settings.QueueLimit) + " messages): " +
                std::to_string(dropped) + " oldest messages dropped so far");
            guard.lock();
        }
        Wake.wait_until(guard, std::min(NextAttempt, std::chrono::steady_clock::now() + std::chrono::seconds(1)),
                        [this] { return Stopping || !Queue.empty(); });
    }
}

bool MqttPublisher::HandOver(Message &message) {
    // The library keeps QueueLimit messages while the broker is away and drops its oldest beyond;
    // the count of those is ours.
    if (!IsConnected && Outstanding >= int64_t(Settings.QueueLimit)) {
        ++DroppedCount;
        --Outstanding;
    }
    try {
        Client->publish(mqtt::make_message(PlantTopic(Settings.MachineId, message.Leaf), message.Payload, QoS, false));
        ++Outstanding;
        return true;
    } catch (const mqtt::exception &e) {
        // Refused for now (the library's own limits): kept, and tried again shortly.
        Log("MQTT publish refused: " + e.get_error_str());
        std::lock_guard<std::mutex> guard(Lock);
        NextAttempt = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        return false;
    }
}

void MqttPublisher::Connect() {
    auto builder = mqtt::connect_options_builder()
                       .mqtt_version(MQTTVERSION_3_1_1)
                       // The session outlives a connection, so what was in flight when the broker went
                       // is sent again rather than forgotten.
                       .clean_session(false)
                       .keep_alive_interval(std::chrono::seconds(20))
                       .connect_timeout(std::chrono::seconds(5))
                       .will(mqtt::message(PlantTopic(Settings.MachineId, "status"), StatusOffline, QoS, true));
    if (!Settings.User.empty())
        builder.user_name(Settings.User).password(Settings.Password);
    if (Settings.Address.rfind("ssl://", 0) == 0) {
        auto ssl = mqtt::ssl_options_builder().enable_server_cert_auth(true).verify(true);
        if (!Settings.CaFile.empty())
            ssl.trust_store(Settings.CaFile);
        builder.ssl(ssl.finalize());
    }
    try {
        Client->connect(builder.finalize(), nullptr, *Callbacks);
    } catch (const mqtt::exception &e) {
        OnConnectFailed(e.get_error_str());
    }
}

void MqttPublisher::OnConnected() {
    {
        std::lock_guard<std::mutex> guard(Lock);
        Connecting = false;
        ReportedDown = false;
        Backoff = std::chrono::milliseconds(500);
    }
    IsConnected = true;
    Log("MQTT broker up (" + Settings.Address + ")");
    try {
        Client->publish(mqtt::make_message(PlantTopic(Settings.MachineId, "status"), StatusOnline, QoS, true));
    } catch (const mqtt::exception &e) {
        Log("MQTT status not published: " + e.get_error_str());
    }
    Wake.notify_one();
}

void MqttPublisher::OnLost(const std::string &cause) {
    IsConnected = false;
    {
        std::lock_guard<std::mutex> guard(Lock);
        Connecting = false;
        ReportedDown = true;
        NextAttempt = std::chrono::steady_clock::now() + Backoff;
    }
    Log("MQTT broker down (" + (cause.empty() ? std::string("connection lost") : cause) +
        "); messages are kept until it is back");
    Wake.notify_one();
}

void MqttPublisher::OnConnectFailed(const std::string &reason) {
    bool report = false;
    {
        std::lock_guard<std::mutex> guard(Lock);
        Connecting = false;
        report = !ReportedDown;
        ReportedDown = true;
        NextAttempt = std::chrono::steady_clock::now() + Backoff;
        Backoff = std::min(Backoff * 2, MaxBackoff);
    }
    if (report)
        Log("MQTT broker down (" + Settings.Address + ": " + reason + "); messages are kept until it is back");
    Wake.notify_one();
}

void MqttPublisher::OnDelivered() {
    ++DeliveredCount;
    // Messages restored from the store of an earlier run were never counted in.
    if (--Outstanding < 0)
        Outstanding = 0;
}

void MqttPublisher::Stop(std::chrono::milliseconds flush) {
    {
        std::lock_guard<std::mutex> guard(Lock);
        if (!Worker.joinable())
            return;
        Stopping = true;
    }
    Wake.notify_one();
    Worker.join();
    const auto deadline = std::chrono::steady_clock::now() + flush;
    // What the worker had not handed over yet goes to the library (and its store) now.
    for (Message &message : Queue)
        if (!HandOver(message))
            break;
    Queue.clear();
    if (IsConnected) {
        try {
            Client->publish(mqtt::make_message(PlantTopic(Settings.MachineId, "status"), StatusOffline, QoS, true));
        } catch (const mqtt::exception &) {
        }
        while (IsConnected && Outstanding > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The "offline" message has no count of its own: give it a moment to be acknowledged.
        while (IsConnected && !Client->get_pending_delivery_tokens().empty() &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    try {
        Client->disconnect(std::chrono::milliseconds(200))->wait_for(std::chrono::milliseconds(500));
    } catch (const mqtt::exception &) {
        // Not connected: nothing to say goodbye to; the store keeps the rest.
    }
    Client->disable_callbacks();
    Client.reset();
}

MqttPublisher::Counts MqttPublisher::Snapshot() const {
    Counts c;
    c.Queued = QueuedCount;
    c.Delivered = DeliveredCount;
    c.Dropped = DroppedCount;
    c.Connected = IsConnected;
    return c;
}

void MqttPublisher::Log(const std::string &text) const {
    if (LogEvent)
        LogEvent(text);
}

} // namespace brimora
