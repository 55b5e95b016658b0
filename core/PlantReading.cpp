/*
 * Reads the plant's topics and messages back into structures, trusting nothing about the sender. A
 * payload first goes through ReadFlatJson, which sorts its members into maps by kind of value; the
 * message readers then check the required names with Need, check ranges, and only after that fill
 * their result. They return an empty string on success and the reason otherwise, and a refused
 * message leaves the caller's structure as it was. Keys a reader does not know are ignored, so a
 * sender may add some. The topic functions share one rule: a prefix is either empty or ends in
 * "/", which PlantTopicPrefix sees to.
 */
#include "core/PlantReading.h"

#include "core/Decimal.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace brimora {

std::optional<std::pair<std::string, std::string>> SplitPlantTopic(std::string_view topic,
                                                                   std::string_view topicPrefix) {
    constexpr std::string_view root = "brimora/";
    // substr cuts at the end of a short topic, so a topic shorter than the prefix compares unequal
    // instead of reading past its end.
    if (topic.substr(0, topicPrefix.size()) != topicPrefix)
        return std::nullopt;
    topic.remove_prefix(topicPrefix.size());
    if (topic.substr(0, root.size()) != root)
        return std::nullopt;
    topic.remove_prefix(root.size());
    const size_t slash = topic.find('/');
    // Exactly one slash may be left: with the prefix "site-a/", "site-a/brimora/m1/fill" gives
    // "m1" and "fill", while "brimora/m1/a/b" under no prefix gives nothing.
    if (slash == std::string_view::npos || topic.find('/', slash + 1) != std::string_view::npos)
        return std::nullopt;
    std::string machine(topic.substr(0, slash)), leaf(topic.substr(slash + 1));
    if (!IsValidMachineId(machine) || leaf.empty())
        return std::nullopt;
    return std::make_pair(std::move(machine), std::move(leaf));
}

// `out` is cleared first, so it is empty after a refusal; an empty prefix is accepted and stays
// empty.
std::string PlantTopicPrefix(std::string_view prefix, std::string &out) {
    out.clear();
    if (prefix.empty())
        return std::string();
    for (const char c : prefix) {
        if (c == '+' || c == '#')
            return "the topic prefix \"" + std::string(prefix) + "\" holds a wildcard (+ or #)";
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return "the topic prefix holds a control character";
    }
    // Only the first character matters here: MQTT sets apart topics that begin with "$", and one
    // further on is an ordinary character.
    if (prefix.front() == '$')
        return "the topic prefix \"" + std::string(prefix) + "\" begins with $, which the broker keeps for itself";
    out = prefix;
    // "site-a" and "site-a/" both end as "site-a/", so the other functions can put "brimora/"
    // straight after it.
    if (out.back() != '/')
        out += '/';
    return std::string();
}

std::vector<std::string> PlantTopicFilters(std::string_view topicPrefix) {
    // "+" stands for exactly one level, here the machine id. The frame topic is not among the
    // filters; PlantFramesTopic names it for a single machine.
    const std::string base = std::string(topicPrefix) + "brimora/+/";
    return {base + "status", base + "fill", base + "state", base + "audit"};
}

std::string PlantFramesTopic(std::string_view topicPrefix, std::string_view machine) {
    return std::string(topicPrefix) + "brimora/" + std::string(machine) + "/frame";
}

namespace {

// Reads one flat object through the JSON library's event interface: no document is built, and
// the first thing a logger never writes (a nested value, an array, a fraction, null) ends the
// reading with its reason, so a hostile payload costs no more than its length.
class FlatJsonReader : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit FlatJsonReader(FlatJson &out) : Out(out) {}

