#pragma once

#include "core/MessageJournal.h"
#include "core/PlantSettings.h"
#include "link/MessageStore.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace brimora {

class MqttClient;

// Publishes one machine's frames and fills to a plant's MQTT broker, QoS 1, under
// "brimora/<machine id>/". Publishing only queues: a worker thread keeps every message in a
// journal on disk until the broker has acknowledged it, sends it whenever the broker is there and
// sends again what was in flight when the connection went (the sequence numbers in the messages
// let a consumer drop such duplicates). Messages left over when the program ends are sent after
// its next start. The queue is bounded: past the limit the oldest message is dropped and
// counted. Nothing here ever waits for the broker on the caller's thread.
class MqttPublisher {
public:
    struct Config {
        std::string Address; // tcp://host:port or ssl://host:port
        std::string MachineId;
        std::string User;
        std::string Password; // never logged
        std::string CaFile;   // empty: the system's trust store
        std::string StoreDirectory;
        size_t QueueLimit = 100000;
    };
    // The configuration of a publisher from the [Mqtt] settings, the password read from the
    // environment or its file; the messages wait in `storeDirectory`. The reason when it cannot be
    // made (a bad broker address, an unreadable password file, a machine id that is not valid).
    static std::string ConfigFrom(const MqttSettings &settings, const std::string &storeDirectory, Config &config);
    bool SameConfig(const Config &other) const;

    // Called once per event ("MQTT broker up ...", "MQTT broker down ..."), from any thread.
    using EventLog = std::function<void(const std::string &)>;

    // Sent messages not yet acknowledged, at most.
    static constexpr size_t MaxInFlight = 1000;

    MqttPublisher(Config config, EventLog log);
    ~MqttPublisher();
    MqttPublisher(const MqttPublisher &) = delete;
    MqttPublisher &operator=(const MqttPublisher &) = delete;

    // Opens the journal (taking what an earlier run left), creates the client and starts
    // connecting. Returns the reason when it cannot; empty on success.
    std::string Start();
    void PublishFrame(std::string json) { Enqueue("frame", std::move(json)); }
    void PublishFill(std::string json) { Enqueue("fill", std::move(json)); }
    // An audit event or a record chain's link, kept as a fill is (never dropped for a frame's room).
    void PublishAudit(std::string json) { Enqueue("audit", std::move(json)); }
    // The machine's state, retained: only the latest counts, so it is not journalled; it is said
    // again after each reconnect, and once more before "offline" at a stop.
    void PublishState(std::string json);
    // Writes the messages queued so far into the store now, on the caller's thread: the program
    // calls it before a log row reaches its CSV file, so that a row on disk never has its message
    // only in memory.
    void Persist();
    // Gives what is queued up to `flush` to reach the broker, says "offline" and disconnects. What
    // has not been acknowledged stays in the journal for the next start.
    void Stop(std::chrono::milliseconds flush);

    // For tests: called on the worker each time it hands messages to the library, with no lock
    // held, so that a test can hold the worker there.
    static std::function<void()> &PublishHook();

    struct Counts {
        uint64_t Queued = 0;    // messages given to Publish
        uint64_t Delivered = 0; // acknowledged by the broker (those of an earlier run included)
        uint64_t Dropped = 0;   // the oldest, dropped because the queue was full
        uint64_t Refused = 0;   // set aside: the library cannot publish them
        uint64_t Waiting = 0;   // not yet acknowledged
        bool Connected = false;
    };
    Counts Snapshot() const;
    const Config &Configuration() const { return Settings; }
    // The journal's file.
    std::string JournalPath() const;

private:
    struct Item {
        MessageJournal::Entry Message;
        bool Sent = false;
        bool Acknowledged = false;
        bool Dropped = false; // a frame dropped for room: its place kept, its payload given up
    };

