#include "link/MqttSubscriber.h"

#include "core/PlantView.h"
#include "link/MqttClient.h"

namespace brimora {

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
    MqttClient::Options options;
    options.Address = Settings.Address;
    options.ClientId = Settings.ClientId;
    options.CleanSession = !Settings.KeepSession;
    options.User = Settings.User;
    options.Password = Settings.Password;
    options.CaFile = Settings.CaFile;
    options.FirstRetry = std::chrono::seconds(1);
    options.LastRetry = std::chrono::seconds(8);
    MqttClient::Handlers handlers;
    handlers.Connected = [this] { OnConnected(); };
    handlers.Down = [this](const std::string &why, bool) {
        std::lock_guard<std::mutex> gate(Gate);
        if (!Closing)
            SetConnected(false, why);
    };
    handlers.Subscribed = [this] {
        std::lock_guard<std::mutex> guard(Lock);
        if (UnansweredSubscriptions > 0)
            --UnansweredSubscriptions;
    };
    handlers.Message = [this](std::string topic, std::string payload) {
        // Taken also while the reader stops: what arrived goes to the inbox on disk all the same.
        // The broker hears that it arrived only once this returns.
        std::lock_guard<std::mutex> gate(Gate);
        Arrived(std::move(topic), std::move(payload));
    };
    Client = std::make_unique<MqttClient>(options, handlers);
    if (std::string why = Client->Start(); !why.empty()) {
        Client.reset();
        return why;
    }
    return std::string();
}

void MqttSubscriber::OnConnected() {
    // The client's thread may still be here while the reader stops: the gate keeps the reader
    // from going under it.
    std::lock_guard<std::mutex> gate(Gate);
    if (Closing)
        return;
    // A kept session keeps the subscriptions too; subscribing again is harmless and covers a
    // broker that lost the session.
    const std::string &prefix = Settings.TopicPrefix;
    int made = 0;
    for (const std::string &filter : PlantTopicFilters(prefix))
        made += Client->Subscribe(filter, 1) ? 1 : 0;
    // Every machine's frames were read by views before the state topic: a session kept from one
    // still has them.
    Client->Unsubscribe(prefix + "brimora/+/frame");
    for (const std::string &machine : Followed)
        made += Client->Subscribe(PlantFramesTopic(prefix, machine), 0) ? 1 : 0;
    {
        // The answers come on this thread, after this handler: the count is in place before them.
        std::lock_guard<std::mutex> guard(Lock);
        UnansweredSubscriptions = made;
    }
    SetConnected(true, std::string());
}

void MqttSubscriber::Stop() {
    if (!Client)
        return;
    {
        // A handler under way ends first; later ones leave the reader alone.
        std::lock_guard<std::mutex> gate(Gate);
        Closing = true;
    }
    Client->Stop(std::chrono::milliseconds(500));
    Client.reset();
}

void MqttSubscriber::Arrived(std::string topic, std::string payload) {
    auto endsWith = [&topic](std::string_view end) {
        return topic.size() > end.size() && topic.compare(topic.size() - end.size(), end.size(), end) == 0;
    };
    // Of frames and states only the latest of each machine counts.
    const bool isFrame = endsWith("/frame") || endsWith("/state");
    constexpr std::string_view fill = "/fill";
    // Fills and audit copies are records: on disk before the broker hears they arrived.
    const bool isFill =
        (topic.size() > fill.size() && topic.compare(topic.size() - fill.size(), fill.size(), fill) == 0) ||
        endsWith("/audit");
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
        // The gate only for the set: the client's thread may wait for the gate in a handler.
        std::lock_guard<std::mutex> gate(Gate);
        if (Closing || (follow ? !Followed.insert(machine).second : Followed.erase(machine) == 0))
            return;
    }
    // Called on the thread that stops the reader, so the client stays while it is used here. Not
    // connected: the next connection subscribes to what is followed then.
    if (Client) {
        const std::string topic = PlantFramesTopic(Settings.TopicPrefix, machine);
        if (follow)
            Client->Subscribe(topic, 0);
        else
            Client->Unsubscribe(topic);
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

bool MqttSubscriber::Subscribed() const {
    std::lock_guard<std::mutex> guard(Lock);
    return Up && UnansweredSubscriptions == 0;
}

void MqttSubscriber::SetConnected(bool connected, const std::string &why) {
    bool changed = false;
    {
        std::lock_guard<std::mutex> guard(Lock);
        changed = Up != connected;
        Up = connected;
        Trouble = connected ? std::string() : why;
        if (!connected)
            UnansweredSubscriptions = -1;
    }
    if (changed && LogEvent)
        LogEvent(connected ? "MQTT broker up" : "MQTT broker down (" + why + ")");
}

} // namespace brimora
