/*
 * Checks how log rows end up in a CSV file: the file's name, a header put at the top of a new
 * file, rows added after what is there, a failed append that leaves no trace, and the folder check
 * made before logging. Tests that touch the disk work in a ScratchDirectory, make rows with Row,
 * turn them into text with RowLines, pass that to AppendCsvText and compare the file's bytes
 * through ReadFile. Within a test the order counts, since each append builds on the file the one
 * before it left.
 */
#include "core/CsvLog.h"
#include "tests/core/TestFiles.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/LogText.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>
#endif

using namespace brimora;

namespace {

// The number shows up twice, as the container and as 10 + n in the milliseconds: Row(1) is stamped
// 27.011. The time keeps three decimals for n from 0 to 89; 90 would give 27.0100.
LogRow Row(int n) {
    return {"2015/08/16 14:03:27.0" + std::to_string(10 + n),
            std::to_string(n),
            "1500",
            "1300",
            "200",
            "1500",
            "Auto fill aborted",
            "Stopped [manual]",
            "35",
            "false"};
}

// Spelled out by hand, so a changed column name, order or line end in the log code makes these
// tests fail.
const std::string Header =
    "TIME,CONTAINER NUMBER,WEIGHT,WEIGHT TARED,TARE,WEIGHT LIMIT,ACTION,FILL STATUS,DURATION,HOLD\r\n";

} // namespace

TEST(CsvLog, FileName) {
    EXPECT_EQ(CsvFileName("/logs", "2015-08-16-14-03-27", "gr"), "/logs" + Separator + "2015-08-16-14-03-27-gr.csv");
    EXPECT_EQ(CsvFileName("/logs/", "2015-08-16-14-03-27", "dg"), "/logs/2015-08-16-14-03-27-dg.csv");
    EXPECT_EQ(WithTrailingSeparator(""), Separator);
#ifdef _WIN32
    // A folder as Windows names it: a drive letter, either separator, never a second one.
    const std::pair<const char *, const char *> folders[] = {
        {"C:\\logs", "C:\\logs\\"}, {"C:\\logs\\", "C:\\logs\\"}, {"C:/logs/", "C:/logs/"}};
    for (const auto &[folder, withSeparator] : folders)
        EXPECT_EQ(WithTrailingSeparator(folder), withSeparator) << folder;
#endif
}

TEST(CsvLog, CreateWithHeaderThenAppend) {
    ScratchDirectory dir;
    const std::string path = dir.File("log.csv");
    ASSERT_TRUE(AppendCsvText(path, RowLines({Row(1), Row(2)})).Ok);
    ASSERT_TRUE(AppendCsvText(path, RowLines({Row(3)})).Ok);
    // Saving no rows succeeds and adds nothing, not even a second header.
    ASSERT_TRUE(AppendCsvText(path, RowLines({})).Ok);
    EXPECT_EQ(ReadFile(path),
              Header + "2015/08/16 14:03:27.011,1,1500,1300,200,1500,Auto fill aborted,Stopped [manual],35,false\r\n"
                       "2015/08/16 14:03:27.012,2,1500,1300,200,1500,Auto fill aborted,Stopped [manual],35,false\r\n"
                       "2015/08/16 14:03:27.013,3,1500,1300,200,1500,Auto fill aborted,Stopped [manual],35,false\r\n");
}

TEST(CsvLog, EmptySaveOfNewFileWritesHeaderOnly_ExistingFileGetsNoHeader) {
    ScratchDirectory dir;
    ASSERT_TRUE(AppendCsvText(dir.File("a.csv"), RowLines({})).Ok);
    EXPECT_EQ(ReadFile(dir.File("a.csv")), Header);

    // The existing text is no header, yet none is put in: a file that already has content is only
    // added to.
    WriteFile(dir.File("b.csv"), "earlier\r\n");
    ASSERT_TRUE(AppendCsvText(dir.File("b.csv"), RowLines({Row(1)})).Ok);
    EXPECT_EQ(ReadFile(dir.File("b.csv")), "earlier\r\n" + RowLine(Row(1)));
}

TEST(CsvLog, MissingDirectoryReportsTheReason) {
    ScratchDirectory dir;
    const FileResult r = AppendCsvText(dir.File("missing/log.csv"), RowLines({Row(1)}));
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Error.find("No such file"), std::string::npos) << r.Error;
}

// The file size limit makes the write stop part-way, as a full disk would.
TEST(CsvLog, FailedAppendLeavesTheFileByteIdentical) {
    ScratchDirectory dir;
    const std::string path = dir.File("log.csv");
    ASSERT_TRUE(AppendCsvText(path, RowLines({Row(1)})).Ok);
    const std::string before = ReadFile(path);

    std::vector<LogRow> many(200, Row(2));
    FileResult failed, failedNew;
    {
        // A row of Row(2) is 90 bytes, so 200 rows need 18000. The limit leaves 300 bytes after
        // the old content: three rows fit and the fourth is cut. The new file breaks off later,
        // after its header and four rows. The results live outside this block so that they are
        // checked once the limit is gone.
        FileSizeLimit limit(before.size() + 300);
        BRIMORA_SKIP_WITHOUT_LIMIT(limit);
        failed = AppendCsvText(path, RowLines(many));
        failedNew = AppendCsvText(dir.File("new.csv"), RowLines(many));
    }

    EXPECT_FALSE(failed.Ok);
    EXPECT_FALSE(failed.Error.empty());
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_FALSE(failedNew.Ok);
    EXPECT_FALSE(std::filesystem::exists(dir.File("new.csv")));

    // The retry writes every row exactly once.
    ASSERT_TRUE(AppendCsvText(path, RowLines(many)).Ok);
    // Exactly 18000 bytes more: rows left from the failed try, or a second header, would make the
    // file longer.
    EXPECT_EQ(ReadFile(path).size(), before.size() + 200 * RowLine(Row(2)).size());
}

TEST(CsvLog, DirectoryWritability) {
    ScratchDirectory dir;
    EXPECT_TRUE(IsDirectoryWritable(dir.Dir()));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Dir())) << "the scratch file is removed";
    EXPECT_FALSE(IsDirectoryWritable(dir.File("missing")));
    // The check both programs make before logging: a folder that is there, and writable.
    WriteFile(dir.File("a-file"), "x");
    EXPECT_EQ(CheckOutputFolder(dir.Dir()), OutputFolder::Usable);
    EXPECT_EQ(CheckOutputFolder(""), OutputFolder::Missing);
    EXPECT_EQ(CheckOutputFolder(dir.File("missing")), OutputFolder::Missing);
    // A plain file in the folder's place counts as missing, not as unwritable.
    EXPECT_EQ(CheckOutputFolder(dir.File("a-file")), OutputFolder::Missing);
#ifndef _WIN32
    if (geteuid() != 0) { // root writes through permissions
        // Read and search rights stay, so the folder is still found and the write right alone
        // decides: the answer must be NotWritable, not Missing.
        std::filesystem::permissions(dir.Dir(),
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        EXPECT_FALSE(IsDirectoryWritable(dir.Dir()));
        EXPECT_EQ(CheckOutputFolder(dir.Dir()), OutputFolder::NotWritable);
    }
#endif
}
