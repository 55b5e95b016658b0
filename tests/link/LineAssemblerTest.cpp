#include "link/LineAssembler.h"
#include "link/LinkControl.h"

#include <gtest/gtest.h>

#include <future>

using namespace brimora;

namespace {

std::vector<std::string> Feed(const std::vector<std::string> &chunks) {
    LineAssembler a;
    std::vector<std::string> lines;
    for (const std::string &c : chunks) {
        a.Append(c.data(), c.size());
        while (a.HasLine())
            lines.push_back(a.TakeLine());
    }
    return lines;
}

} // namespace

TEST(LineAssembler, Chunkings) {
    struct Case {
        std::vector<std::string> chunks;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {{"#1$\r\n"}, {"#1$"}},
        {{"#1", "$\r", "\n"}, {"#1$"}},
        {{"a\r\nb\r\n"}, {"a", "b"}},
        {{"a\rb\nc\r\n"}, {"a\rb\nc"}},
        {{"\r\n"}, {""}},
        {{"\r", "\r\n"}, {"\r"}},
        {{"\n\r", "\n"}, {"\n"}},
        {{"partial"}, {}},
        {{"x", "", "y\r\nz"}, {"xy"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Feed(c.chunks), c.lines);
}

// A long line within the held-line cap, in many chunks.
TEST(LineAssembler, LongLineInManyChunksThenMore) {
    LineAssembler a;
    const std::string piece(1000, 'x');
    for (int i = 0; i < 65; ++i) {
        a.Append(piece.data(), piece.size());
        ASSERT_FALSE(a.HasLine());
    }
    a.Append("\r\n#1$\r\n", 7);
    ASSERT_TRUE(a.HasLine());
    EXPECT_EQ(a.TakeLine().size(), 65000u);
    ASSERT_TRUE(a.HasLine());
    EXPECT_EQ(a.TakeLine(), "#1$");
    EXPECT_EQ(a.Pending(), 0u);
}

TEST(LineAssembler, ClearDropsLeftovers) {
    LineAssembler a;
    a.Append("abc\r\npart", 9);
    a.Clear();
    a.Append("\r\n", 2);
    ASSERT_TRUE(a.HasLine());
    EXPECT_EQ(a.TakeLine(), "");
}

TEST(LinkControl, ReaderWakesOnlyForWork) {
    LinkControl link;
    link.Set(LinkReceiving);
    auto waiter = std::async(std::launch::async, [&] { return link.WaitForWork(); });
    EXPECT_EQ(waiter.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout) << "no data: it sleeps";
    link.SetDataPending(true);
    EXPECT_EQ(waiter.get(), LinkReceiving);

    link.SetDataPending(false);
    auto second = std::async(std::launch::async, [&] { return link.WaitForWork(); });
    EXPECT_EQ(second.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    link.Set(LinkKeyRequest);
    EXPECT_EQ(second.get(), LinkKeyRequest);

    EXPECT_FALSE(link.SetIf(LinkReceiving, LinkIdle));
    EXPECT_TRUE(link.SetIf(LinkReceiving, LinkKeyRequest, LinkDisconnectRequest));
    EXPECT_EQ(link.Get(), LinkDisconnectRequest);
}

// A streaming line wakes the reader once per step: data that comes while it waits out the pace
// does not hand a step over early, and nothing new is handed over before the last step has run,
// except that a stop is seen at once.
TEST(LinkControl, OneStepAtATimeAtThePace) {
    using namespace std::chrono;
    LinkControl link;
    link.Set(LinkReceiving);
    const auto notBefore = steady_clock::now() + milliseconds(400);
    auto paced = std::async(std::launch::async, [&] { return link.WaitForWork(notBefore); });
    link.SetDataPending(true);
    EXPECT_EQ(paced.wait_for(milliseconds(50)), std::future_status::timeout) << "data within the pace waits";
    EXPECT_EQ(paced.get(), LinkReceiving);
    EXPECT_GE(steady_clock::now(), notBefore);

    // A backlog is not paced.
    link.SetBacklog(true);
    auto backlog = std::async(std::launch::async, [&] { return link.WaitForWork(steady_clock::now() + hours(1)); });
    EXPECT_EQ(backlog.get(), LinkReceiving);
    link.SetBacklog(false);

    // A step handed over and not yet run holds back the next one, and a key request too.
    link.StepHanded();
    auto held = std::async(std::launch::async, [&] { return link.WaitForWork(); });
    EXPECT_EQ(held.wait_for(milliseconds(50)), std::future_status::timeout) << "the last step has not run";
    link.Set(LinkKeyRequest);
    EXPECT_EQ(held.wait_for(milliseconds(50)), std::future_status::timeout) << "nor for a key";
    link.StepRun();
    EXPECT_EQ(held.get(), LinkKeyRequest);

    // A stop is seen even with a step waiting to run: the window may be waiting for the reader.
    link.StepHanded();
    auto stopped = std::async(std::launch::async, [&] { return link.WaitForWork(); });
    link.Set(LinkStop);
    EXPECT_EQ(stopped.get(), LinkStop);
}

// What is held without a CR LF is capped; lines within the cap are untouched, and one whose end
// arrives with it is whole however long it is.
TEST(LineAssembler, HeldBytesAreCappedWithoutALineEnd) {
    const size_t cap = LineAssembler::MaxHeldBytes;
    LineAssembler a;
    const std::string lfOnly = "#1,2,3$\n";
    size_t sent = 0;
    while (sent < 10 * cap) {
        a.Append(lfOnly.data(), lfOnly.size());
        sent += lfOnly.size();
        ASSERT_LE(a.Pending(), cap + lfOnly.size());
    }
    EXPECT_FALSE(a.HasLine());
    const size_t dropped = a.TakeDropped();
    EXPECT_EQ(dropped + a.Pending(), sent);
    EXPECT_EQ(a.TakeDropped(), 0u);

    // A CR at the cut survives it, so the line end it starts is still seen.
    a.Clear();
    const std::string nearly(cap, 'x');
    a.Append(nearly.data(), nearly.size());
    a.Append("y\r", 2);
    EXPECT_EQ(a.TakeDropped(), cap + 1);
    a.Append("\n#ok$\r\n", 7);
    ASSERT_TRUE(a.HasLine());
    EXPECT_EQ(a.TakeLine(), "");
    ASSERT_TRUE(a.HasLine());
    EXPECT_EQ(a.TakeLine(), "#ok$");

    // Long lines whose end comes in the same chunk are not touched.
    const std::string big = std::string(3 * cap, 'z') + "\r\n";
    a.Append(big.data(), big.size());
    ASSERT_TRUE(a.HasLine());
    EXPECT_EQ(a.TakeLine().size(), 3 * cap);
    EXPECT_EQ(a.TakeDropped(), 0u);
}

// A line's time is the arrival of its last byte: a line split over arrivals takes the later one, a
// line end split between arrivals takes the LF's, and lines of one arrival share it.
TEST(LineAssembler, LinesCarryTheArrivalOfTheirLastByte) {
    struct Case {
        std::vector<std::pair<std::string, int64_t>> chunks; // bytes, arrival (ms)
        std::vector<std::pair<std::string, int64_t>> lines;
    };
    const Case cases[] = {
        {{{"#1$\r\n", 10}}, {{"#1$", 10}}},
        {{{"#1", 10}, {"$\r\n", 20}}, {{"#1$", 20}}},
        {{{"#1$\r", 10}, {"\n", 20}}, {{"#1$", 20}}},
        {{{"a\r\nb\r\n", 10}}, {{"a", 10}, {"b", 10}}},
        {{{"a\r\nb", 10}, {"\r\nc\r\n", 30}}, {{"a", 10}, {"b", 30}, {"c", 30}}},
        {{{"a\r\n", 10}, {"", 15}, {"b\r\n", 20}}, {{"a", 10}, {"b", 20}}},
    };
    for (const Case &c : cases) {
        LineAssembler a;
        std::vector<std::pair<std::string, int64_t>> lines;
        for (const auto &[bytes, ms] : c.chunks) {
            a.Append(bytes.data(), bytes.size(), ArrivalTime{ms, ms});
            while (a.HasLine()) {
                ArrivalTime at;
                const std::string line = a.TakeLine(&at);
                EXPECT_EQ(at.UtcMs, at.SteadyMs);
                lines.emplace_back(line, at.UtcMs);
            }
        }
        EXPECT_EQ(lines, c.lines) << c.chunks.front().first;
    }
}

// Arrivals keep their times however the buffer is compacted or capped over a long run.
TEST(LineAssembler, ArrivalsFollowALongStream) {
    LineAssembler a;
    const std::string line = "#" + std::string(100, 'x') + "$\r\n";
    for (int64_t i = 0; i < 5000; ++i) {
        // Each line in three arrivals, the last with the line end.
        a.Append(line.data(), 40, {i * 3, 0});
        a.Append(line.data() + 40, 40, {i * 3 + 1, 0});
        a.Append(line.data() + 80, line.size() - 80, {i * 3 + 2, 0});
        ASSERT_TRUE(a.HasLine());
        ArrivalTime at;
        a.TakeLine(&at);
        ASSERT_EQ(at.UtcMs, i * 3 + 2);
    }
    // A run without a line end is dropped; the lines after it still have their own times.
    const std::string junk(LineAssembler::MaxHeldBytes + 10, 'j');
    a.Append(junk.data(), junk.size(), {1, 0});
    a.Append("\r\n#2$\r\n", 7, {2, 0});
    ArrivalTime at;
    while (a.HasLine())
        a.TakeLine(&at);
    EXPECT_EQ(at.UtcMs, 2);
}
