#pragma once

#include "core/DeviceStatus.h"
#include "core/FillTracker.h"
#include "core/ReferenceTest.h"
#include "core/PlantMessages.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brimora {

// What a view of the plant reads from the broker: the machines' topics, and their messages read
// back from what anyone on the broker can publish.

// "<prefix>brimora/<machine>/<leaf>" with a valid machine id: the two parts; nothing otherwise.
// The prefix is empty when the machines publish to this broker; a bridge that gathers several
// sites' brokers puts their topics under a prefix of its own ("site-a/").
std::optional<std::pair<std::string, std::string>> SplitPlantTopic(std::string_view topic,
                                                                   std::string_view topicPrefix = {});
// A topic prefix as given (`--topic-prefix`): ended by "/" in `out`; empty when sound, else why
// not (wildcards and control characters cannot be in a topic; "$" topics are the broker's).
std::string PlantTopicPrefix(std::string_view prefix, std::string &out);
// What a view subscribes to: the status, fill and state topics of every machine under the prefix.
// A machine's state says what the view shows of it; the frames of a machine whose logger does
// not publish its state (an older version) are followed one machine at a time.
std::vector<std::string> PlantTopicFilters(std::string_view topicPrefix);
std::string PlantFramesTopic(std::string_view topicPrefix, std::string_view machine);

// A flat JSON object, as the loggers write them: names to strings, whole numbers and flags.
struct FlatJson {
    std::map<std::string, std::string> Strings;
    std::map<std::string, int64_t> Numbers;
    std::map<std::string, bool> Flags;
    std::map<std::string, double> Decimals; // numbers with a fraction or an exponent
};
// Empty when `text` is one such object, else what is wrong with it.
std::string ReadFlatJson(std::string_view text, FlatJson &out);

// One fill as a machine published it.
struct PlantFill {
    std::string Connection; // the stamp of the connection's log file
    uint64_t Sequence = 0;  // among the connection's fills, from 1
    std::string Units;
    FillRecord Record;
    ArticleRules Rules; // as the message says them (the defaults when it says none)
};
// The payload of "brimora/<machine>/fill"; empty when good, else why not.
std::string ReadFillMessage(std::string_view payload, PlantFill &out);

// The payload of "brimora/<machine>/frame": the decoded status; empty when good, else why not.
struct PlantFrame {
    std::string Connection;
    uint64_t Sequence = 0;
    std::string Units;
    DeviceStatus Status;
};
std::string ReadFrameMessage(std::string_view payload, PlantFrame &out);
// The payload of "brimora/<machine>/state"; empty when good, else why not (a later version's
// keys beyond these are ignored).
std::string ReadStateMessage(std::string_view payload, MachineState &out);
// Whether a payload on "brimora/<machine>/audit" is an audit copy: one flat JSON object whose
// "kind" is "event" or "chain".
bool IsAuditCopy(std::string_view payload);

} // namespace brimora
