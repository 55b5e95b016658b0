#pragma once

#include "core/FillInbox.h"

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace brimora {

class MqttClient;

// Reads back what the plant's machines publish: subscribes, QoS 1, to "brimora/+/status",
// "brimora/+/fill" and "brimora/+/state" (under a bridge's topic prefix when given) with a session the broker keeps
// (clean session off, a fixed client id), so that fills published while the reader was away are delivered when it comes
// back; the frames of the machines it is asked to follow at QoS 0, as only the latest of each
// machine is of use to a view. It only subscribes: it never publishes. Messages are held until the reader takes them, a few times a
// second (of a machine's frames, the latest); the client's thread never waits for the reader.
class MqttSubscriber {
public:
    struct Config {
        std::string Address;  // tcp://host:port or ssl://host:port
        std::string ClientId; // the session the broker keeps for this reader
        std::string User;
        std::string Password;    // never logged
        std::string CaFile;      // empty: the system's trust store
        std::string TopicPrefix; // before "brimora/", ended by "/"; empty for the machines' own broker
        // Where fills wait on disk from their arrival until the caller has stored them (Settled):
        // written before the broker is told they arrived, so that a reader killed at any moment
        // loses none. Empty: in memory only.
        std::string InboxPath;
        // A session the broker keeps (fills wait for the reader while it is away); off, the reader
        // sees only what comes while it runs.
        bool KeepSession = true;
    };
    struct Message {
        std::string Topic;
        std::string Payload;
    };
    // Called once per event ("MQTT broker up", "MQTT broker down (...)"), from the client's thread.
    using EventLog = std::function<void(const std::string &)>;

    MqttSubscriber(Config config, EventLog log);
    ~MqttSubscriber();
    MqttSubscriber(const MqttSubscriber &) = delete;
    MqttSubscriber &operator=(const MqttSubscriber &) = delete;

    // Before Start: the session to read with, and where fills wait on disk (empty: nowhere).
    void SetSession(std::string clientId, bool keep, std::string inbox);
    // Starts connecting (and reconnecting for as long as it runs); the reason when it cannot.
    std::string Start();
    // The status messages and fills received since the last call, oldest first, then the latest
    // frame of each machine that sent one.
    std::vector<Message> Take();
    bool Connected() const;
    // Connected, and the broker has answered the subscriptions made as it connected: from now on
    // nothing published to the machines' topics passes the reader by.
    bool Subscribed() const;
    // Why the broker cannot be reached (the last failure), or empty.
    std::string Problem() const;
    // Everything taken so far is stored: the inbox on disk keeps only what came since.
    void Settled();
    // Why the inbox cannot be written, or empty.
    std::string InboxProblem() const;
    // Receives a machine's frames (a logger that does not publish its state), or no longer; on
    // the thread that starts and stops the reader.
    void FollowFrames(const std::string &machine, bool follow);
    void Stop();

private:
    void OnConnected();
    void Arrived(std::string topic, std::string payload);
    void SetConnected(bool connected, const std::string &why);

    Config Settings; // changed only before Start
    std::mutex Gate;      // held by the client's handlers, and by Stop to end them
    bool Closing = false; // under Gate
    std::set<std::string> Followed; // under Gate: machines whose frames are subscribed to
    const EventLog LogEvent;
    std::unique_ptr<MqttClient> Client;
    mutable std::mutex Lock;
    std::vector<Message> Received;                   // status and fills, in their order
    std::map<std::string, std::string> LatestFrames; // topic -> the latest frame or state
    bool Up = false;
    int UnansweredSubscriptions = -1; // under Lock; -1: none made on this connection yet
    std::string Trouble; // under Lock
    FillInbox Inbox;                           // under Lock
    std::vector<FillInbox::Record> SinceTake;  // fills in the inbox that the caller has not taken
    bool Unsettled = false;                    // fills were taken that the inbox still holds
    std::string InboxTrouble;
};

} // namespace brimora
