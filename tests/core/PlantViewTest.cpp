#include "core/PlantView.h"
#include "core/FillsFile.h"
#include "core/PlantMessages.h"
#include "tests/support/BatchLog.h"
#include "tests/support/LogText.h"

#include <cstring>

#include <gtest/gtest.h>

using namespace brimora;

TEST(PlantView, TopicsOfTheMachines) {
    const struct {
        const char *Topic;
        const char *Machine; // nullptr: not a machine's topic
        const char *Leaf;
    } cases[] = {
        {"brimora/line-1/fill", "line-1", "fill"},   {"brimora/a.b_c/status", "a.b_c", "status"},
        {"brimora/line-1/frame", "line-1", "frame"}, {"brimora//fill", nullptr, nullptr},
        {"brimora/line-1", nullptr, nullptr},        {"brimora/line-1/fill/x", nullptr, nullptr},
        {"other/line-1/fill", nullptr, nullptr},     {"brimora/line 1/fill", nullptr, nullptr},
        {"brimora/+/fill", nullptr, nullptr},        {"brimora/line-1/", nullptr, nullptr},
    };
    for (const auto &c : cases) {
        const auto split = SplitPlantTopic(c.Topic);
        ASSERT_EQ(split.has_value(), c.Machine != nullptr) << c.Topic;
        if (split) {
            EXPECT_EQ(split->first, c.Machine);
            EXPECT_EQ(split->second, c.Leaf);
        }
    }
}

// A bridge that gathers several sites' brokers puts their topics under a prefix of its own.
TEST(PlantView, TopicsUnderAPrefix) {
    const struct {
        const char *Given;
        const char *Prefix; // nullptr: refused
    } prefixes[] = {
        {"", ""},
        {"site-a", "site-a/"},
        {"site-a/", "site-a/"},
        {"plant/north/", "plant/north/"},
        {"site/+", nullptr},
        {"#", nullptr},
        {"$SYS", nullptr},
        {"a\nb", nullptr},
    };
    for (const auto &c : prefixes) {
        std::string prefix;
        const std::string error = PlantTopicPrefix(c.Given, prefix);
        EXPECT_EQ(error.empty(), c.Prefix != nullptr) << c.Given;
        EXPECT_EQ(prefix, c.Prefix ? c.Prefix : "") << c.Given;
    }
    EXPECT_EQ(PlantTopicFilters(""), (std::vector<std::string>{"brimora/+/status", "brimora/+/fill", "brimora/+/state",
                                                               "brimora/+/audit"}));
    EXPECT_EQ(PlantTopicFilters("site-a/")[1], "site-a/brimora/+/fill");
    EXPECT_EQ(PlantFramesTopic("site-a/", "line-1"), "site-a/brimora/line-1/frame");

    const auto split = SplitPlantTopic("site-a/brimora/line-1/fill", "site-a/");
    ASSERT_TRUE(split);
    EXPECT_EQ(split->first, "line-1");
    EXPECT_FALSE(SplitPlantTopic("brimora/line-1/fill", "site-a/"));
    EXPECT_FALSE(SplitPlantTopic("site-b/brimora/line-1/fill", "site-a/"));
    EXPECT_FALSE(SplitPlantTopic("site-a/brimora/line-1/fill"));
}