    void Enqueue(const char *leaf, std::string payload);
    // With both locks held (the journal's first): journals what came in; true if anything did.
    bool JournalIncoming(std::unique_lock<std::mutex> &guard);
    // The worker: each pass takes stock under the locks, keeps the journal, sends and waits.
    void Run();
    // What a pass found under both locks (the journal's first), for its steps after them.
    struct Pass {
        bool Worked = false;
        std::vector<uint64_t> Done, DroppedInPlace;
        uint64_t Dropped = 0;
        bool ReportDrops = false;
        bool Compact = false;
        std::deque<MessageJournal::Entry> Snapshot;
        std::chrono::steady_clock::time_point Now;
    };
    // With both locks held: journals what came in, drops past the limit, takes the answers off the
    // front, and decides on a compaction; lets go of Lock.
    Pass TakeStock(std::unique_lock<std::mutex> &guard);
    // With the journal's lock held: the done marks, then the store's own pass (MessageStore::Keep),
    // which lets go of the lock.
    void KeepJournal(Pass &pass, std::unique_lock<std::mutex> &journalGuard);
    // With Lock held: sends what waits and waits for more; false when the worker is to end.
    bool SendAndWait(bool worked, std::unique_lock<std::mutex> &guard);
    // After the last pass: the answers that came since, and the store left with what still waits.
    void LastPass(std::unique_lock<std::mutex> &journalGuard, std::unique_lock<std::mutex> &guard);
    // Hands the messages not yet sent to the library, as many as the window allows; true if any.
    bool SendWaiting(std::unique_lock<std::mutex> &guard);
    void Settle(std::unique_lock<std::mutex> &guard);
    // With the lock held: past the queue's limit the oldest frames are dropped and counted (a fill
    // only when no frame is left to drop); the ids off the front go into `done`, those dropped in
    // their place into `droppedInPlace`.
    void DropPastTheLimit(std::vector<uint64_t> &done, std::vector<uint64_t> &droppedInPlace);
    // Writes the messages the library refused beside the store, and says so.
    void SetAsideRefused();
    void PublishStatus(const char *status);
    // Publishes the latest state when it has not been sent on this connection; the lock not held.
    void SendState();
    // With the lock held: the waiting message of this id, if it is still there.
    Item *FindPending(uint64_t id);
    // With the lock held: takes the acknowledged messages off the front, their ids into `done`.
    void TakeAcknowledged(std::vector<uint64_t> &done);
    // With the lock held: every message not yet acknowledged, oldest first.
    std::deque<MessageJournal::Entry> WaitingMessages() const;
    void OnConnected();
    void OnLost(const std::string &cause);
    void OnConnectFailed(const std::string &reason);
    void OnPublished(uint64_t id, bool delivered);
    void Log(const std::string &text) const;

    const Config Settings;
    const EventLog LogEvent;
    std::unique_ptr<MqttClient> Client; // set before the worker starts, then only used
    std::mutex JournalLock; // taken before Lock; the worker holds it except while it waits
    MessageStore Store;     // under JournalLock

    mutable std::mutex Lock;
    std::condition_variable Wake;
    std::deque<std::pair<std::string, std::string>> Incoming; // (leaf, payload) not yet journalled
    std::deque<Item> Pending;                                 // journalled, oldest first, ids ascending without gaps
    uint64_t PendingBytes = 0;                                // about the journal lines of Pending
    size_t DroppedInPlace = 0;                                // items of Pending that are Dropped
    uint64_t FrameScan = 0;                                   // no frame to drop before this id
    size_t InFlight = 0;
    bool Stopping = false;
    bool Poke = false;        // a connection event or an answer the worker must act on
    bool IdleWaiting = false; // the worker waits for messages
    bool Connected = false;
    uint64_t Epoch = 1; // the connection's number: an answer to a send on an earlier one is late
    bool ReportedDown = false; // one "down" line per outage, not one per attempt
    uint64_t DroppedReported = 0;
    std::string LatestState; // under Lock
    bool StateToSend = false;
    std::vector<MessageJournal::Entry> Refused; // taken off the queue, to be set aside
    std::string RefusedReason;
    std::chrono::steady_clock::time_point LastDropReport;
    std::chrono::steady_clock::time_point FlushDeadline;

    std::atomic<uint64_t> QueuedCount{0};
    std::atomic<uint64_t> DeliveredCount{0};
    std::atomic<uint64_t> DroppedCount{0};
    std::atomic<uint64_t> RefusedCount{0};
    std::thread Worker;
};

// The publisher of a program whose plant settings may change between connections (the window): it
// goes on, connection and all, while they stay the same, and is made anew when they change.
class PublisherSlot {
public:
    // Empty when publishing as `settings` say (or not asked to publish), else why not.
    std::string Follow(const MqttSettings &settings, const std::string &storeDirectory,
                       const MqttPublisher::EventLog &log);
    MqttPublisher *Get() const { return Running.get(); }
    // What waits for the broker gets `flush`; the rest is sent after the next start.
    void Stop(std::chrono::milliseconds flush);

private:
    std::unique_ptr<MqttPublisher> Running;
};

} // namespace brimora
