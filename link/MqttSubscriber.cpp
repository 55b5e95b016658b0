#include "MqttSubscriber.h"

#include "MqttLogin.h"
#include "PlantView.h"

#include <mqtt/async_client.h>

namespace brimora {

class MqttSubscriber::Events : public virtual mqtt::callback, public virtual mqtt::iaction_listener {
public:
    explicit Events(MqttSubscriber &owner) : Owner(owner) {}

    void connected(const std::string &) override {
        // The library's threads may still be here while the reader stops: the gate keeps Stop
        // from taking the client away under them, and them from touching it once it goes.
        std::lock_guard<std::mutex> gate(Owner.Gate);
        if (Owner.Closing)
            return;
        // A kept session keeps the subscriptions too; subscribing again is harmless and covers a
        // broker that lost the session.
        try {
            const std::string &prefix = Owner.Settings.TopicPrefix;
            Owner.Client->subscribe(mqtt::string_collection::create(PlantTopicFilters(prefix)),
                                    mqtt::iasync_client::qos_collection{1, 1, 1});
            // Every machine's frames were read by views before the state topic: a session kept
            // from one still has them.
            Owner.Client->unsubscribe(prefix + "brimora/+/frame");
            for (const std::string &machine : Owner.Followed)
                Owner.Client->subscribe(PlantFramesTopic(prefix, machine), 0);
        } catch (const mqtt::exception &) {
        }
        Owner.SetConnected(true, std::string());
    }
    void connection_lost(const std::string &cause) override {
        std::lock_guard<std::mutex> gate(Owner.Gate);
        if (!Owner.Closing)
            Owner.SetConnected(false, cause);
    }
    void message_arrived(mqtt::const_message_ptr message) override {
        // Taken also while the reader stops: what arrived goes to the inbox on disk all the same.
        std::lock_guard<std::mutex> gate(Owner.Gate);
        Owner.Arrived(message->get_topic(), message->get_payload_str());
    }
    void on_failure(const mqtt::token &token) override {
        // Worked out before the gate: a failed TLS connection is tried again to say why, and Stop
        // does not wait for that.
        const std::string why = ConnectFailure(token, Owner.Settings.Address, Owner.Settings.CaFile);
        std::lock_guard<std::mutex> gate(Owner.Gate);
        if (!Owner.Closing)
            Owner.SetConnected(false, why);
    }
    void on_success(const mqtt::token &) override {}

private:
    MqttSubscriber &Owner;
};

MqttSubscriber::MqttSubscriber(Config config, EventLog log) : Settings(std::move(config)), LogEvent(std::move(log)) {}

MqttSubscriber::~MqttSubscriber() { Stop(); }

void MqttSubscriber::SetSession(std::string clientId, bool keep, std::string inbox) {
    Settings.ClientId = std::move(clientId);
    Settings.KeepSession = keep;
    Settings.InboxPath = std::move(inbox);
}

std::string MqttSubscriber::Start() {
    if (!Settings.InboxPath.empty()) {
        // What a run before received and did not store comes first, as if it had just arrived.
        std::vector<FillInbox::Record> left;
        std::lock_guard<std::mutex> guard(Lock);
        InboxTrouble = Inbox.Open(Settings.InboxPath, left);
        for (FillInbox::Record &r : left) {
            SinceTake.push_back(r);
            Received.push_back({std::move(r.first), std::move(r.second)});
        }
    }
    try {
        Client = std::make_unique<mqtt::async_client>(Settings.Address, Settings.ClientId,
                                                      mqtt::create_options(MQTTVERSION_3_1_1),
                                                      static_cast<mqtt::iclient_persistence *>(nullptr));
        Callbacks = std::make_unique<Events>(*this);
        Client->set_callback(*Callbacks);
        auto builder = mqtt::connect_options_builder()
                           .mqtt_version(MQTTVERSION_3_1_1)
                           .clean_session(!Settings.KeepSession)
                           .keep_alive_interval(std::chrono::seconds(20))
                           .connect_timeout(std::chrono::seconds(5))
                           .automatic_reconnect(std::chrono::seconds(1), std::chrono::seconds(8));
        AddLoginAndTls(builder, Settings.Address, Settings.User, Settings.Password, Settings.CaFile);
        Client->connect(builder.finalize(), nullptr, *Callbacks);
    } catch (const mqtt::exception &e) {
        return "the MQTT client could not be made: " + e.get_error_str();
    }
    return std::string();
}

void MqttSubscriber::Stop() {
    if (!Client)
        return;
    {
        // A callback under way ends first; later ones leave the client alone.
        std::lock_guard<std::mutex> gate(Gate);
        Closing = true;
    }
    // A client that is reconnecting refuses a disconnect and the removal of its callbacks alike;
    // the reader goes either way.
    try {
        if (Client->is_connected())
            Client->disconnect(std::chrono::milliseconds(500).count())->wait_for(std::chrono::seconds(2));
    } catch (const mqtt::exception &) {
    }
    try {
        Client->disable_callbacks();
    } catch (const mqtt::exception &) {
    }
    Client.reset();
    Callbacks.reset();
}

void MqttSubscriber::Arrived(std::string topic, std::string payload) {
    auto endsWith = [&topic](std::string_view end) {
        return topic.size() > end.size() && topic.compare(topic.size() - end.size(), end.size(), end) == 0;
    };
    // Of frames and states only the latest of each machine counts.
    const bool isFrame = endsWith("/frame") || endsWith("/state");
    constexpr std::string_view fill = "/fill";
    const bool isFill =
        topic.size() > fill.size() && topic.compare(topic.size() - fill.size(), fill.size(), fill) == 0;
    std::lock_guard<std::mutex> guard(Lock);
    // Of a machine's frames only the latest is of use to a view: one waits per machine.
    if (isFrame) {
        LatestFrames[std::move(topic)] = std::move(payload);
        return;
    }
    // On disk before this returns: the library tells the broker it arrived only then.
    if (isFill && Inbox.IsOpen()) {
        if (!Inbox.Add(topic, payload) && InboxTrouble.empty())
            InboxTrouble = "the disk refuses it";
        SinceTake.emplace_back(topic, payload);
    }
    Received.push_back({std::move(topic), std::move(payload)});
}

void MqttSubscriber::Settled() {
    std::lock_guard<std::mutex> guard(Lock);
    if (!Unsettled || !Inbox.IsOpen())
        return;
    const std::string error = Inbox.Settle(SinceTake);
    if (error.empty())
        Unsettled = false;
    InboxTrouble = error;
}

void MqttSubscriber::FollowFrames(const std::string &machine, bool follow) {
    {
        // The gate only for the set: the library's threads hold its own lock while they wait for
        // the gate in a callback, so the library is never called under it.
        std::lock_guard<std::mutex> gate(Gate);
        if (Closing || (follow ? !Followed.insert(machine).second : Followed.erase(machine) == 0))
            return;
    }
    // Called on the thread that stops the reader, so the client stays while it is used here. Not
    // connected: the next connection subscribes to what is followed then.
    try {
        if (Client && Client->is_connected()) {
            const std::string topic = PlantFramesTopic(Settings.TopicPrefix, machine);
            if (follow)
                Client->subscribe(topic, 0);
            else
                Client->unsubscribe(topic);
        }
    } catch (const mqtt::exception &) {
    }
}

std::string MqttSubscriber::InboxProblem() const {
    std::lock_guard<std::mutex> guard(Lock);
    return InboxTrouble;
}

std::vector<MqttSubscriber::Message> MqttSubscriber::Take() {
    std::lock_guard<std::mutex> guard(Lock);
    std::vector<Message> taken;
    taken.swap(Received);
    Unsettled = Unsettled || !SinceTake.empty();
    SinceTake.clear();
    for (auto &[topic, payload] : LatestFrames)
        taken.push_back({topic, std::move(payload)});
    LatestFrames.clear();
    return taken;
}

std::string MqttSubscriber::Problem() const {
    std::lock_guard<std::mutex> guard(Lock);
    return Trouble;
}

bool MqttSubscriber::Connected() const {
    std::lock_guard<std::mutex> guard(Lock);
    return Up;
}

void MqttSubscriber::SetConnected(bool connected, const std::string &why) {
    bool changed = false;
    {
        std::lock_guard<std::mutex> guard(Lock);
        changed = Up != connected;
        Up = connected;
        Trouble = connected ? std::string() : why;
    }
    if (changed && LogEvent)
        LogEvent(connected ? "MQTT broker up" : "MQTT broker down (" + why + ")");
}

} // namespace brimora