// What a logger publishes reads back as it was: every field of a fill and of a frame.
TEST(PlantView, MessagesReadBackAsPublished) {
    std::vector<FillRecord> fills = BatchOfTwoTargets();
    fills[3].Batch = "L \"17\", \\ 2\n\tÄrger \x01";
    fills[3].Article = "Öl 1 l \xF0\x9F\x98\x80";
    fills[4].Interrupted = true;
    fills[4].Batch = "Lot \xe9t\xe9"; // typed in Latin-1: the fill still arrives
    fills[5].FinalNet = -12;
    fills[5].EndIsoTime = "2026-12-16T10:00:25.000+01:00";
    for (size_t i = 0; i < fills.size(); ++i) {
        PlantFill read;
        ASSERT_EQ(ReadFillMessage(FillJson(i + 1, fills[i], "2026-12-16-10-00-00", "gr"), read), "") << i;
        EXPECT_EQ(read.Sequence, i + 1);
        EXPECT_EQ(read.Connection, "2026-12-16-10-00-00");
        EXPECT_EQ(read.Units, "gr");
        if (i == 4)
            EXPECT_EQ(read.Record.Batch, "Lot \xef\xbf\xbdt\xef\xbf\xbd");
        else
            EXPECT_EQ(FillsRowLine(read.Record), FillsRowLine(fills[i])) << i;
        EXPECT_EQ(read.Record.EndIsoTime, fills[i].EndIsoTime);
        EXPECT_EQ(read.Record.Units, "gr");
    }

    // The article's rules, after the fill's own keys, read back; the book's machine takes its
    // newest fill's.
    ArticleRules rules;
    rules.Book = Rulebook::Uk;
    rules.Kind = InspectionKind::Destructive;
    rules.Density = 1.2;
    rules.ScaleInterval = 0.5;
    PlantFill withRules;
    ASSERT_EQ(ReadFillMessage(FillJson(1, fills[0], "2026-12-16-10-00-00", "gr", &rules), withRules), "");
    EXPECT_EQ(withRules.Rules.Book, Rulebook::Uk);
    EXPECT_EQ(withRules.Rules.Kind, InspectionKind::Destructive);
    EXPECT_EQ(withRules.Rules.Density, 1.2);
    EXPECT_EQ(withRules.Rules.ScaleInterval, 0.5);
    PlantBook book;
    ASSERT_TRUE(book.AddFill("line-1", withRules));
    EXPECT_EQ(book.Machine("line-1")->Rules.Density, 1.2);
    PlantFill without;
    ASSERT_EQ(ReadFillMessage(FillJson(1, fills[0], "c", "gr"), without), "");
    EXPECT_EQ(without.Rules.Kind, InspectionKind::NonDestructive);
    EXPECT_FALSE(without.Rules.Density);

    DeviceStatus s;
    s.ContainerNumber = 123456789012;
    s.Weight = -2147483647 - 1;
    s.Tare = 2147483647;
    s.WeightLimit = 500;
    s.FillStatus = 2;
    s.AutoFill = true;
    s.MenuStep = 22;
    s.Duration = 77;
    s.CalibrationWeight = 1000;
    PlantFrame frame;
    ASSERT_EQ(ReadFrameMessage(FrameJson(9, "c", "2026-12-16T10:00:00.000+01:00", "dg", s), frame), "");
    EXPECT_EQ(frame.Sequence, 9u);
    EXPECT_EQ(frame.Units, "dg");
    EXPECT_EQ(frame.Status.ContainerNumber, s.ContainerNumber);
    EXPECT_EQ(frame.Status.Weight, s.Weight);
    EXPECT_EQ(frame.Status.Tare, s.Tare);
    EXPECT_EQ(frame.Status.FillStatus, 2);
    EXPECT_TRUE(frame.Status.AutoFill);
    EXPECT_EQ(frame.Status.MenuStep, 22);
    EXPECT_EQ(frame.Status.CalibrationWeight, 1000);
}

