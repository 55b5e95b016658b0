// The Windows build until its MQTT client is in: the publisher and the plant's reader say that
// they cannot run, everything else of both programs works without them. A logger asked to publish
// refuses to start with this reason, as it does for a broker it cannot use.
#include "MqttPublisher.h"
#include "MqttSubscriber.h"

namespace mqtt {
class async_client {};
} // namespace mqtt

namespace brimora {

namespace {
const char *const Unavailable = "publishing to an MQTT broker is not in the Windows build of this version";
} // namespace

class MqttPublisher::Events {};
class MqttSubscriber::Events {};

std::function<void()> &MqttPublisher::PublishHook() {
    static std::function<void()> hook;
    return hook;
}

std::string MqttPublisher::ConfigFrom(const MqttSettings &, const std::string &, Config &) { return Unavailable; }

bool MqttPublisher::SameConfig(const Config &) const { return false; }
MqttPublisher::MqttPublisher(Config config, EventLog log) : Settings(std::move(config)), LogEvent(std::move(log)) {}
MqttPublisher::~MqttPublisher() = default;
std::string MqttPublisher::JournalPath() const { return std::string(); }
std::string MqttPublisher::Start() { return Unavailable; }
void MqttPublisher::Enqueue(const char *, std::string) {}
void MqttPublisher::PublishState(std::string) {}
void MqttPublisher::Persist() {}
void MqttPublisher::Stop(std::chrono::milliseconds) {}
MqttPublisher::Counts MqttPublisher::Snapshot() const { return Counts{}; }

std::string PublisherSlot::Follow(const MqttSettings &settings, const std::string &, const MqttPublisher::EventLog &) {
    return settings.Enabled ? Unavailable : std::string();
}
void PublisherSlot::Stop(std::chrono::milliseconds) {}

MqttSubscriber::MqttSubscriber(Config config, EventLog log) : Settings(std::move(config)), LogEvent(std::move(log)) {}
MqttSubscriber::~MqttSubscriber() = default;
void MqttSubscriber::SetSession(std::string, bool, std::string) {}
std::string MqttSubscriber::Start() { return Unavailable; }
std::vector<MqttSubscriber::Message> MqttSubscriber::Take() { return {}; }
bool MqttSubscriber::Connected() const { return false; }
std::string MqttSubscriber::Problem() const { return Unavailable; }
void MqttSubscriber::Settled() {}
std::string MqttSubscriber::InboxProblem() const { return std::string(); }
void MqttSubscriber::FollowFrames(const std::string &, bool) {}
void MqttSubscriber::Stop() {}

} // namespace brimora
