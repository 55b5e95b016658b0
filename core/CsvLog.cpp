#include "core/CsvLog.h"
#include "core/FileWrite.h"

#include <cerrno>
#include <chrono>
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

FileResult AppendWithHeader(const std::string &path, const std::string &header, const std::string &rowLines,
                            bool sync) {
    std::error_code ec;
    const fs::path file = fs::u8path(path);
    const bool existed = fs::exists(file, ec);
    const uintmax_t oldSize = existed ? fs::file_size(file, ec) : 0;

    // An empty file is one the connection claimed at its start: it gets its header now.
    const std::string content = existed && oldSize > 0 ? rowLines : header + rowLines;
    FileResult result;
    // Flushed to the disk: rows reported saved survive a power cut.
    const WriteOutcome written = WriteToFile(path, "ab", content, sync);
    if (!written.Error) {
        if (!existed && sync)
            SyncDirectory(file.parent_path().string());
        return result;
    }
    result.Ok = false;
    result.Error = SystemReason(written.Error);
    // Take back whatever part of this save reached the file.
    if (existed)
        fs::resize_file(file, oldSize, ec);
    else
        fs::remove(file, ec);
    return result;
}

ClaimResult ClaimNewFile(const std::string &path) {
    const WriteOutcome made = WriteToFile(path, "wbx", std::string(), false);
    if (made.Opened && made.Error == 0)
        return ClaimResult::Claimed;
    if (!made.Opened && made.Error == EEXIST)
        return ClaimResult::Taken;
    if (made.Opened) {
        std::error_code ec;
        fs::remove(fs::u8path(path), ec);
    }
    return ClaimResult::Failed;
}

bool IsDirectoryWritable(const std::string &directory) {
    std::mt19937_64 random(std::random_device{}() ^
                           uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string path =
            WithTrailingSeparator(directory) + ".brimora-write-test-" + std::to_string(random()) + ".tmp";
        // "x": exclusive creation, so an existing file of the same name is never touched.
        const WriteOutcome written = WriteToFile(path, "wbx", "test");
        if (!written.Opened && written.Error == EEXIST)
            continue;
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
    if (directory.empty() || !fs::is_directory(fs::u8path(directory), ec))
        return OutputFolder::Missing;
    return IsDirectoryWritable(directory) ? OutputFolder::Usable : OutputFolder::NotWritable;
}

} // namespace brimora
