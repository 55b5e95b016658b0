/*
 * Turns the plant's messages, in whatever order they come, into one record per machine. AddFill is
 * the main path: it drops a fill whose sequence number its connection already has, updates the
 * missing count, decides whether the fill is the newest, then counts and tallies it in its batch.
 * When an older batch becomes current again, its name waits in Wanted until the caller fetches the
 * fills and returns them through TakeBatchFills; meanwhile new fills are set aside. LoadHistory
 * rebuilds the fill data but leaves Announced alone, so gaps can still be counted against it.
 * OrderRows, apart from the book, filters and sorts table rows.
 */
#include "core/PlantView.h"

#include "core/Decimal.h"
#include "core/PlantMessages.h"

#include <algorithm>
#include <limits>

namespace brimora {

bool SequenceRuns::Contains(uint64_t seq) const {
    // Pairing seq with the largest end finds the first run starting after seq, so the run before
    // it is the only one that can hold seq. With runs 1-3 and 7-9, seq 8 lands on 7-9 and is
    // found; seq 5 lands on 1-3, which ends too early.
    const auto after = std::upper_bound(Runs.begin(), Runs.end(), std::make_pair(seq, UINT64_MAX));
    return after != Runs.begin() && std::prev(after)->second >= seq;
}

bool SequenceRuns::Insert(uint64_t seq) {
    if (Contains(seq))
        return false;
    Add(seq, seq);
    return true;
}

// Keeps Runs sorted, disjoint and not adjacent, which Contains, Highest and PlantBook::Missing
// rely on. Adding 4-4 to 1-3 and 5-7 starts at 1-3 because it ends right before 4, absorbs both
// runs and leaves 1-7.
void SequenceRuns::Add(uint64_t first, uint64_t last) {
    if (last < first)
        return;
    // The runs it touches or meets are merged into one.
    auto from = std::lower_bound(Runs.begin(), Runs.end(), first,
                                 [](const auto &run, uint64_t at) { return run.second < at && run.second + 1 < at; });
    auto to = from;
    uint64_t lo = first, hi = last;
    // The test for the maximum comes first because hi + 1 would wrap to 0 there and stop the merge
    // early.
    while (to != Runs.end() && (hi == UINT64_MAX || to->first <= hi + 1)) {
        lo = std::min(lo, to->first);
        hi = std::max(hi, to->second);
        // Each absorbed run leaves the count here and returns as part of the merged run below, so
        // overlapping numbers count once. In the example 6 is taken off and 7 added: one new
        // number.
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

// Sums, per connection, the highest number known minus the count received. With 1-3 and 6 received
// and 8 announced, that is 8 - 4 = 4. The second loop adds connections known only by their state,
// and skips the others because Numbered already took their announced number into account.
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
        // Swapping with a temporary frees the memory; clear() would keep the capacity for each
        // batch that has ended.
        std::vector<FillRecord>().swap(old->second.Fills);
    }
    e.Shown.Batch = name;
    Batch &b = e.Batches[name];
    // A batch already being read must not be queued a second time.
    if (b.InMemory || b.Asked)
        return;
    // AddFill raises Count only after this call, so zero means the batch's first fill is the one
    // being added and nothing has to be fetched.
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
    // Taken before Insert, which changes both the count and the highest number. With 1-3 received,
    // fill 6 moves this connection's share from 0 to 2; a late 4 then brings it down to 1. Only
    // the difference is applied, so the other connections need no recount.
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
    // An empty connection means no fill has been taken yet, so the first one is the newest.
    const bool newest = e.NewestConnection.empty() || NewerFill(fill, e.NewestConnection, e.NewestSequence);
    if (newest) {
        e.NewestConnection = fill.Connection;
        e.NewestSequence = fill.Sequence;
        MakeCurrent(e, name);
        ShowNewest(e, fill.Record);
        e.Shown.Rules = fill.Rules;
    } else if (b.Count == 0) {
        b.Tallied = true; // a batch that begins now, even late, is whole from here
    }
    // Must stay after MakeCurrent, which reads a zero count as a new batch.
    ++b.Count;
    // Fills set aside keep their connection and sequence number, which TakeBatchFills needs to
    // spot those the history also returned.
    if (b.Asked)
        b.SinceAsked.push_back(fill);
    else if (b.InMemory)
        b.Fills.push_back(fill.Record);
    // A batch known only by its count from the history stays untallied, since a tally begun midway
    // would be partial. One being read is skipped because its tally is rebuilt when the fills
    // arrive.
    if (b.Tallied && !b.Asked)
        b.Tally.Add(fill.Record);
    // Read from the current batch, as a late fill may have gone to another one.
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
    // These requests refer to batches just dropped; an answer still on its way is ignored by
    // TakeBatchFills, as the batch is no longer marked as asked.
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
        // The list is in order of receipt, so the newest fill has to be searched for; the last
        // entry may be an older one that came late.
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
        // The summary's count and the list may differ; the larger is kept so that the count is
        // never below the fills in memory.
        b.Count = std::max(b.Count, held.Current.size());
        ShowNewest(e, newest->Record);
        e.Shown.Fills = b.Count;
    }
    // Runs over the machines absent from the history too: their missing count was reset above, but
    // what their state announced still counts.
    for (auto &[id, e] : Entries)
        Recount(e);
}

