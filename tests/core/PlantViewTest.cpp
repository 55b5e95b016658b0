#include "PlantView.h"
#include "BatchLog.h"
#include "PlantMessages.h"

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
    EXPECT_EQ(PlantTopicFilters(""), (std::vector<std::string>{"brimora/+/status", "brimora/+/fill", "brimora/+/state"}));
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
    fills[5].FinalNet = -12;
    fills[5].EndIsoTime = "2026-12-16T10:00:25.000+01:00";
    for (size_t i = 0; i < fills.size(); ++i) {
        PlantFill read;
        ASSERT_EQ(ReadFillMessage(FillJson(i + 1, fills[i], "2026-12-16-10-00-00", "gr"), read), "") << i;
        EXPECT_EQ(read.Sequence, i + 1);
        EXPECT_EQ(read.Connection, "2026-12-16-10-00-00");
        EXPECT_EQ(read.Units, "gr");
        EXPECT_EQ(FillsRowLine(read.Record), FillsRowLine(fills[i])) << i;
        EXPECT_EQ(read.Record.EndIsoTime, fills[i].EndIsoTime);
        EXPECT_EQ(read.Record.Units, "gr");
    }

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
        const char *Says;
    } cases[] = {
        {"", "not a JSON object"},
        {"[1,2]", "not a JSON object"},
        {good + "x", "more after the object"},
        {good.substr(0, good.size() - 1), "no \",\" or \"}\""},
        {"{\"seq\":1.5}", "not a string, a whole number or a flag"},
        {"{\"seq\":1e3}", "not a string, a whole number or a flag"},
        {"{\"a\":\"\\ud800\"}", "half a surrogate pair"},
        {"{\"a\":\"\\q\"}", "unknown escape"},
        {"{\"a\":\"open}", "without its closing quote"},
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
    EXPECT_EQ(book.BatchFills("line-1", "L-17")->size(), fills.size());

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