TEST(PlantView, BrokenMessagesAreRefusedWithTheReason) {
    const std::string good = FillJson(1, BatchOfTwoTargets().front(), "c", "gr");
    const struct {
        std::string Payload;
        std::string Says;
    } cases[] = {
        {"", "not a JSON object"},
        {"[1,2]", "not a JSON object"},
        {"\"text\"", "not a JSON object"},
        {"17", "not a JSON object"},
        {good + "x", "its syntax breaks at byte " + std::to_string(good.size() + 1)},
        {good.substr(0, good.size() - 1), "its syntax breaks"},
        {"{\"seq\":1.5}", "\"seq\" is not a whole number"},
        {"{\"seq\":1e3}", "\"seq\" is not a whole number"},
        {"{\"seq\":9223372036854775808}", "not a string, a whole number or a flag"},
        {"{\"seq\":null}", "not a string, a whole number or a flag"},
        {"{\"seq\":[1]}", "not a string, a whole number or a flag"},
        {"{\"seq\":{\"a\":1}}", "not a string, a whole number or a flag"},
        {std::string("{\"seq\":") + std::string(100000, '[') , "not a string, a whole number or a flag"},
        {"{\"a\":\"\\ud800\"}", "its syntax breaks"},
        {"{\"a\":\"\\q\"}", "its syntax breaks"},
        {"{\"a\":\"open}", "its syntax breaks"},
        {"{\"a\":\"\xff\"}", "its syntax breaks"},
        {"{\"seq\":1}", "no text \"connection\""},
        {[&] {
             std::string p = good;
             p.replace(p.find("\"seq\":1"), 7, "\"seq\":0");
             return p;
         }(),
         "out of range"},
    };
    // Values no machine can send: beyond its 32-bit fields, or a net beyond the difference of two.
    auto with = [&](const char *field, const std::string &value) {
        std::string p = good;
        const size_t at = p.find(std::string("\"") + field + "\":");
        const size_t from = at + std::strlen(field) + 3;
        p.replace(from, p.find_first_of(",}", from) - from, value);
        return p;
    };
    std::vector<std::pair<std::string, const char *>> range;
    for (const char *field : {"FinalNet", "NetAtStop"})
        for (const char *value : {"9223372036854775807", "-9223372036854775807", "4294967296"})
            range.emplace_back(with(field, value), "out of range");
    for (const char *field : {"Container", "Duration", "Target"})
        range.emplace_back(with(field, "2147483648"), "out of range");
    for (const auto &[payload, says] : range) {
        PlantFill fill;
        const std::string wrong = ReadFillMessage(payload, fill);
        EXPECT_NE(wrong.find(says), std::string::npos) << payload << " -> " << wrong;
    }
    PlantFill largest;
    EXPECT_EQ(ReadFillMessage(with("FinalNet", "-4294967295"), largest), "");
    for (const auto &c : cases) {
        PlantFill fill;
        const std::string wrong = ReadFillMessage(c.Payload, fill);
        EXPECT_NE(wrong.find(c.Says), std::string::npos) << c.Payload << " -> " << wrong;
    }
}

// One truth: a machine's batch from the broker gives the report its own log gives, whatever
// order and however often the fills arrive.
TEST(PlantView, ABatchFromTheBrokerIsTheBatchOfTheLog) {
    const std::vector<FillRecord> fills = BatchOfTwoTargets();
    PlantBook book;
    book.SetStatus("line-1", true);
    for (size_t i = 0; i < fills.size(); ++i) {
        PlantFill fill;
        ASSERT_EQ(ReadFillMessage(FillJson(i + 1, fills[i], "2026-12-16-10-00-00", "gr"), fill), "");
        EXPECT_TRUE(book.AddFill("line-1", fill));
        if (i % 7 == 0) { // delivered again (QoS 1 after a broken connection)
            EXPECT_FALSE(book.AddFill("line-1", fill));
        }
    }
    const PlantMachine *m = book.Machine("line-1");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Fills, fills.size());
    EXPECT_EQ(m->Batch, "L-17");
    EXPECT_EQ(m->Article, "Sunflower oil 1 l");
    EXPECT_EQ(m->LastFillTime, fills.back().EndTime);
    const std::vector<TargetReport> fromBroker = book.BatchReport("line-1", "L-17");
    const std::vector<TargetReport> fromLog = ReportByTarget(fills);
    ASSERT_EQ(fromBroker.size(), fromLog.size());
    for (size_t i = 0; i < fromLog.size(); ++i)
        EXPECT_EQ(fromBroker[i].Line(), fromLog[i].Line());

    // The same sequence number of another connection is another fill; another batch is kept apart.
    PlantFill later;
    FillRecord next = fills.front();
    next.Batch = "L-18";
    ASSERT_EQ(ReadFillMessage(FillJson(1, next, "2026-12-16-14-00-00", "gr"), later), "");
    EXPECT_TRUE(book.AddFill("line-1", later));
    EXPECT_EQ(book.Batches("line-1"), (std::vector<std::string>{"L-17", "L-18"}));
    EXPECT_EQ(book.Machine("line-1")->Batch, "L-18");
    EXPECT_EQ(book.Machine("line-1")->Fills, 1u);
    // The earlier batch keeps its tally; its fills are the history's, read when they are asked for.
    EXPECT_EQ(book.BatchFills("line-1", "L-17"), nullptr);
    EXPECT_TRUE(book.HasBatch("line-1", "L-17"));
    EXPECT_EQ(book.BatchReport("line-1", "L-17").size(), fromLog.size());
    EXPECT_EQ(book.BatchFills("line-1", "L-18")->size(), 1u);
    // A fill of the earlier batch that comes late is counted there; the current batch stays.
    PlantFill late;
    ASSERT_EQ(ReadFillMessage(FillJson(fills.size() + 1, fills.front(), "2026-12-16-10-00-00", "gr"), late), "");
    EXPECT_TRUE(book.AddFill("line-1", late));
    EXPECT_EQ(book.Machine("line-1")->Batch, "L-18");
    EXPECT_EQ(book.Machine("line-1")->Fills, 1u);

    // Online, stale without frames, offline by its last will.
    EXPECT_TRUE(book.Stale("line-1", 100));
    book.AddFrame("line-1", PlantFrame(), 100);
    EXPECT_FALSE(book.Stale("line-1", 100 + PlantBook::StaleSeconds));
    EXPECT_TRUE(book.Stale("line-1", 100 + PlantBook::StaleSeconds + 0.5));
    book.SetStatus("line-1", false);
    EXPECT_FALSE(book.Stale("line-1", 1000)) << "offline, not stale";
    book.SetStatus("line-2", true);
    EXPECT_EQ(book.Machines(), (std::vector<std::string>{"line-1", "line-2"}));
}

