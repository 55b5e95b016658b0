#include "link/MqttPublisher.h"

#include "link/MqttPassword.h"

#include "core/FileWrite.h"
#include "core/PlantMessages.h"
#include "link/MqttClient.h"

#ifdef _WIN32
#include <ws2tcpip.h>
#else
#include <netdb.h>
#include <sys/socket.h>
#endif

#include <algorithm>
#include <filesystem>
#include <optional>

namespace brimora {

namespace {

constexpr int QoS = 1;
constexpr auto WaitInterval = std::chrono::seconds(1);
constexpr auto DropReportInterval = std::chrono::seconds(60);
constexpr auto BatchInterval = std::chrono::milliseconds(100);
uint64_t LineBytes(const MessageJournal::Entry &e) { return MessageStore::LineBytes(e); }

// A publish's context: the message id, and the connection it was sent on, so that the late answer
// to a send of an earlier connection is not taken for the answer to its resend.
constexpr int IdBits = 44;
constexpr uint64_t IdMask = (uint64_t(1) << IdBits) - 1;

uint64_t Context(uint64_t id, uint64_t epoch) { return (epoch << IdBits) | id; }

// The host of a broker address as the client library takes it (tcp://host:port, ssl://[v6]:port).
// Why the broker's name leads nowhere, or "" when it resolves: the library says only that it
// cannot connect, which sends the user looking for a broker that is not down.
std::string NameProblem(const std::string &host) {
    if (host.empty())
        return std::string();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    const int result = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (found)
        freeaddrinfo(found);
    if (result == 0)
        return std::string();
    if (result == EAI_AGAIN)
        return "the name \"" + host + "\" cannot be looked up now (no name server answers)";
    return "the name \"" + host + "\" does not resolve";
}

} // namespace

std::function<void()> &MqttPublisher::PublishHook() {
    static std::function<void()> hook;
    return hook;
}

std::string MqttPublisher::ConfigFrom(const MqttSettings &settings, const std::string &storeDirectory, Config &config) {
    std::string error;
    config.Address = BrokerAddress(settings.Broker, error);
    config.MachineId = settings.MachineId;
    config.User = settings.User;
    config.Password = BrokerPassword(settings.PasswordFile, error);
    config.CaFile = settings.CaFile;
    config.StoreDirectory = storeDirectory;
    config.QueueLimit = size_t(settings.QueueLimit);
    if (error.empty() && !IsValidMachineId(config.MachineId))
        error = "no valid machine id";
    return error;
}

bool MqttPublisher::SameConfig(const Config &o) const {
    return Settings.Address == o.Address && Settings.MachineId == o.MachineId && Settings.User == o.User &&
           Settings.Password == o.Password && Settings.CaFile == o.CaFile &&
           Settings.StoreDirectory == o.StoreDirectory && Settings.QueueLimit == o.QueueLimit;
}

MqttPublisher::MqttPublisher(Config config, EventLog log)
    : Settings(std::move(config)), LogEvent(std::move(log)),
      Store(Settings.StoreDirectory,
            (std::filesystem::path(Settings.StoreDirectory) / ("brimora-" + Settings.MachineId + ".queue")).string(),
            LogEvent) {}

MqttPublisher::~MqttPublisher() { Stop(std::chrono::milliseconds(0)); }

std::string MqttPublisher::JournalPath() const { return Store.Path(); }

std::string MqttPublisher::Start() {
    std::deque<MessageJournal::Entry> left;
    Store.Open(left);
    if (left.size() > Settings.QueueLimit) {
        // The oldest frames go first, then, were there too few, the oldest of the rest.
        size_t excess = left.size() - Settings.QueueLimit;
        std::deque<MessageJournal::Entry> kept;
        for (MessageJournal::Entry &e : left) {
            if (excess > 0 && e.Leaf == "frame") {
                Store.Done(e.Id);
                --excess;
                ++DroppedCount;
            } else {
                kept.push_back(std::move(e));
            }
        }
        for (; excess > 0; --excess, ++DroppedCount) {
            Store.Done(kept.front().Id);
            kept.pop_front();
        }
        left.swap(kept);
    }
    for (MessageJournal::Entry &e : left) {
        PendingBytes += LineBytes(e);
        Pending.push_back({std::move(e), false, false});
    }
    if (!Pending.empty())
        Log(std::to_string(Pending.size()) + " MQTT messages of an earlier run wait for the broker");
    // No store of the library's own: the journal is the store, and what was in flight when a
    // connection went is sent again from it.
    MqttClient::Options options;
    options.Address = Settings.Address;
    options.ClientId = "brimora-" + Settings.MachineId;
    options.User = Settings.User;
    options.Password = Settings.Password;
    options.CaFile = Settings.CaFile;
    options.WillTopic = PlantTopic(Settings.MachineId, "status");
    options.WillPayload = StatusOffline;
    options.MaxInFlight = int(MaxInFlight) + 16;
    MqttClient::Handlers handlers;
    handlers.Connected = [this] { OnConnected(); };
    handlers.Down = [this](const std::string &why, bool wasUp) {
        if (wasUp)
            OnLost(why);
        else
            OnConnectFailed(why);
    };
    handlers.Published = [this](uint64_t context) { OnPublished(context, true); };
    {
        // In place before it starts: its handlers use it.
        std::lock_guard<std::mutex> guard(Lock);
        Client = std::make_unique<MqttClient>(options, handlers);
    }
    if (std::string why = Client->Start(); !why.empty()) {
        std::lock_guard<std::mutex> guard(Lock);
        Client.reset();
        return why;
    }
    Worker = std::thread([this] { Run(); });
    return std::string();
}

void MqttPublisher::Enqueue(const char *leaf, std::string payload) {
    // A message may wait for hours: it keeps no spare room from being built up piece by piece.
    payload.shrink_to_fit();
    bool wake = false;
    {
        std::lock_guard<std::mutex> guard(Lock);
        if (Stopping || !Client)
            return;
        // Bounded here too, should the worker be held up by the disk.
        if (Incoming.size() >= Settings.QueueLimit) {
            // Frames go first: a fill is the record of a container filled.
            auto oldest = std::find_if(Incoming.begin(), Incoming.end(),
                                       [](const std::pair<std::string, std::string> &m) { return m.first == "frame"; });
            Incoming.erase(oldest == Incoming.end() ? Incoming.begin() : oldest);
            ++DroppedCount;
        }
        // Only a worker waiting for work is woken; between batches it wakes by itself.
        wake = Incoming.empty() && IdleWaiting;
        Incoming.emplace_back(leaf, std::move(payload));
    }
    ++QueuedCount;
    if (wake)
        Wake.notify_one();
}

void MqttPublisher::PublishState(std::string json) {
    bool wake = false;
    {
        std::lock_guard<std::mutex> guard(Lock);
        if (Stopping || !Client || json == LatestState)
            return;
        LatestState = std::move(json);
        StateToSend = true;
        wake = IdleWaiting;
        Poke = Poke || wake;
    }
    if (wake)
        Wake.notify_one();
}

void MqttPublisher::SendState() {
    std::string state;
    {
        std::lock_guard<std::mutex> guard(Lock);
        if (!StateToSend || !Connected || LatestState.empty())
            return;
        StateToSend = false;
        state = LatestState;
    }
    if (Client->Publish(PlantTopic(Settings.MachineId, "state"), state, QoS, true) != MqttClient::Sent::Queued) {
        std::lock_guard<std::mutex> guard(Lock);
        StateToSend = true; // the next connection says it
    }
}

void MqttPublisher::Run() {
    // The journal's lock is held only for the store's own bookkeeping, never while the worker
    // publishes, waits for the broker or writes a compacted store: a save of the log, which
    // persists the messages first, takes it for microseconds.
    std::unique_lock<std::mutex> journalGuard(JournalLock, std::defer_lock);
    std::unique_lock<std::mutex> guard(Lock, std::defer_lock);
    for (;;) {
        journalGuard.lock();
        guard.lock();
        Pass pass = TakeStock(guard);
        KeepJournal(pass, journalGuard);
        if (pass.ReportDrops)
            Log("MQTT queue full (" + std::to_string(Settings.QueueLimit) + " messages): " +
                std::to_string(pass.Dropped) + " oldest messages dropped so far");
        SetAsideRefused();
        SendState();
        guard.lock();
        if (!SendAndWait(pass.Worked, guard))
            break;
        guard.unlock();
    }
    guard.unlock();
    LastPass(journalGuard, guard);
}

MqttPublisher::Pass MqttPublisher::TakeStock(std::unique_lock<std::mutex> &guard) {
    Pass pass;
    // Journal what came in: the disk work is done outside the lock.
    pass.Worked = JournalIncoming(guard);
    DropPastTheLimit(pass.Done, pass.DroppedInPlace);
    TakeAcknowledged(pass.Done);
    // The first drop of an outage is said at once, later ones once a minute.
    pass.Dropped = DroppedCount;
    pass.Now = std::chrono::steady_clock::now();
    pass.ReportDrops = pass.Dropped != DroppedReported &&
                       (DroppedReported == 0 || pass.Now - LastDropReport >= DropReportInterval);
    if (pass.ReportDrops) {
        DroppedReported = pass.Dropped;
        LastDropReport = pass.Now;
    }
    pass.Compact = Store.WantsCompaction(PendingBytes, Pending.empty());
    if (pass.Compact)
        pass.Snapshot = WaitingMessages();
    guard.unlock();
    return pass;
}

void MqttPublisher::KeepJournal(Pass &pass, std::unique_lock<std::mutex> &journalGuard) {
    for (const uint64_t id : pass.DroppedInPlace)
        Store.Done(id);
    for (const uint64_t id : pass.Done)
        Store.Done(id);
    if (!pass.Done.empty())
        Store.Delivered(pass.Done.back());
    Store.Keep(pass.Compact, std::move(pass.Snapshot),
               [this] {
                   std::lock_guard<std::mutex> guard(Lock);
                   return WaitingMessages();
               },
               pass.Now, journalGuard);
}

bool MqttPublisher::SendAndWait(bool worked, std::unique_lock<std::mutex> &guard) {
    if (Connected)
        worked = SendWaiting(guard) || worked;
    if (Stopping && Incoming.empty() &&
        (Pending.empty() || !Connected || std::chrono::steady_clock::now() >= FlushDeadline))
        return false;
    auto until = std::chrono::steady_clock::now() + WaitInterval;
    if (Stopping)
        until = std::min(until, FlushDeadline);
    if (worked && !Stopping) {
        // While messages flow they are taken a batch at a time: at line rate a wake, a journal
        // write and a burst to the broker per batch cost far less than one per message.
        Wake.wait_until(guard, std::min(until, std::chrono::steady_clock::now() + BatchInterval),
                        [this] { return Stopping || Poke; });
    } else {
        IdleWaiting = true;
        Wake.wait_until(guard, until, [this] { return !Incoming.empty() || Stopping || Poke; });
        IdleWaiting = false;
    }
    Poke = false;
    return true;
}

void MqttPublisher::LastPass(std::unique_lock<std::mutex> &journalGuard, std::unique_lock<std::mutex> &guard) {
    // Answers that came after the last pass.
    journalGuard.lock();
    guard.lock();
    std::vector<uint64_t> done, droppedInPlace;
    DropPastTheLimit(done, droppedInPlace);
    TakeAcknowledged(done);
    const std::deque<MessageJournal::Entry> waiting = WaitingMessages();
    guard.unlock();
    for (const uint64_t id : droppedInPlace)
        Store.Done(id);
    for (const uint64_t id : done)
        Store.Done(id);
    // The next start reads only what still waits.
    Store.Finish(waiting);
    SetAsideRefused();
}

void MqttPublisher::DropPastTheLimit(std::vector<uint64_t> &done, std::vector<uint64_t> &droppedInPlace) {
    while (Pending.size() - DroppedInPlace > Settings.QueueLimit) {
        Item *frame = nullptr;
        for (uint64_t id = std::max(FrameScan, Pending.front().Message.Id); (frame = FindPending(id)) != nullptr;
             ++id)
            if (!frame->Acknowledged && frame->Message.Leaf == "frame")
                break;
        if (frame) {
            // In its place, so that the ids still run without gaps; taken off when it reaches the front.
            FrameScan = frame->Message.Id + 1;
            if (frame->Sent)
                --InFlight;
            PendingBytes -= LineBytes(frame->Message);
            std::string().swap(frame->Message.Payload);
            frame->Acknowledged = frame->Dropped = true;
            frame->Sent = false;
            ++DroppedInPlace;
            droppedInPlace.push_back(frame->Message.Id);
        } else {
            Item &front = Pending.front();
            if (front.Dropped)
                --DroppedInPlace;
            else
                PendingBytes -= LineBytes(front.Message);
            if (front.Sent && !front.Acknowledged)
                --InFlight;
            done.push_back(front.Message.Id);
            Pending.pop_front();
        }
        ++DroppedCount;
    }
}

void MqttPublisher::SetAsideRefused() {
    std::vector<MessageJournal::Entry> refused;
    {
        std::lock_guard<std::mutex> guard(Lock);
        refused.swap(Refused);
    }
    if (refused.empty())
        return;
    std::string lines;
    for (const MessageJournal::Entry &e : refused)
        lines += "M " + std::to_string(e.Id) + " " + e.Leaf + " " + e.Payload + "\n";
    const WriteOutcome kept = WriteToFile(JournalPath() + ".rejected", "ab", lines, true);
    RefusedCount += refused.size();
    Log(std::to_string(refused.size()) + " MQTT messages refused by the client library (" + RefusedReason +
        "): set aside" +
        (kept.Error ? " and lost (" + SystemReason(kept.Error) + ")" : " in \"" + JournalPath() + ".rejected\"") +
        "; the others go on");
}

bool MqttPublisher::JournalIncoming(std::unique_lock<std::mutex> &guard) {
    // With the journal's lock held throughout, so that ids follow the order of the messages.
    std::deque<std::pair<std::string, std::string>> incoming;
    incoming.swap(Incoming);
    if (incoming.empty())
        return false;
    guard.unlock();
    std::vector<Item> fresh;
    fresh.reserve(incoming.size());
    for (auto &[leaf, payload] : incoming) {
        const uint64_t id = Store.Append(leaf, payload);
        fresh.push_back({{id, std::move(leaf), std::move(payload)}, false, false});
    }
    guard.lock();
    for (Item &item : fresh) {
        PendingBytes += LineBytes(item.Message);
        Pending.push_back(std::move(item));
    }
    return true;
}

void MqttPublisher::Persist() {
    std::unique_lock<std::mutex> journalGuard(JournalLock);
    std::unique_lock<std::mutex> guard(Lock);
    if (!Worker.joinable() || !JournalIncoming(guard))
        return;
    guard.unlock();
    // Without waiting for the disk: a killed program's written lines are the system's to keep.
    if (!Store.Flush())
        return; // the worker says it and keeps the messages in memory
    guard.lock();
    Poke = true;
    Wake.notify_one();
}

bool MqttPublisher::SendWaiting(std::unique_lock<std::mutex> &guard) {
    std::vector<std::pair<uint64_t, size_t>> batch; // (id, index)
    for (size_t i = 0; i < Pending.size() && InFlight + batch.size() < MaxInFlight; ++i)
        if (!Pending[i].Sent && !Pending[i].Acknowledged) {
            Pending[i].Sent = true;
            batch.emplace_back(Pending[i].Message.Id, i);
        }
    if (batch.empty())
        return false;
    InFlight += batch.size();
    const uint64_t epoch = Epoch;
    std::vector<std::pair<std::string, std::string>> messages; // (topic, payload)
    messages.reserve(batch.size());
    for (const auto &[id, index] : batch) {
        const Item &item = Pending[index];
        messages.emplace_back(PlantTopic(Settings.MachineId, item.Message.Leaf), item.Message.Payload);
    }
    guard.unlock();
    if (PublishHook())
        PublishHook()();
    size_t sent = 0;
    for (; sent < batch.size(); ++sent) {
        std::string why;
        const MqttClient::Sent outcome = Client->Publish(messages[sent].first, messages[sent].second, QoS, false,
                                                         Context(batch[sent].first, epoch), &why);
        if (outcome == MqttClient::Sent::NotConnected)
            break; // the connection went meanwhile: the rest waits for the next one
        if (outcome == MqttClient::Sent::Refused) {
            // This message can never go: set aside, and the rest goes on.
            std::lock_guard<std::mutex> again(Lock);
            if (Item *item = FindPending(batch[sent].first); item && !item->Acknowledged) {
                item->Acknowledged = true;
                item->Sent = false;
                --InFlight;
                Refused.push_back(item->Message);
                RefusedReason = why;
            }
        }
    }
    guard.lock();
    for (size_t i = sent; i < batch.size(); ++i) {
        Item *item = FindPending(batch[i].first);
        if (item && item->Sent && !item->Acknowledged) {
            item->Sent = false;
            --InFlight;
        }
    }
    return true;
}

void MqttPublisher::OnPublished(uint64_t context, bool delivered) {
    const uint64_t id = context & IdMask;
    const uint64_t epoch = context >> IdBits;
    bool wake = false;
    {
        std::lock_guard<std::mutex> guard(Lock);
        Item *found = FindPending(id);
        if (!found)
            return; // dropped meanwhile
        Item &item = *found;
        const bool current = epoch == Epoch && item.Sent && !item.Acknowledged;
        // An answer wakes the worker only when it has something to do now: sending again what
        // failed, more than the full window allowed, or the last messages at a stop. Other
        // answers wait for its next pass, so that a message costs one wake, not two.
        wake = Stopping || (current && (!delivered || InFlight == MaxInFlight));
        if (current)
            --InFlight;
        if (delivered) {
            if (!item.Acknowledged) {
                item.Acknowledged = true;
                ++DeliveredCount;
            }
        } else if (current) {
            item.Sent = false; // sent again on the next pass
        }
        Poke = Poke || wake;
        // Under the lock: the publisher may be stopped and gone the moment it is released.
        if (wake)
            Wake.notify_one();
    }
}

MqttPublisher::Item *MqttPublisher::FindPending(uint64_t id) {
    // Ids run without gaps from the front: only the oldest are ever taken out.
    if (Pending.empty() || id < Pending.front().Message.Id || id - Pending.front().Message.Id >= Pending.size())
        return nullptr;
    return &Pending[size_t(id - Pending.front().Message.Id)];
}

void MqttPublisher::TakeAcknowledged(std::vector<uint64_t> &done) {
    while (!Pending.empty() && Pending.front().Acknowledged) {
        done.push_back(Pending.front().Message.Id);
        if (Pending.front().Dropped)
            --DroppedInPlace;
        else
            PendingBytes -= LineBytes(Pending.front().Message);
        Pending.pop_front();
    }
}

std::deque<MessageJournal::Entry> MqttPublisher::WaitingMessages() const {
    std::deque<MessageJournal::Entry> waiting;
    for (const Item &item : Pending)
        if (!item.Dropped)
            waiting.push_back(item.Message);
    return waiting;
}

void MqttPublisher::PublishStatus(const char *status) {
    std::string why;
    if (Client->Publish(PlantTopic(Settings.MachineId, "status"), status, QoS, true, 0, &why) ==
        MqttClient::Sent::Refused)
        Log("MQTT status not published: " + why);
}

void MqttPublisher::OnConnected() {
    {
        std::lock_guard<std::mutex> guard(Lock);
        Poke = true;
        Connected = true;
        ReportedDown = false;
        StateToSend = !LatestState.empty(); // a new connection hears the state again
    }
    Log("MQTT broker up (" + Settings.Address + ")");
    PublishStatus(StatusOnline);
    std::lock_guard<std::mutex> guard(Lock);
    Wake.notify_one();
}

void MqttPublisher::OnLost(const std::string &cause) {
    {
        std::lock_guard<std::mutex> guard(Lock);
        Poke = true;
        Connected = false;
        ReportedDown = true;
        // What was in flight has no answer to wait for any more: it is sent again.
        ++Epoch;
        for (Item &item : Pending)
            if (!item.Acknowledged)
                item.Sent = false;
        InFlight = 0;
    }
    Log("MQTT broker down (" + (cause.empty() ? std::string("connection lost") : cause) +
        "); messages are kept until it is back");
    std::lock_guard<std::mutex> guard(Lock);
    Wake.notify_one();
}

void MqttPublisher::OnConnectFailed(const std::string &reason) {
    bool report = false;
    {
        std::lock_guard<std::mutex> guard(Lock);
        Poke = true;
        report = !ReportedDown;
        ReportedDown = true;
    }
    if (report) {
        // Once per time the broker goes: a name that leads nowhere is said as such.
        const std::string name = NameProblem(MqttClient::Host(Settings.Address));
        Log("MQTT broker down (" + Settings.Address + ": " + (name.empty() ? reason : name) +
            "); messages are kept until it is back");
    }
    std::lock_guard<std::mutex> guard(Lock);
    Wake.notify_one();
}

void MqttPublisher::Stop(std::chrono::milliseconds flush) {
    {
        std::lock_guard<std::mutex> guard(Lock);
        if (!Worker.joinable())
            return;
        Stopping = true;
        FlushDeadline = std::chrono::steady_clock::now() + flush;
    }
    Wake.notify_one();
    Worker.join();
    bool connected = false;
    {
        std::lock_guard<std::mutex> guard(Lock);
        connected = Connected;
    }
    // The last state and "offline" are given the time left of the flush, at least 200 ms; a broker
    // that went at the last moment hears "offline" from the last will instead.
    auto left = std::chrono::milliseconds(0);
    if (connected) {
        SendState();
        PublishStatus(StatusOffline);
        left = std::max<std::chrono::milliseconds>(std::chrono::milliseconds(200),
                                                   std::chrono::duration_cast<std::chrono::milliseconds>(
                                                       FlushDeadline - std::chrono::steady_clock::now()));
    }
    // No handler runs once the client has stopped.
    Client->Stop(left);
    Store.Close();
}

MqttPublisher::Counts MqttPublisher::Snapshot() const {
    Counts c;
    c.Queued = QueuedCount;
    c.Delivered = DeliveredCount;
    c.Dropped = DroppedCount;
    c.Refused = RefusedCount;
    std::lock_guard<std::mutex> guard(Lock);
    c.Waiting = Pending.size() - DroppedInPlace + Incoming.size();
    c.Connected = Connected;
    return c;
}

void MqttPublisher::Log(const std::string &text) const {
    if (LogEvent)
        LogEvent(text);
}

std::string PublisherSlot::Follow(const MqttSettings &settings, const std::string &storeDirectory,
                                  const MqttPublisher::EventLog &log) {
    if (!settings.Enabled) {
        Stop(std::chrono::milliseconds(0));
        return std::string();
    }
    MqttPublisher::Config config;
    std::string error = MqttPublisher::ConfigFrom(settings, storeDirectory, config);
    if (!error.empty()) {
        Stop(std::chrono::milliseconds(0));
        return error;
    }
    if (Running && Running->SameConfig(config))
        return std::string();
    Stop(std::chrono::milliseconds(0));
    Running = std::make_unique<MqttPublisher>(config, log);
    error = Running->Start();
    if (!error.empty())
        Running.reset();
    return error;
}

void PublisherSlot::Stop(std::chrono::milliseconds flush) {
    if (!Running)
        return;
    Running->Stop(flush);
    Running.reset();
}

} // namespace brimora
