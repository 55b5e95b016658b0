#pragma once

#include "CsvLog.h"
#include "LogRow.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>

namespace brimora {

// The log rows not yet written, oldest first. Each row belongs to the CSV file of the connection
// that received it, so rows left over from a failed save never move into a later connection's file.
class LogBook {
public:
    // `file` is the file's name without its directory: the directory is the one chosen at the
    // moment of saving, so a user can point a failing save at another folder.
    void Append(LogRow row, const std::string &file);
    size_t Count() const { return Entries.size(); }
    bool Empty() const { return Entries.empty(); }
    const LogRow &Row(size_t index) const { return Entries[index]; }
    const std::deque<LogRow> &Rows() const { return Entries; }
    // The file of the oldest rows, and how many rows from the front belong to it.
    const std::pair<std::string, size_t> &FrontRun() const { return Runs.front(); }
    void DropFront(size_t count);
    void Clear();
    // Rows ever dropped from the front: a view of the book follows saves by it.
    uint64_t Dropped() const { return DroppedTotal; }

private:
    uint64_t DroppedTotal = 0;
    std::deque<LogRow> Entries;
    std::deque<std::pair<std::string, size_t>> Runs;
};

struct BatchSave {
    FileResult Result;
    size_t Written = 0; // rows written from the front of the book
    std::string Path;   // the file they went to, or failed to go to
};

// Writes the oldest rows of the oldest file, at most `maxRows` of them, all or nothing. A book
// larger than the free space thus still gets every batch that fits written, and the rest wait.
BatchSave SaveOldestBatch(const LogBook &book, const std::string &directory, size_t maxRows);

} // namespace brimora