// Gaps are seen: a connection's fills numbered 1, 2, ... that did not all arrive are counted per
// machine as they come, and told by their runs of sequence numbers; a late arrival fills its gap
// and a fill delivered twice changes nothing.
TEST(PlantView, FillsNeverReceivedAreCountedAndTold) {
    const std::vector<FillRecord> batch = BatchOfTwoTargets();
    PlantBook book;
    auto add = [&](const std::string &connection, uint64_t seq) {
        PlantFill f;
        ASSERT_EQ(ReadFillMessage(FillJson(seq, batch[seq % batch.size()], connection, "gr"), f), "");
        book.AddFill("line-1", f);
    };
    for (const uint64_t seq : {1, 2, 5, 6, 9})
        add("c1", seq);
    for (const uint64_t seq : {1, 2, 3})
        add("c2", seq);
    EXPECT_EQ(book.Machine("line-1")->Missing, 4u);
    const std::vector<MissingFills> gaps = book.Missing("line-1");
    ASSERT_EQ(gaps.size(), 1u) << "c2 has none";
    EXPECT_EQ(gaps[0].Connection, "c1");
    EXPECT_EQ(gaps[0].Count, 4u);
    EXPECT_EQ(gaps[0].Runs, (std::vector<std::pair<uint64_t, uint64_t>>{{3, 4}, {7, 8}}));
    add("c1", 9);
    add("c1", 4);
    EXPECT_EQ(book.Machine("line-1")->Missing, 3u);
    for (const uint64_t seq : {3, 7, 8})
        add("c1", seq);
    EXPECT_EQ(book.Machine("line-1")->Missing, 0u);
    EXPECT_TRUE(book.Missing("line-1").empty());
    // A backlog of 3,000 of which the broker kept the first 1,000, then the machine goes on.
    PlantBook backlog;
    for (uint64_t seq = 1; seq <= 1000; ++seq) {
        PlantFill f;
        ASSERT_EQ(ReadFillMessage(FillJson(seq, batch[0], "c9", "gr"), f), "");
        backlog.AddFill("line-2", f);
    }
    PlantFill later;
    ASSERT_EQ(ReadFillMessage(FillJson(3001, batch[0], "c9", "gr"), later), "");
    backlog.AddFill("line-2", later);
    EXPECT_EQ(backlog.Machine("line-2")->Missing, 2000u);
}

