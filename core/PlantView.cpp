#include "PlantView.h"

#include "PlantMessages.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace brimora {

std::optional<std::pair<std::string, std::string>> SplitPlantTopic(std::string_view topic,
                                                                   std::string_view topicPrefix) {
    constexpr std::string_view root = "brimora/";
    if (topic.substr(0, topicPrefix.size()) != topicPrefix)
        return std::nullopt;
    topic.remove_prefix(topicPrefix.size());
    if (topic.substr(0, root.size()) != root)
        return std::nullopt;
    topic.remove_prefix(root.size());
    const size_t slash = topic.find('/');
    if (slash == std::string_view::npos || topic.find('/', slash + 1) != std::string_view::npos)
        return std::nullopt;
    std::string machine(topic.substr(0, slash)), leaf(topic.substr(slash + 1));
    if (!IsValidMachineId(machine) || leaf.empty())
        return std::nullopt;
    return std::make_pair(std::move(machine), std::move(leaf));
}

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
    if (prefix.front() == '$')
        return "the topic prefix \"" + std::string(prefix) + "\" begins with $, which the broker keeps for itself";
    out = prefix;
    if (out.back() != '/')
        out += '/';
    return std::string();
}

std::vector<std::string> PlantTopicFilters(std::string_view topicPrefix) {
    const std::string base = std::string(topicPrefix) + "brimora/+/";
    return {base + "status", base + "frame", base + "fill", base + "state"};
}

namespace {

class JsonReader {
public:
    explicit JsonReader(std::string_view text) : Text(text) {}

    std::string Object(FlatJson &out) {
        Blank();
        if (!Take('{'))
            return "not a JSON object";
        Blank();
        if (Take('}'))
            return End();
        for (;;) {
            std::string name;
            Blank();
            if (const std::string wrong = String(name); !wrong.empty())
                return wrong;
            Blank();
            if (!Take(':'))
                return "no \":\" after \"" + name + "\"";
            Blank();
            if (At < Text.size() && Text[At] == '"') {
                std::string value;
                if (const std::string wrong = String(value); !wrong.empty())
                    return wrong;
                out.Strings[name] = std::move(value);
            } else if (Word("true")) {
                out.Flags[name] = true;
            } else if (Word("false")) {
                out.Flags[name] = false;
            } else {
                int64_t value = 0;
                const char *begin = Text.data() + At, *end = Text.data() + Text.size();
                const std::from_chars_result r = std::from_chars(begin, end, value);
                if (r.ec != std::errc() || (r.ptr < end && (*r.ptr == '.' || *r.ptr == 'e' || *r.ptr == 'E')))
                    return "the value of \"" + name + "\" is not a string, a whole number or a flag";
                At += size_t(r.ptr - begin);
                out.Numbers[name] = value;
            }
            Blank();
            if (Take('}'))
                return End();
            if (!Take(','))
                return "no \",\" or \"}\" after \"" + name + "\"";
        }
    }

private:
    std::string End() {
        Blank();
        return At == Text.size() ? std::string() : std::string("more after the object");
    }
    void Blank() {
        while (At < Text.size() && (Text[At] == ' ' || Text[At] == '\t' || Text[At] == '\n' || Text[At] == '\r'))
            ++At;
    }
    bool Take(char c) {
        if (At < Text.size() && Text[At] == c) {
            ++At;
            return true;
        }
        return false;
    }
    bool Word(std::string_view word) {
        if (Text.substr(At, word.size()) != word)
            return false;
        At += word.size();
        return true;
    }
    static void Utf8(uint32_t code, std::string &out) {
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }
    bool Hex4(uint32_t &code) {
        if (At + 4 > Text.size())
            return false;
        code = 0;
        for (size_t i = 0; i < 4; ++i) {
            const char c = Text[At + i];
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0)
                return false;
            code = code * 16 + uint32_t(digit);
        }
        At += 4;
        return true;
    }
    std::string String(std::string &out) {
        if (!Take('"'))
            return "a name that is not a string";
        while (At < Text.size()) {
            const char c = Text[At++];
            if (c == '"')
                return std::string();
            if (static_cast<unsigned char>(c) < 0x20)
                return "a control character in a string";
            if (c != '\\') {
                out += c;
                continue;
            }
            if (At >= Text.size())
                break;
            const char e = Text[At++];
            switch (e) {
            case '"':
            case '\\':
            case '/':
                out += e;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                uint32_t code = 0;
                if (!Hex4(code))
                    return "a \\u escape without four hex digits";
                if (code >= 0xD800 && code < 0xDC00) {
                    uint32_t low = 0;
                    if (!Word("\\u") || !Hex4(low) || low < 0xDC00 || low > 0xDFFF)
                        return "half a surrogate pair";
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                } else if (code >= 0xDC00 && code <= 0xDFFF) {
                    return "half a surrogate pair";
                }
                Utf8(code, out);
                break;
            }
            default:
                return std::string("an unknown escape \\") + e;
            }
        }
        return "a string without its closing quote";
    }

    std::string_view Text;
    size_t At = 0;
};

