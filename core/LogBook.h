#pragma once

#include "core/CsvLog.h"
#include "core/LogRow.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>

namespace brimora {

// The log rows not yet written, oldest first. Each row belongs to the CSV file of the connection
// that received it, so rows left over from a failed save never move into a later connection's file.
// Rows are kept as the lines that go into the file, one after another in one text: a row costs its
// line and an offset (about 80 bytes), so an hour of a disk that refuses the log at 200 frames a
// second holds in about 60 MB.
class LogBook {
public:
    // `file` is the file's name without its directory: the directory is the one chosen at the
    // moment of saving, so a user can point a failing save at another folder.
    void Append(const LogRow &row, const std::string &file);
    size_t Count() const { return Ends.size(); }
    bool Empty() const { return Ends.empty(); }
    // The cells of a row, read back from its line.
    LogRow Row(size_t index) const;
    // A row's line as it goes into the file, CR LF included; valid until the book changes.
    std::string_view Line(size_t index) const;
    // The lines of `count` rows from the front, as one text; valid until the book changes.
    std::string_view FrontLines(size_t count) const;

    // The rows, for reading as a sequence.
    class RowsView {
    public:
        explicit RowsView(const LogBook &book) : Book(book) {}
        LogRow operator[](size_t index) const { return Book.Row(index); }
        LogRow back() const { return Book.Row(Book.Count() - 1); }
        size_t size() const { return Book.Count(); }
        bool empty() const { return Book.Empty(); }

    private:
        const LogBook &Book;
    };
    RowsView Rows() const { return RowsView(*this); }

    // The rows saved last, at most `count` of them (0: none), kept for a view that shows them
    // beside the unsaved ones; the oldest first.
    void KeepSaved(size_t count);
    size_t KeptCount() const { return Kept.size(); }
    LogRow KeptRow(size_t index) const;

    // The file of the oldest rows, and how many rows from the front belong to it.
    const std::pair<std::string, size_t> &FrontRun() const { return Runs.front(); }
    // The oldest `count` rows are saved: they leave the book (the last of them kept, see KeepSaved).
    void DropFront(size_t count);
    // Rows ever dropped from the front: a view of the book follows saves by it.
    uint64_t Dropped() const { return DroppedTotal; }

private:
    size_t StartOf(size_t index) const;

    uint64_t DroppedTotal = 0;
    std::string Text;            // the lines; what was dropped is cut off now and then
    uint64_t Base = 0;           // the offset of Text's first byte in the book's whole history
    uint64_t Front = 0;          // the offset of the first line still in the book
    std::deque<uint64_t> Ends;   // the offset just past each row's line
    std::deque<std::pair<std::string, size_t>> Runs;
    size_t KeepLimit = 0;
    std::deque<std::string> Kept; // the lines of the rows saved last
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