// Finishes what MakeCurrent asked for. An answer for a machine since removed, or a batch not
// waiting for one, is dropped without creating anything.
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
    // If the history returns fills 1-5 and 5 and 6 came meanwhile, only 6 is added, giving a count
    // of 6.
    for (const PlantFill &f : b.SinceAsked)
        if (!held.count({f.Connection, f.Sequence}))
            all.push_back(f.Record);
    // Started afresh, because an earlier tally of this batch already includes fills that the
    // history returns again.
    b.Tally = BatchTally();
    for (const FillRecord &r : all)
        b.Tally.Add(r);
    b.Tallied = true;
    b.Count = all.size();
    b.Asked = false;
    std::vector<PlantFill>().swap(b.SinceAsked);
    // Another batch may have become current during the read; then only the count and tally are
    // kept and the fills are let go.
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

// The received numbers go too, so a fill delivered again afterwards counts as new.
void PlantBook::Remove(const std::string &machine) { Entries.erase(machine); }

void PlantBook::SetState(const std::string &machine, MachineState state, double now) {
    Entry &e = Get(machine);
    if (state.Line == LineConnected && !state.Display1.empty())
        e.Shown.LastFrameAt = now;
    // Its logger says how many fills its connection numbered: those after the last received are
    // missing too (until they come).
    if (!state.Connection.empty() && state.LastFillSeq > 0) {
        uint64_t &announced = e.Announced[state.Connection];
        // The announced number only rises, so a repeated or older state cannot hide fills already
        // known to be missing.
        if (state.LastFillSeq > announced) {
            announced = state.LastFillSeq;
            Recount(e);
        }
    }
    // Moved last, since the checks above still read the state.
    e.Shown.State = std::move(state);
}

uint64_t PlantBook::Numbered(const Entry &e, const std::string &connection) {
    const auto runs = e.Received.find(connection);
    const auto announced = e.Announced.find(connection);
    return std::max(runs == e.Received.end() ? 0 : runs->second.Highest(),
                    announced == e.Announced.end() ? 0 : announced->second);
}

// Walks the runs in order and reports the space between them. With 1-3 and 6 received and 8
// announced, the gaps are 4-5 and 7-8, Count 4.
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
    // Stands in for a connection that only its state has announced, whose whole range is then one
    // gap.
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
        // The gap after the last received fill, which shows only when a state announced a higher
        // number.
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

// An unknown or offline machine is not stale; an online one without a frame is. Exactly 5 seconds
// is still fresh.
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

// The pointer leads into the book: later fills change the list, and Remove or LoadHistory ends its
// life.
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
    // While a batch is being read its tally lacks the fills set aside, so the report stays empty
    // rather than short.
    const auto found = entry->second.Batches.find(batch);
    return found == entry->second.Batches.end() || !found->second.Tallied || found->second.Asked
               ? std::vector<TargetReport>()
               : found->second.Tally.ByTarget();
}

namespace {

// Folds ASCII letters only, whatever the locale; other bytes compare as they are.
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
    // Fifteen digits at most, so that the value is exact as a double; a longer run of digits sorts
    // as text.
    if (digits == 0 || digits > 15 || !ParseWhole(std::string_view(text).substr(0, digits), value))
        return std::nullopt;
    return double(value);
}

// Returns -1, 0 or 1. "9" comes before "12" by value, and "12" before "12 (3 missing)" because
// equal numbers fall through to the text, where the shorter of two matching cells goes first.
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
    // Rows may be shorter than the column asked for; the static string gives the returned
    // reference something lasting to point to.
    auto cell = [&](size_t row, size_t c) -> const std::string & {
        static const std::string empty;
        return c < rows[row].size() ? rows[row][c] : empty;
    };
    // Descending turns only the chosen column round; ties still go up by the first column, and
    // rows equal in both keep their given order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        int by = Compare(cell(a, column), cell(b, column));
        if (descending)
            by = -by;
        return by != 0 ? by < 0 : Compare(cell(a, 0), cell(b, 0)) < 0;
    });
    return order;
}

} // namespace brimora