// Sequence numbers kept as runs: whatever order they come in, each counts once, and the runs
// are what a table of them would say.
TEST(PlantView, SequenceNumbersAsRuns) {
    const struct {
        std::vector<uint64_t> Received;
        std::vector<std::pair<uint64_t, uint64_t>> Runs;
    } cases[] = {
        {{1, 2, 3}, {{1, 3}}},
        {{3, 1, 2}, {{1, 3}}},
        {{1, 3, 5, 2, 4}, {{1, 5}}},
        {{10, 1, 2, 9, 11}, {{1, 2}, {9, 11}}},
        {{5, 5, 5}, {{5, 5}}},
        {{UINT64_MAX, UINT64_MAX - 1, 1}, {{1, 1}, {UINT64_MAX - 1, UINT64_MAX}}},
    };
    for (const auto &c : cases) {
        SequenceRuns runs;
        std::set<uint64_t> distinct;
        for (const uint64_t seq : c.Received)
            EXPECT_EQ(runs.Insert(seq), distinct.insert(seq).second) << seq;
        EXPECT_EQ(runs.All(), c.Runs);
        EXPECT_EQ(runs.Count(), distinct.size());
        for (const uint64_t seq : distinct)
            EXPECT_TRUE(runs.Contains(seq));
        EXPECT_FALSE(runs.Contains(0));
    }
    // Runs from a history, overlapping and touching: merged.
    SequenceRuns held;
    held.Add(5, 9);
    held.Add(1, 3);
    held.Add(4, 4);
    held.Add(8, 12);
    EXPECT_EQ(held.All(), (std::vector<std::pair<uint64_t, uint64_t>>{{1, 12}}));
    EXPECT_EQ(held.Count(), 12u);
}