    bool start_object(std::size_t) override {
        // The outermost object finds Depth at 0; one met inside it is a nested value and stops the
        // parse, as returning false does from any of these callbacks.
        if (Depth++ == 0)
            return true;
        return NotFlat();
    }
    bool end_object() override {
        --Depth;
        return true;
    }
    bool start_array(std::size_t) override { return Depth == 0 ? Refuse("not a JSON object") : NotFlat(); }
    bool end_array() override { return true; }
    bool key(string_t &name) override {
        // The value arrives in a later callback, so its name is kept here, both to file it and to
        // name it in a refusal. A name repeated with the same kind of value keeps the last one.
        Name = name;
        return true;
    }
    bool string(string_t &value) override {
        // Depth 0 means the payload is a bare value such as "abc", with no object around it.
        if (Depth == 0)
            return Refuse("not a JSON object");
        Out.Strings[Name] = value;
        return true;
    }
    bool boolean(bool value) override {
        if (Depth == 0)
            return Refuse("not a JSON object");
        Out.Flags[Name] = value;
        return true;
    }
    bool number_integer(number_integer_t value) override {
        if (Depth == 0)
            return Refuse("not a JSON object");
        Out.Numbers[Name] = value;
        return true;
    }
    bool number_unsigned(number_unsigned_t value) override {
        // The library reports whole numbers without a minus sign here, so this is the usual way
        // in. Those above 9223372036854775807 would turn negative in the cast and are refused; the
        // others join the signed ones.
        if (value > number_unsigned_t(std::numeric_limits<int64_t>::max()))
            return Depth == 0 ? Refuse("not a JSON object") : NotFlat();
        return number_integer(number_integer_t(value));
    }
    bool number_float(number_float_t value, const string_t &) override {
        if (Depth == 0)
            return Refuse("not a JSON object");
        // Kept apart from Numbers, so that Need can refuse it where a whole number is due while
        // the density and the scale interval may use it. 2.0 lands here too, although its value is
        // whole.
        Out.Decimals[Name] = value;
        return true;
    }
    bool binary(binary_t &) override { return NotFlat(); }
    bool null() override { return Depth == 0 ? Refuse("not a JSON object") : NotFlat(); }
    bool parse_error(std::size_t byte, const std::string &, const nlohmann::detail::exception &) override {
        return Refuse("not a JSON object (its syntax breaks at byte " + std::to_string(byte) + ")");
    }

    std::string Wrong;

private:
    bool NotFlat() {
        return Refuse("the value of \"" + Name + "\" is not a string, a whole number or a flag");
    }
    bool Refuse(std::string why) {
        // The first reason stands, being the nearest to the cause; the result is always false, so
        // a callback can return it directly.
        if (Wrong.empty())
            Wrong = std::move(why);
        return false;
    }

    // Filled as the parse goes, so after a refusal it holds the members read up to that point.
    FlatJson &Out;
    int Depth = 0;
    std::string Name;
};

// The fields a message must have, each of its kind.
std::string Need(const FlatJson &json, std::initializer_list<const char *> strings,
                 std::initializer_list<const char *> numbers, std::initializer_list<const char *> flags) {
    // A count or a weight with a fraction is wrong whatever else is missing.
    for (const char *name : numbers)
        if (json.Decimals.count(name))
            return std::string("\"") + name + "\" is not a whole number";
    // A name counts only in the map of its kind: a "units" sent as a number is reported as missing
    // text. Once Need returns empty, the callers may index the maps by these names without
    // creating entries.
    for (const char *name : strings)
        if (!json.Strings.count(name))
            return std::string("no text \"") + name + "\"";
    for (const char *name : numbers)
        if (!json.Numbers.count(name))
            return std::string("no number \"") + name + "\"";
    for (const char *name : flags)
        if (!json.Flags.count(name))
            return std::string("no flag \"") + name + "\"";
    return std::string();
}

// The bounds are widened to int64_t before comparing, so nothing is cut off: for int32_t,
// 2147483647 fits and 2147483648 does not. It holds for types no wider than int64_t.
template <typename Whole> bool Fits(int64_t value) {
    return value >= int64_t(std::numeric_limits<Whole>::min()) && value <= int64_t(std::numeric_limits<Whole>::max());
}

} // namespace

std::string ReadFlatJson(std::string_view text, FlatJson &out) {
    out = FlatJson();
    FlatJsonReader reader(out);
    // Strict: one object and nothing after it; strings must be UTF-8.
    const bool read = nlohmann::json::sax_parse(text, &reader, nlohmann::json::input_format_t::json, true, false);
    // Covers a parse that failed without a callback giving a reason; an empty answer would pass
    // for success.
    if (!read && reader.Wrong.empty())
        reader.Wrong = "not a JSON object";
    return reader.Wrong;
}

