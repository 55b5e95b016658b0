#include "core/LogBook.h"
#include "core/RecordChain.h"
#include "tests/core/TestFiles.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/LogText.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace brimora;

namespace {

LogRow Row(int n) {
    LogRow row;
    for (size_t i = 0; i < row.size(); ++i)
        row[i] = std::to_string(n);
    return row;
}

std::string Lines(std::initializer_list<int> numbers, bool header) {
    std::string text = header ? CsvHeaderLine() : std::string();
    for (int n : numbers)
        text += RowLine(Row(n));
    return text;
}

} // namespace

TEST(LogBook, RowsKeepTheirFilesAcrossDrops) {
    LogBook book;
    const std::pair<int, const char *> appended[] = {{1, "a"}, {2, "a"}, {3, "b"}, {4, "b"}, {5, "b"}, {6, "a"}};
    for (const auto &[n, file] : appended)
        book.Append(Row(n), file);
    // After dropping this many rows: the front run's file and length, and the first row.
    const std::tuple<size_t, const char *, size_t, int> steps[] = {
        {0, "a", 2, 1}, {1, "a", 1, 2}, {1, "b", 3, 3}, {2, "b", 1, 5}, {1, "a", 1, 6},
    };
    for (const auto &[drop, file, run, first] : steps) {
        book.DropFront(drop);
        EXPECT_EQ(book.FrontRun().first, file) << "first row " << first;
        EXPECT_EQ(book.FrontRun().second, run) << "first row " << first;
        EXPECT_EQ(book.Row(0)[0], std::to_string(first));
    }
    book.DropFront(5); // more than there is
    EXPECT_TRUE(book.Empty());
    book.Append(Row(7), "c");
    EXPECT_EQ(book.FrontRun(), std::make_pair(std::string("c"), size_t(1)));
}

TEST(LogBook, BatchesGoOldestFirstEachIntoItsOwnFile) {
    ScratchDirectory dir;
    LogBook book;
    for (int n = 1; n <= 5; ++n)
        book.Append(Row(n), "first.csv");
    book.Append(Row(6), "second.csv");
    std::vector<size_t> written;
    while (!book.Empty()) {
        const BatchSave save = SaveOldestBatch(book, dir.Dir(), 2);
        ASSERT_TRUE(save.Result.Ok) << save.Result.Error;
        written.push_back(save.Written);
        book.DropFront(save.Written);
    }
    EXPECT_EQ(written, (std::vector<size_t>{2, 2, 1, 1}));
    EXPECT_EQ(ReadFile(dir.File("first.csv")), Lines({1, 2, 3, 4, 5}, true));
    EXPECT_EQ(ReadFile(dir.File("second.csv")), Lines({6}, true));
}

// A disk with room for some rows takes every whole batch that fits; the rest wait and go out once
// there is room again, none twice.
TEST(LogBook, AFullDiskTakesWhatFitsAndTheRestFollowsLater) {
    ScratchDirectory dir;
    LogBook book;
    for (int n = 1; n <= 9; ++n)
        book.Append(Row(n), "log.csv");
    const size_t room = Lines({1, 2, 3, 4, 5}, true).size();
    // A file that held its header before it had a record chain gets none: here only the log's own
    // room counts.
    WriteFile(dir.File("log.csv"), CsvHeaderLine());
    {
        FileSizeLimit limit(room);
        BRIMORA_SKIP_WITHOUT_LIMIT(limit);
        for (;;) {
            const BatchSave save = SaveOldestBatch(book, dir.Dir(), 2);
            if (!save.Result.Ok) {
                EXPECT_NE(save.Result.Error, "");
                break;
            }
            book.DropFront(save.Written);
        }
    }
    EXPECT_EQ(ReadFile(dir.File("log.csv")), Lines({1, 2, 3, 4}, true));
    EXPECT_EQ(book.Count(), 5u);
    while (!book.Empty()) {
        const BatchSave save = SaveOldestBatch(book, dir.Dir(), 2);
        ASSERT_TRUE(save.Result.Ok);
        book.DropFront(save.Written);
    }
    EXPECT_EQ(ReadFile(dir.File("log.csv")), Lines({1, 2, 3, 4, 5, 6, 7, 8, 9}, true));
    EXPECT_FALSE(std::filesystem::exists(dir.File("log.csv.sha256")));

    // A new file whose record chain has no room: the save is taken back whole, file and chain, and
    // said; with room again the same rows go, each save with its link.
    LogBook chained;
    for (int n = 1; n <= 3; ++n)
        chained.Append(Row(n), "chained.csv");
    {
        FileSizeLimit limit(room);
        BRIMORA_SKIP_WITHOUT_LIMIT(limit);
        const BatchSave save = SaveOldestBatch(chained, dir.Dir(), 2);
        EXPECT_FALSE(save.Result.Ok);
        EXPECT_NE(save.Result.Error.find("record chain"), std::string::npos) << save.Result.Error;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("chained.csv")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("chained.csv.sha256")));
    while (!chained.Empty()) {
        const BatchSave save = SaveOldestBatch(chained, dir.Dir(), 2);
        ASSERT_TRUE(save.Result.Ok) << save.Result.Error;
        chained.DropFront(save.Written);
    }
    const ChainVerdict verdict = VerifyChain(ReadFile(dir.File("chained.csv")), ReadFile(dir.File("chained.csv.sha256")));
    EXPECT_EQ(verdict.Result, ChainVerdict::State::Intact) << verdict.Text();
    EXPECT_EQ(verdict.Saves, 2u);
}

// Rows are kept as their lines; the text of saved rows is cut off now and then. Whatever the
// interleaving of appends and drops, every row reads back whole and saves as its line, and the last
// saved rows the book is asked to keep are the last ones saved.
TEST(LogBook, RowsReadBackWholeAcrossManyDrops) {
    LogBook book;
    book.KeepSaved(10);
    int next = 1, front = 1;
    for (int round = 0; round < 200; ++round) {
        for (int i = 0; i < 7; ++i)
            book.Append(Row(next++), round % 3 ? "a" : "b");
        const size_t drop = size_t(round % 5);
        book.DropFront(drop);
        front += int(std::min<size_t>(drop, size_t(next - front)));
        ASSERT_EQ(book.Count(), size_t(next - front));
        for (const size_t i : {size_t(0), book.Count() / 2, book.Count() - 1}) {
            ASSERT_EQ(book.Row(i), Row(front + int(i))) << round;
            ASSERT_EQ(book.Line(i), RowLine(Row(front + int(i)))) << round;
        }
        ASSERT_EQ(book.KeptCount(), std::min<size_t>(10, size_t(front - 1))) << round;
        for (size_t i = 0; i < book.KeptCount(); ++i)
            ASSERT_EQ(book.KeptRow(i), Row(front - int(book.KeptCount()) + int(i))) << round;
    }
    EXPECT_EQ(book.Dropped(), uint64_t(front - 1));
    std::string all;
    for (int n = front; n < next; ++n)
        all += RowLine(Row(n));
    EXPECT_EQ(book.FrontLines(book.Count()), all);
    book.DropFront(book.Count());
    EXPECT_TRUE(book.Empty());
    EXPECT_EQ(book.Dropped(), uint64_t(next - 1));
    // Kept fewer, the oldest go; none, the table of unsaved rows alone.
    book.KeepSaved(3);
    ASSERT_EQ(book.KeptCount(), 3u);
    EXPECT_EQ(book.KeptRow(2), Row(next - 1));
    book.KeepSaved(0);
    book.Append(Row(next), "a");
    book.DropFront(1);
    EXPECT_EQ(book.KeptCount(), 0u);
}
