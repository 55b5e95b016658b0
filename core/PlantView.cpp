#include "core/PlantView.h"

#include "core/Decimal.h"
#include "core/PlantMessages.h"

#include <nlohmann/json.hpp>

#include <algorithm>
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
    return {base + "status", base + "fill", base + "state"};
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
        Name = name;
        return true;
    }
    bool string(string_t &value) override {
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
        if (value > number_unsigned_t(std::numeric_limits<int64_t>::max()))
            return Depth == 0 ? Refuse("not a JSON object") : NotFlat();
        return number_integer(number_integer_t(value));
    }
    bool number_float(number_float_t, const string_t &) override {
        return Depth == 0 ? Refuse("not a JSON object") : NotFlat();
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
        if (Wrong.empty())
            Wrong = std::move(why);
        return false;
    }

    FlatJson &Out;
    int Depth = 0;
    std::string Name;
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
    FlatJsonReader reader(out);
    // Strict: one object and nothing after it; strings must be UTF-8.
    const bool read = nlohmann::json::sax_parse(text, &reader, nlohmann::json::input_format_t::json, true, false);
    if (!read && reader.Wrong.empty())
        reader.Wrong = "not a JSON object";
    return reader.Wrong;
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
    // Since the first version's first release: a state without it says nothing of the count.
    const auto containers = json.Numbers.find("containers");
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

bool SequenceRuns::Contains(uint64_t seq) const {
    const auto after = std::upper_bound(Runs.begin(), Runs.end(), std::make_pair(seq, UINT64_MAX));
    return after != Runs.begin() && std::prev(after)->second >= seq;
}

bool SequenceRuns::Insert(uint64_t seq) {
    if (Contains(seq))
        return false;
    Add(seq, seq);
    return true;
}

void SequenceRuns::Add(uint64_t first, uint64_t last) {
    if (last < first)
        return;
    // The runs it touches or meets are merged into one.
    auto from = std::lower_bound(Runs.begin(), Runs.end(), first,
                                 [](const auto &run, uint64_t at) { return run.second < at && run.second + 1 < at; });
    auto to = from;
    uint64_t lo = first, hi = last;
    while (to != Runs.end() && (hi == UINT64_MAX || to->first <= hi + 1)) {
        lo = std::min(lo, to->first);
        hi = std::max(hi, to->second);
        Received -= to->second - to->first + 1;
        ++to;
    }
    from = Runs.erase(from, to);
    Runs.insert(from, {lo, hi});
    Received += hi - lo + 1;
}