bool IsAuditCopy(std::string_view payload) {
    FlatJson json;
    // Looks at the form and at "kind" alone; the other keys of an event or a link are not checked.
    if (!ReadFlatJson(payload, json).empty())
        return false;
    const auto kind = json.Strings.find("kind");
    return kind != json.Strings.end() && (kind->second == "event" || kind->second == "chain");
}

std::string ReadFillMessage(std::string_view payload, PlantFill &out) {
    FlatJson json;
    if (std::string wrong = ReadFlatJson(payload, json); !wrong.empty())
        return wrong;
    if (std::string wrong =
            Need(json, {"connection", "time", "units", "EndTime", "Kind", "Batch", "Article"},
                 {"seq", "Container", "Target", "Duration", "NetAtStop", "FinalNet"}, {"Aborted", "Interrupted"});
        !wrong.empty())
        return wrong;
    // Checked on the 64-bit values, before the casts below could cut them down. The sequence
    // counts from 1, so 0 is refused as well as a negative, which would become a huge unsigned
    // number.
    if (json.Numbers["seq"] < 1 || !Fits<int32_t>(json.Numbers["Target"]) || !Fits<int32_t>(json.Numbers["Container"]) ||
        !Fits<int32_t>(json.Numbers["Duration"]) || !PlausibleTared(json.Numbers["NetAtStop"]) ||
        !PlausibleTared(json.Numbers["FinalNet"]))
        return "a sequence number, target or weight out of range";
    // From here on nothing can fail, so `out` is replaced as a whole and keeps no field of an
    // earlier message.
    out = PlantFill();
    out.Connection = json.Strings["connection"];
    out.Sequence = uint64_t(json.Numbers["seq"]);
    out.Units = json.Strings["units"];
    FillRecord &r = out.Record;
    r.EndTime = json.Strings["EndTime"];
    r.EndIsoTime = json.Strings["time"];
    r.Container = json.Numbers["Container"];
    r.Automatic = json.Strings["Kind"] == "Automatic";
    r.Aborted = json.Flags["Aborted"];
    r.Interrupted = json.Flags["Interrupted"];
    // The record takes just the two known units and is left empty for another, while out.Units
    // keeps the text as it was sent.
    r.Units = out.Units == "gr" || out.Units == "dg" ? out.Units : std::string();
    r.Target = int32_t(json.Numbers["Target"]);
    r.Duration = json.Numbers["Duration"];
    r.NetAtStop = json.Numbers["NetAtStop"];
    r.FinalNet = json.Numbers["FinalNet"];
    r.Batch = json.Strings["Batch"];
    r.Article = json.Strings["Article"];
    // Not in the list given to Need: when the key is missing, indexing the map creates an empty
    // string, which is what no operator looks like.
    r.Operator = json.Strings["operator"];
    // The article's rules, when the logger says them; a value it does not know leaves the default.
    ReadRulebook(json.Strings["rulebook"], out.Rules.Book);
    ReadInspection(json.Strings["test"], out.Rules.Kind);
    for (const auto &[key, into, low, high] : {std::make_tuple("density", &out.Rules.Density, ArticleRules::MinDensity, ArticleRules::MaxDensity),
                                               std::make_tuple("scale_interval", &out.Rules.ScaleInterval,
                                                               ArticleRules::MinScaleInterval,
                                                               ArticleRules::MaxScaleInterval)}) {
        double value = 0;
        // A logger's 1.0000 arrives among the decimals and a plain 1 among the whole numbers, so
        // both maps are searched.
        if (const auto d = json.Decimals.find(key); d != json.Decimals.end())
            value = d->second;
        else if (const auto n = json.Numbers.find(key); n != json.Numbers.end())
            value = double(n->second);
        // A value out of its bounds is dropped and the default stays; the fill itself is still
        // accepted.
        if (value >= low && value <= high)
            *into = value;
    }
    return std::string();
}