// The fields a message must have, each of its kind.
std::string Need(const FlatJson &json, std::initializer_list<const char *> strings,
                 std::initializer_list<const char *> numbers, std::initializer_list<const char *> flags) {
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

template <typename Whole> bool Fits(int64_t value) {
    return value >= int64_t(std::numeric_limits<Whole>::min()) && value <= int64_t(std::numeric_limits<Whole>::max());
}

} // namespace

std::string ReadFlatJson(std::string_view text, FlatJson &out) {
    out = FlatJson();
    return JsonReader(text).Object(out);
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
    if (json.Numbers["seq"] < 1 || !Fits<int32_t>(json.Numbers["Target"]) || !Fits<int32_t>(json.Numbers["Container"]) ||
        !Fits<int32_t>(json.Numbers["Duration"]) || !PlausibleTared(json.Numbers["NetAtStop"]) ||
        !PlausibleTared(json.Numbers["FinalNet"]))
        return "a sequence number, target or weight out of range";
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
    r.Units = out.Units == "gr" || out.Units == "dg" ? out.Units : std::string();
    r.Target = int32_t(json.Numbers["Target"]);
    r.Duration = json.Numbers["Duration"];
    r.NetAtStop = json.Numbers["NetAtStop"];
    r.FinalNet = json.Numbers["FinalNet"];
    r.Batch = json.Strings["Batch"];
    r.Article = json.Strings["Article"];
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
    if (json.Numbers["version"] < 1 || json.Numbers["lastFillSeq"] < 0)
        return "a version or sequence number out of range";
    out = MachineState();
    out.Line = json.Strings["line"];
    out.Display1 = json.Strings["display1"];
    out.Display2 = json.Strings["display2"];
    out.Filling = json.Flags["filling"];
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
    static const char *const whole32[] = {"Weight",       "Tare",       "WeightLimit",      "FillStatus",
                                          "SelfCheck",    "RunState",   "MenuIndex",        "MenuStep",
                                          "MemoryNumber", "SavedLimit", "RawUnloaded1",     "RawUnloaded2",
                                          "RawLoaded1",   "RawLoaded2", "CalibrationWeight"};
    if (std::string wrong = Need(json, {"connection", "units"}, {"seq", "ContainerNumber", "Duration"},
                                 {"ManualFill", "Weighing", "AutoFill", "AutoFillAborted"});
        !wrong.empty())
        return wrong;
    for (const char *name : whole32)
        if (!json.Numbers.count(name) || !Fits<int32_t>(json.Numbers[name]))
            return std::string("no number \"") + name + "\" of 32 bits";
    out = PlantFrame();
    out.Connection = json.Strings["connection"];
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
    for (size_t i = 0; i < sizeof fields / sizeof *fields; ++i)
        *fields[i] = int32_t(json.Numbers[whole32[i]]);
    return std::string();
}