// A view started from its history holds only each machine's current batch: fills arriving
// later are counted once against it, an earlier batch become current again is asked for and,
// once read, carries every fill; the fills numbered after the last one received, said by the
// machine's state, are missing too.
TEST(PlantView, AViewFromItsHistoryHoldsOnlyTheCurrentBatches) {
    const std::vector<FillRecord> batch = BatchOfTwoTargets();
    auto fill = [&](const std::string &connection, uint64_t seq, const std::string &name) {
        FillRecord r = batch[seq % batch.size()];
        r.Batch = name;
        PlantFill f;
        EXPECT_EQ(ReadFillMessage(FillJson(seq, r, connection, "gr"), f), "");
        return f;
    };
    // The history: L-1 with fills 1-10, then L-2 with 11-14, of one connection.
    HistorySummary history;
    HistoryMachine &held = history["line-1"];
    held.Batches = {{"L-1", 10}, {"L-2", 4}};
    held.Received["c1"] = {{1, 14}};
    std::vector<PlantFill> early;
    for (uint64_t seq = 1; seq <= 14; ++seq)
        (seq <= 10 ? early : held.Current).push_back(fill("c1", seq, seq <= 10 ? "L-1" : "L-2"));

    PlantBook book;
    book.SetStatus("line-1", true);
    EXPECT_TRUE(book.AddFill("line-1", fill("c1", 15, "L-2"))); // arrived before the history was read
    book.LoadHistory(history);
    EXPECT_EQ(book.Machine("line-1")->Fills, 4u) << "the history replaces what came before it";
    EXPECT_TRUE(book.Machine("line-1")->Online) << "the status stays";
    EXPECT_TRUE(book.AddFill("line-1", fill("c1", 15, "L-2")));
    EXPECT_FALSE(book.AddFill("line-1", fill("c1", 3, "L-1"))) << "the history holds it";
    EXPECT_EQ(book.Machine("line-1")->Batch, "L-2");
    EXPECT_EQ(book.Machine("line-1")->Fills, 5u);
    EXPECT_EQ(book.BatchFills("line-1", "L-2")->size(), 5u);
    EXPECT_EQ(book.BatchFills("line-1", "L-1"), nullptr);
    EXPECT_TRUE(book.BatchReport("line-1", "L-1").empty()) << "its fills are only in the history";
    EXPECT_EQ(book.Batches("line-1"), (std::vector<std::string>{"L-1", "L-2"}));
    EXPECT_TRUE(book.TakeWanted().empty());

    // L-1 again, on a new connection: asked for; until it is read its fills wait.
    EXPECT_TRUE(book.AddFill("line-1", fill("c2", 1, "L-1")));
    EXPECT_EQ(book.Machine("line-1")->Batch, "L-1");
    EXPECT_EQ(book.TakeWanted(), (std::vector<std::pair<std::string, std::string>>{{"line-1", "L-1"}}));
    EXPECT_TRUE(book.TakeWanted().empty()) << "once";
    EXPECT_TRUE(book.AddFill("line-1", fill("c2", 2, "L-1")));
    EXPECT_EQ(book.Machine("line-1")->Fills, 12u);
    // The history answers with what it held when asked, and one received since.
    std::vector<PlantFill> answer = early;
    answer.push_back(fill("c2", 1, "L-1"));
    book.TakeBatchFills("line-1", "L-1", answer);
    EXPECT_EQ(book.Machine("line-1")->Fills, 12u);
    std::vector<FillRecord> all;
    for (const PlantFill &f : answer)
        all.push_back(f.Record);
    all.push_back(fill("c2", 2, "L-1").Record);
    ASSERT_NE(book.BatchFills("line-1", "L-1"), nullptr);
    EXPECT_EQ(FillsText(*book.BatchFills("line-1", "L-1")), FillsText(all));
    std::vector<std::string> tallied, expected;
    for (const TargetReport &t : book.BatchReport("line-1", "L-1"))
        tallied.push_back(t.Line());
    for (const TargetReport &t : ReportByTarget(all))
        expected.push_back(t.Line());
    EXPECT_EQ(tallied, expected);

    // The state says c2 numbered 5 fills: 3, 4 and 5 are missing until they come.
    MachineState state;
    state.Line = LineConnected;
    state.Connection = "c2";
    state.LastFillSeq = 5;
    book.SetState("line-1", state, 10);
    EXPECT_EQ(book.Machine("line-1")->Missing, 3u);
    const std::vector<MissingFills> gaps = book.Missing("line-1");
    ASSERT_EQ(gaps.size(), 1u);
    EXPECT_EQ(gaps[0].Runs, (std::vector<std::pair<uint64_t, uint64_t>>{{3, 5}}));
    EXPECT_TRUE(book.AddFill("line-1", fill("c2", 5, "L-1")));
    EXPECT_EQ(book.Machine("line-1")->Missing, 2u);
    state.Connection = "c3"; // a connection whose fills have not come at all
    state.LastFillSeq = 2;
    book.SetState("line-1", state, 11);
    EXPECT_EQ(book.Machine("line-1")->Missing, 4u);

    book.Remove("line-1");
    EXPECT_EQ(book.Machine("line-1"), nullptr);
}

// The rows of a view, filtered and sorted: numbers by value, words without regard to case,
// ties by the machine.
TEST(PlantView, RowsFilteredAndSorted) {
    const std::vector<std::vector<std::string>> rows = {
        {"line-2", "online", "12 (3 missing)", "Oil"},
        {"line-10", "offline", "9", "oil"},
        {"Line-1", "online", "100", "Vinegar"},
        {"line-3", "device lost", "", "Oil"},
    };
    const struct {
        size_t Column;
        bool Descending;
        const char *Filter;
        std::vector<size_t> Order;
    } cases[] = {
        {0, false, "", {2, 1, 0, 3}},
        {0, true, "", {3, 0, 1, 2}},
        {2, false, "", {1, 0, 2, 3}}, // 9 < 12 < 100, then no number
        {2, true, "", {3, 2, 0, 1}},
        {3, false, "OIL", {1, 0, 3}},
        {1, false, "online", {2, 0}},
        {0, false, "lost", {3}},
        {0, false, "nothing", {}},
        {7, false, "", {2, 1, 0, 3}}, // a column no row has: by machine
    };
    for (const auto &c : cases)
        EXPECT_EQ(OrderRows(rows, c.Column, c.Descending, c.Filter), c.Order) << c.Column << " " << c.Filter;
}