std::string ReadStateMessage(std::string_view payload, MachineState &out) {
    FlatJson json;
    if (std::string wrong = ReadFlatJson(payload, json); !wrong.empty())
        return wrong;
    if (std::string wrong =
            Need(json, {"line", "display1", "display2", "connection", "batch", "article", "lastFillTime", "time"},
                 {"version", "lastFillSeq"}, {"filling"});
        !wrong.empty())
        return wrong;
    // Later versions pass, as long as the keys required above are still there. A negative sequence
    // would wrap round in the unsigned field.
    if (json.Numbers["version"] < 1 || json.Numbers["lastFillSeq"] < 0)
        return "a version or sequence number out of range";
    out = MachineState();
    out.Line = json.Strings["line"];
    out.Display1 = json.Strings["display1"];
    out.Display2 = json.Strings["display2"];
    out.Filling = json.Flags["filling"];
    // Since the first version's first release: a state without it says nothing of the count.
    const auto containers = json.Numbers.find("containers");
    // Missing and negative counts both become -1, the value MachineState uses for none yet.
    out.Containers = containers != json.Numbers.end() && containers->second >= 0 ? containers->second : -1;
    out.Connection = json.Strings["connection"];
    out.Batch = json.Strings["batch"];
    out.Article = json.Strings["article"];
    out.LastFillSeq = uint64_t(json.Numbers["lastFillSeq"]);
    out.LastFillTime = json.Strings["lastFillTime"];
    out.Time = json.Strings["time"];
    return std::string();
}

std::string ReadFrameMessage(std::string_view payload, PlantFrame &out) {
    FlatJson json;
    if (std::string wrong = ReadFlatJson(payload, json); !wrong.empty())
        return wrong;
    // Goes by position with `fields` further down: entry i here names the member entry i there
    // points to. A new field goes into both at the same place, or values land in the wrong
    // members.
    static const char *const whole32[] = {"Weight",       "Tare",       "WeightLimit",      "FillStatus",
                                          "SelfCheck",    "RunState",   "MenuIndex",        "MenuStep",
                                          "MemoryNumber", "SavedLimit", "RawUnloaded1",     "RawUnloaded2",
                                          "RawLoaded1",   "RawLoaded2", "CalibrationWeight"};
    if (std::string wrong = Need(json, {"connection", "units"}, {"seq", "ContainerNumber", "Duration"},
                                 {"ManualFill", "Weighing", "AutoFill", "AutoFillAborted"});
        !wrong.empty())
        return wrong;
    // Missing, fractional and too large values get the same answer, since a number with a fraction
    // is not in Numbers at all. The count comes first so that indexing finds an existing entry.
    for (const char *name : whole32)
        if (!json.Numbers.count(name) || !Fits<int32_t>(json.Numbers[name]))
            return std::string("no number \"") + name + "\" of 32 bits";
    out = PlantFrame();
    out.Connection = json.Strings["connection"];
    // A negative sequence becomes 0 here and the frame is kept, whereas a fill with one is
    // refused.
    out.Sequence = uint64_t(std::max<int64_t>(0, json.Numbers["seq"]));
    out.Units = json.Strings["units"];
    DeviceStatus &s = out.Status;
    s.ContainerNumber = json.Numbers["ContainerNumber"];
    s.Duration = json.Numbers["Duration"];
    s.ManualFill = json.Flags["ManualFill"];
    s.Weighing = json.Flags["Weighing"];
    s.AutoFill = json.Flags["AutoFill"];
    s.AutoFillAborted = json.Flags["AutoFillAborted"];
    int32_t *const fields[] = {&s.Weight,       &s.Tare,         &s.WeightLimit, &s.FillStatus,   &s.SelfCheck,
                               &s.RunState,     &s.MenuIndex,    &s.MenuStep,    &s.MemoryNumber, &s.SavedLimit,
                               &s.RawUnloaded1, &s.RawUnloaded2, &s.RawLoaded1,  &s.RawLoaded2,   &s.CalibrationWeight};
    // The names were checked in the loop above, so each lookup finds its value and each cast keeps
    // it.
    for (size_t i = 0; i < sizeof fields / sizeof *fields; ++i)
        *fields[i] = int32_t(json.Numbers[whole32[i]]);
    return std::string();
}

} // namespace brimora