bool NewerFill(const PlantFill &a, const std::string &connection, uint64_t sequence) {
    return a.Connection != connection ? a.Connection > connection : a.Sequence > sequence;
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

void PlantBook::Recount(Entry &e) {
    uint64_t missing = 0;
    for (const auto &[connection, runs] : e.Received)
        missing += Numbered(e, connection) - runs.Count();
    for (const auto &[connection, last] : e.Announced)
        if (!e.Received.count(connection))
            missing += last;
    e.Shown.Missing = missing;
}

void PlantBook::ShowNewest(Entry &e, const FillRecord &newest) {
    e.Shown.Article = newest.Article;
    e.Shown.LastFillTime = newest.EndIsoTime.empty() ? newest.EndTime : newest.EndIsoTime;
}

void PlantBook::MakeCurrent(Entry &e, const std::string &name) {
    if (e.Shown.Batch == name && !e.Order.empty())
        return;
    const auto old = e.Batches.find(e.Shown.Batch);
    if (old != e.Batches.end() && old->first != name) {
        // An earlier batch keeps its tally; its fills are in the history.
        old->second.InMemory = false;
        std::vector<FillRecord>().swap(old->second.Fills);
    }
    e.Shown.Batch = name;
    Batch &b = e.Batches[name];
    if (b.InMemory || b.Asked)
        return;
    if (b.Count == 0) {
        b.InMemory = true;
        b.Tallied = true;
        return;
    }
    // A batch of the history become current again: its fills are asked for.
    b.Asked = true;
    Wanted.emplace_back(e.Shown.Id, name);
}

bool PlantBook::AddFill(const std::string &machine, const PlantFill &fill) {
    Entry &e = Get(machine);
    SequenceRuns &runs = e.Received[fill.Connection];
    if (runs.Contains(fill.Sequence))
        return false;
    const bool first = runs.Count() == 0;
    const uint64_t before = first ? 0 : Numbered(e, fill.Connection) - runs.Count();
    runs.Insert(fill.Sequence);
    if (first)
        Recount(e); // the connection was known only by its state
    else
        e.Shown.Missing = e.Shown.Missing - before + (Numbered(e, fill.Connection) - runs.Count());
    const std::string &name = fill.Record.Batch;
    if (!e.Batches.count(name))
        e.Order.push_back(name);
    Batch &b = e.Batches[name];
    const bool newest = e.NewestConnection.empty() || NewerFill(fill, e.NewestConnection, e.NewestSequence);
    if (newest) {
        e.NewestConnection = fill.Connection;
        e.NewestSequence = fill.Sequence;
        MakeCurrent(e, name);
        ShowNewest(e, fill.Record);
    } else if (b.Count == 0) {
        b.Tallied = true; // a batch that begins now, even late, is whole from here
    }
    ++b.Count;
    if (b.Asked)
        b.SinceAsked.push_back(fill);
    else if (b.InMemory)
        b.Fills.push_back(fill.Record);
    if (b.Tallied && !b.Asked)
        b.Tally.Add(fill.Record);
    e.Shown.Fills = e.Batches[e.Shown.Batch].Count;
    return true;
}

void PlantBook::LoadHistory(const HistorySummary &history) {
    for (auto &[id, e] : Entries) {
        e.Received.clear(); // what its state announced stays
        e.Order.clear();
        e.Batches.clear();
        e.NewestConnection.clear();
        e.NewestSequence = 0;
        e.Shown.Batch.clear();
        e.Shown.Article.clear();
        e.Shown.LastFillTime.clear();
        e.Shown.Fills = 0;
        e.Shown.Missing = 0;
    }
    Wanted.clear();
    for (const auto &[machine, held] : history) {
        Entry &e = Get(machine);
        for (const auto &[connection, runs] : held.Received)
            for (const auto &[first, last] : runs)
                e.Received[connection].Add(first, last);
        for (const HistoryMachine::Batch &batch : held.Batches) {
            if (!e.Batches.count(batch.Name))
                e.Order.push_back(batch.Name);
            e.Batches[batch.Name].Count += batch.Count;
        }
        const PlantFill *newest = nullptr;
        for (const PlantFill &f : held.Current)
            if (!newest || NewerFill(f, newest->Connection, newest->Sequence))
                newest = &f;
        if (!newest)
            continue;
        e.NewestConnection = newest->Connection;
        e.NewestSequence = newest->Sequence;
        e.Shown.Batch = newest->Record.Batch;
        if (!e.Batches.count(e.Shown.Batch))
            e.Order.push_back(e.Shown.Batch);
        Batch &b = e.Batches[e.Shown.Batch];
        b.InMemory = b.Tallied = true;
        b.Fills.reserve(held.Current.size());
        for (const PlantFill &f : held.Current) {
            b.Fills.push_back(f.Record);
            b.Tally.Add(f.Record);
        }
        b.Count = std::max(b.Count, held.Current.size());
        ShowNewest(e, newest->Record);
        e.Shown.Fills = b.Count;
    }
    for (auto &[id, e] : Entries)
        Recount(e);
}

void PlantBook::TakeBatchFills(const std::string &machine, const std::string &name,
                               const std::vector<PlantFill> &fills) {
    const auto entry = Entries.find(machine);
    if (entry == Entries.end())
        return;
    Entry &e = entry->second;
    const auto found = e.Batches.find(name);
    if (found == e.Batches.end() || !found->second.Asked)
        return;
    Batch &b = found->second;
    // The history's, then those received since it was asked (which it may hold already).
    std::set<std::pair<std::string, uint64_t>> held;
    for (const PlantFill &f : fills)
        held.emplace(f.Connection, f.Sequence);
    std::vector<FillRecord> all;
    all.reserve(fills.size() + b.SinceAsked.size());
    for (const PlantFill &f : fills)
        all.push_back(f.Record);
    for (const PlantFill &f : b.SinceAsked)
        if (!held.count({f.Connection, f.Sequence}))
            all.push_back(f.Record);
    b.Tally = BatchTally();
    for (const FillRecord &r : all)
        b.Tally.Add(r);
    b.Tallied = true;
    b.Count = all.size();
    b.Asked = false;
    std::vector<PlantFill>().swap(b.SinceAsked);
    b.InMemory = e.Shown.Batch == name;
    if (b.InMemory)
        b.Fills = std::move(all);
    e.Shown.Fills = e.Batches[e.Shown.Batch].Count;
}

std::vector<std::pair<std::string, std::string>> PlantBook::TakeWanted() {
    std::vector<std::pair<std::string, std::string>> out;
    out.swap(Wanted);
    return out;
}

void PlantBook::Remove(const std::string &machine) { Entries.erase(machine); }

void PlantBook::SetState(const std::string &machine, MachineState state, double now) {
    Entry &e = Get(machine);
    if (state.Line == LineConnected && !state.Display1.empty())
        e.Shown.LastFrameAt = now;
    // Its logger says how many fills its connection numbered: those after the last received are
    // missing too (until they come).
    if (!state.Connection.empty() && state.LastFillSeq > 0) {
        uint64_t &announced = e.Announced[state.Connection];
        if (state.LastFillSeq > announced) {
            announced = state.LastFillSeq;
            Recount(e);
        }
    }
    e.Shown.State = std::move(state);
}

uint64_t PlantBook::Numbered(const Entry &e, const std::string &connection) {
    const auto runs = e.Received.find(connection);
    const auto announced = e.Announced.find(connection);
    return std::max(runs == e.Received.end() ? 0 : runs->second.Highest(),
                    announced == e.Announced.end() ? 0 : announced->second);
}

std::vector<MissingFills> PlantBook::Missing(const std::string &machine) const {
    std::vector<MissingFills> out;
    const auto found = Entries.find(machine);
    if (found == Entries.end())
        return out;
    const Entry &e = found->second;
    std::set<std::string> connections;
    for (const auto &[connection, runs] : e.Received)
        connections.insert(connection);
    for (const auto &[connection, last] : e.Announced)
        connections.insert(connection);
    static const SequenceRuns none;
    for (const std::string &connection : connections) {
        const auto have = e.Received.find(connection);
        const SequenceRuns &runs = have == e.Received.end() ? none : have->second;
        const uint64_t numbered = Numbered(e, connection);
        if (numbered == runs.Count())
            continue;
        MissingFills gaps{connection, {}, numbered - runs.Count()};
        uint64_t next = 1;
        for (const auto &[first, last] : runs.All()) {
            if (first > next)
                gaps.Runs.emplace_back(next, first - 1);
            next = last + 1;
        }
        if (numbered >= next)
            gaps.Runs.emplace_back(next, numbered);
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

bool PlantBook::HasBatch(const std::string &machine, const std::string &batch) const {
    const auto found = Entries.find(machine);
    return found != Entries.end() && found->second.Batches.count(batch);
}

const std::vector<FillRecord> *PlantBook::BatchFills(const std::string &machine, const std::string &batch) const {
    const auto found = Entries.find(machine);
    if (found == Entries.end())
        return nullptr;
    const auto b = found->second.Batches.find(batch);
    return b == found->second.Batches.end() || !b->second.InMemory ? nullptr : &b->second.Fills;
}

std::vector<TargetReport> PlantBook::BatchReport(const std::string &machine, const std::string &batch) const {
    const auto entry = Entries.find(machine);
    if (entry == Entries.end())
        return {};
    const auto found = entry->second.Batches.find(batch);
    return found == entry->second.Batches.end() || !found->second.Tallied || found->second.Asked
               ? std::vector<TargetReport>()
               : found->second.Tally.ByTarget();
}

namespace {

char Folded(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool Holds(const std::string &text, std::string_view part) {
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [](char a, char b) { return Folded(a) == Folded(b); }) != text.end();
}

// A cell that begins with a number ("12", "12 (3 missing)", "4 s ago") sorts by it.
std::optional<double> Leading(const std::string &text) {
    size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    int64_t value = 0;
    if (digits == 0 || digits > 15 || !ParseWhole(std::string_view(text).substr(0, digits), value))
        return std::nullopt;
    return double(value);
}

int Compare(const std::string &a, const std::string &b) {
    const auto x = Leading(a), y = Leading(b);
    if (x && y && *x != *y)
        return *x < *y ? -1 : 1;
    if (x.has_value() != y.has_value())
        return x ? -1 : 1; // numbers before words
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (Folded(a[i]) != Folded(b[i]))
            return Folded(a[i]) < Folded(b[i]) ? -1 : 1;
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

} // namespace

std::vector<size_t> OrderRows(const std::vector<std::vector<std::string>> &rows, size_t column, bool descending,
                              std::string_view filter) {
    std::vector<size_t> order;
    for (size_t i = 0; i < rows.size(); ++i)
        if (filter.empty() || std::any_of(rows[i].begin(), rows[i].end(),
                                          [&](const std::string &cell) { return Holds(cell, filter); }))
            order.push_back(i);
    auto cell = [&](size_t row, size_t c) -> const std::string & {
        static const std::string empty;
        return c < rows[row].size() ? rows[row][c] : empty;
    };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        int by = Compare(cell(a, column), cell(b, column));
        if (descending)
            by = -by;
        return by != 0 ? by < 0 : Compare(cell(a, 0), cell(b, 0)) < 0;
    });
    return order;
}

} // namespace brimora
