/*
 * Builds the names and lines of the CSV logs and appends saves to the files so that a save takes
 * effect whole or not at all. AppendCsvText hands the CSV header to AppendWithHeader, which
 * measures the file and its chain, writes the rows, then writes the link that covers them, and
 * undoes both if either write fails. ClaimNewFile leaves an empty file behind, and the first save
 * gives it the header. No state is held between calls: what exists and how long it is gets read
 * from the disk at each save.
 */
#include "core/CsvLog.h"

#include "core/FileWrite.h"
#include "core/RecordChain.h"
#include "core/Times.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

namespace brimora {

namespace fs = std::filesystem;

namespace {

bool IsSeparator(char c) {
#ifdef _WIN32
    return c == '\\' || c == '/';
#else
    return c == '/';
#endif
}

} // namespace

// On Windows a directory ending in either slash is kept as it is. An empty directory becomes the
// separator alone, a path at the root; CheckOutputFolder turns an empty one away before it builds
// a path.
std::string WithTrailingSeparator(const std::string &directory) {
    if (!directory.empty() && IsSeparator(directory.back()))
        return directory;
    return directory + DirectorySeparator;
}

std::string CsvBaseName(const std::string &connectStamp, const std::string &units) {
    return connectStamp + "-" + units + ".csv";
}

std::string CsvFileName(const std::string &directory, const std::string &connectStamp, const std::string &units) {
    return WithTrailingSeparator(directory) + CsvBaseName(connectStamp, units);
}

std::string CsvHeaderLine() {
    std::string line;
    for (const char *caption : LogColumnCaptions()) {
        if (!line.empty())
            line += ',';
        line += caption;
    }
    return line + "\r\n";
}

// Cells go in without quoting, so a cell must hold no comma and no line break. A stray '\n' would
// also raise the row count that AppendWithHeader takes from the text.
void AppendCsvRowLine(std::string &text, const LogRow &row) {
    for (size_t i = 0; i < row.size(); ++i) {
        if (i > 0)
            text += ',';
        text += row[i];
    }
    text += "\r\n";
}

FileResult AppendCsvText(const std::string &path, const std::string &rowLines, bool sync) {
    return AppendWithHeader(path, CsvHeaderLine(), rowLines, sync);
}

namespace {

// The last link of a chain file's text, or empty.
std::string LastLink(const std::string &chainPath) {
    std::FILE *in = OpenFile(chainPath, "rb");
    if (!in)
        return std::string();
    // A link line is under 250 bytes: the tail holds the last one whole.
    std::string tail(512, '\0');
    // Reads at most the last 512 bytes: a chain of 1300 bytes is read from offset 788, a shorter
    // one from its start.
    if (std::fseek(in, 0, SEEK_END) == 0) {
        const long size = std::ftell(in);
        std::fseek(in, size > long(tail.size()) ? size - long(tail.size()) : 0, SEEK_SET);
    }
    tail.resize(std::fread(tail.data(), 1, tail.size(), in));
    std::fclose(in);
    // The closing line break has to go first, or the search for '\n' would find the end of the
    // last line instead of its beginning.
    while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r'))
        tail.pop_back();
    const size_t start = tail.rfind('\n');
    const std::string line = tail.substr(start == std::string::npos ? 0 : start + 1);
    const size_t comma = line.rfind(',');
    // The link is what follows the last comma, accepted only at exactly 64 characters. Empty
    // therefore stands for a cut-off or foreign line as well as for a file that did not open.
    return comma == std::string::npos || line.size() - comma - 1 != 64 ? std::string() : line.substr(comma + 1);
}

} // namespace

FileResult AppendWithHeader(const std::string &path, const std::string &header, const std::string &rowLines,
                            bool sync, int64_t rows) {
    std::error_code ec;
    const fs::path file = fs::u8path(path);
    const bool existed = fs::exists(file, ec);
    // Both sizes are taken before anything is written, because they are the lengths takeBack cuts
    // the files back to.
    const uintmax_t oldSize = existed ? fs::file_size(file, ec) : 0;
    const std::string chainPath = ChainFileName(path);
    const fs::path chain = fs::u8path(chainPath);
    const bool chained = fs::exists(chain, ec);
    const uintmax_t oldChainSize = chained ? fs::file_size(chain, ec) : 0;

    // An empty file is one the connection claimed at its start: it gets its header now.
    const std::string content = existed && oldSize > 0 ? rowLines : header + rowLines;
    FileResult result;
    // Take back whatever part of this save reached the file (and its chain).
    auto takeBack = [&](const std::string &reason) {
        result.Ok = false;
        result.Error = reason;
        // A file that was there is shortened, not removed, so a claimed empty file stays claimed
        // after a failed save. One that this save created goes away again.
        if (existed)
            fs::resize_file(file, oldSize, ec);
        else
            fs::remove(file, ec);
        if (chained)
            fs::resize_file(chain, oldChainSize, ec);
        else
            fs::remove(chain, ec);
        return result;
    };
    // Flushed to the disk: rows reported saved survive a power cut.
    const WriteOutcome written = WriteToFile(path, "ab", content, sync);
    if (written.Error)
        return takeBack(SystemReason(written.Error));
    // Its link, unless nothing was appended or the file held rows before it had a chain.
    const bool link = !content.empty() && (chained || oldSize == 0);
    if (link) {
        const std::string previous = chained ? LastLink(chainPath) : std::string();
        // Going on with an empty previous link would start a second chain in the middle of the
        // file, so the rows already written are taken back and the save fails.
        if (chained && previous.empty())
            return takeBack("its record chain " + chainPath + " cannot be read");
        // Counts the row lines and not `content`, so the header of a first save is not taken for a
        // row: three lines give 3.
        const int64_t count = rows >= 0 ? rows : int64_t(std::count(rowLines.begin(), rowLines.end(), '\n'));
        // The link is made from the bytes just appended, header included when this save wrote one.
        result.Link = NextLink(previous, count, content, NowIsoTime());
        const std::string line = (chained ? std::string() : std::string(ChainFirstLine) + "\n") + ChainLine(result.Link);
        const WriteOutcome linked = WriteToFile(chainPath, "ab", line, sync);
        if (linked.Error)
            return takeBack("its record chain " + chainPath + ": " + SystemReason(linked.Error));
        result.Linked = true;
    }
    // On POSIX systems a new file's name is kept in its directory, which needs its own flush; an
    // existing file's name is already there.
    if (!existed && sync)
        SyncDirectory(file.parent_path().string());
    return result;
}

ClaimResult ClaimNewFile(const std::string &path) {
    const WriteOutcome made = WriteToFile(path, "wbx", std::string(), false);
    if (made.Opened && made.Error == 0)
        return ClaimResult::Claimed;
    if (!made.Opened && made.Error == EEXIST)
        return ClaimResult::Taken;
    // The file was made but the write reported an error: it is removed so that the name does not
    // stay taken by a failed claim.
    if (made.Opened) {
        std::error_code ec;
        fs::remove(fs::u8path(path), ec);
    }
    return ClaimResult::Failed;
}

bool IsDirectoryWritable(const std::string &directory) {
    // The clock is mixed in because the standard lets random_device yield the same sequence on
    // every run.
    std::mt19937_64 random(std::random_device{}() ^
                           uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string path =
            WithTrailingSeparator(directory) + ".brimora-write-test-" + std::to_string(random()) + ".tmp";
        // "x": exclusive creation, so an existing file of the same name is never touched.
        const WriteOutcome written = WriteToFile(path, "wbx", "test");
        if (!written.Opened && written.Error == EEXIST)
            continue;
        // Removed even when the write failed, for instance on a full disk, where the file opens
        // but the text does not fit.
        if (written.Opened) {
            std::error_code ec;
            fs::remove(fs::u8path(path), ec);
        }
        return !written.Error;
    }
    return false;
}

OutputFolder CheckOutputFolder(const std::string &directory) {
    std::error_code ec;
    // With `ec` given, a path that cannot be examined does not throw but counts as Missing.
    if (directory.empty() || !fs::is_directory(fs::u8path(directory), ec))
        return OutputFolder::Missing;
    return IsDirectoryWritable(directory) ? OutputFolder::Usable : OutputFolder::NotWritable;
}

} // namespace brimora
