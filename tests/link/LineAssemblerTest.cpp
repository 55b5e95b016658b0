#include "LineAssembler.h"
#include "LinkControl.h"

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

TEST(LineAssembler, LongLineInManyChunksThenMore) {
    LineAssembler a;
    const std::string piece(1000, 'x');
    for (int i = 0; i < 1000; ++i) {
        a.Append(piece.data(), piece.size());
        ASSERT_FALSE(a.HasLine());
    }
    a.Append("\r\n#1$\r\n", 7);
    ASSERT_TRUE(a.HasLine());
    EXPECT_EQ(a.TakeLine().size(), 1000000u);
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