PlantBook::Entry &PlantBook::Get(const std::string &machine) {
    Entry &e = Entries[machine];
    e.Shown.Id = machine;
    return e;
}

void PlantBook::SetStatus(const std::string &machine, bool online) { Get(machine).Shown.Online = online; }

void PlantBook::AddFrame(const std::string &machine, PlantFrame frame, double now) {
    Entry &e = Get(machine);
    e.Shown.LastFrameAt = now;
    e.Shown.LastFrame = std::move(frame);
}

bool PlantBook::AddFill(const std::string &machine, const PlantFill &fill) {
    Entry &e = Get(machine);
    if (!e.Seen.insert({fill.Connection, fill.Sequence}).second)
        return false;
    // Kept as fills come, so that the gaps cost nothing until they are asked for.
    auto &[highest, count] = e.Numbered[fill.Connection];
    const uint64_t before = highest - count;
    highest = std::max(highest, fill.Sequence);
    ++count;
    e.Shown.Missing = e.Shown.Missing - before + (highest - count);
    const std::string &batch = fill.Record.Batch;
    auto found = e.Batches.find(batch);
    if (found == e.Batches.end()) {
        found = e.Batches.emplace(batch, Batch()).first;
        e.Order.push_back(batch);
    }
    found->second.Fills.push_back(fill.Record);
    found->second.Tally.Add(fill.Record);
    e.Shown.Batch = batch;
    e.Shown.Article = fill.Record.Article;
    e.Shown.LastFillTime = fill.Record.EndIsoTime.empty() ? fill.Record.EndTime : fill.Record.EndIsoTime;
    e.Shown.Fills = found->second.Fills.size();
    return true;
}

void PlantBook::SetState(const std::string &machine, MachineState state) { Get(machine).Shown.State = std::move(state); }

std::vector<MissingFills> PlantBook::Missing(const std::string &machine) const {
    std::vector<MissingFills> out;
    const auto found = Entries.find(machine);
    if (found == Entries.end())
        return out;
    const Entry &e = found->second;
    for (const auto &[connection, numbered] : e.Numbered) {
        if (numbered.first == numbered.second)
            continue;
        MissingFills gaps{connection, {}, numbered.first - numbered.second};
        uint64_t next = 1;
        for (auto it = e.Seen.lower_bound({connection, 0}); it != e.Seen.end() && it->first == connection; ++it) {
            if (it->second > next)
                gaps.Runs.emplace_back(next, it->second - 1);
            next = it->second + 1;
        }
        out.push_back(std::move(gaps));
    }
    return out;
}

std::vector<std::string> PlantBook::Machines() const {
    std::vector<std::string> ids;
    for (const auto &[id, entry] : Entries)
        ids.push_back(id);
    return ids;
}

const PlantMachine *PlantBook::Machine(const std::string &id) const {
    const auto found = Entries.find(id);
    return found == Entries.end() ? nullptr : &found->second.Shown;
}

bool PlantBook::Stale(const std::string &id, double now) const {
    const PlantMachine *m = Machine(id);
    return m && m->Online && (!m->LastFrameAt || now - *m->LastFrameAt > StaleSeconds);
}

std::vector<std::string> PlantBook::Batches(const std::string &machine) const {
    const auto found = Entries.find(machine);
    return found == Entries.end() ? std::vector<std::string>() : found->second.Order;
}

const std::vector<FillRecord> *PlantBook::BatchFills(const std::string &machine, const std::string &batch) const {
    const auto found = Entries.find(machine);
    if (found == Entries.end())
        return nullptr;
    const auto b = found->second.Batches.find(batch);
    return b == found->second.Batches.end() ? nullptr : &b->second.Fills;
}

std::vector<TargetReport> PlantBook::BatchReport(const std::string &machine, const std::string &batch) const {
    const auto entry = Entries.find(machine);
    if (entry == Entries.end())
        return {};
    const auto found = entry->second.Batches.find(batch);
    return found == entry->second.Batches.end() ? std::vector<TargetReport>() : found->second.Tally.ByTarget();
}

} // namespace brimora
