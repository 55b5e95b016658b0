/*
 * Queues log lines in one text and writes them out in batches from the front. Front and Ends hold
 * offsets counted over the book's whole history, and Base tells where Text now begins, so cutting
 * the text needs no renumbering. SaveOldestBatch leaves the book unchanged: rows go only through
 * DropFront, so a failed batch can be tried again.
 */
#include "core/LogBook.h"

#include <algorithm>

namespace brimora {

void LogBook::Append(const LogRow &row, const std::string &file) {
    AppendCsvRowLine(Text, row);
    Ends.push_back(Base + Text.size());
    // Only the last run is compared, so files A, B, A make three runs and the rows keep their
    // order.
    if (Runs.empty() || Runs.back().first != file)
        Runs.emplace_back(file, 0);
    ++Runs.back().second;
}

size_t LogBook::StartOf(size_t index) const { return size_t((index == 0 ? Front : Ends[index - 1]) - Base); }

std::string_view LogBook::Line(size_t index) const {
    const size_t start = StartOf(index);
    return std::string_view(Text).substr(start, size_t(Ends[index] - Base) - start);
}

std::string_view LogBook::FrontLines(size_t count) const {
    count = std::min(count, Ends.size());
    if (count == 0)
        return std::string_view();
    const size_t start = StartOf(0);
    return std::string_view(Text).substr(start, size_t(Ends[count - 1] - Base) - start);
}

namespace {

// A row's cells, read back from its line.
LogRow CellsOf(std::string_view line) {
    if (line.size() >= 2)
        line.remove_suffix(2); // CR LF
    LogRow row;
    size_t cell = 0;
    for (size_t start = 0; cell < row.size(); ++cell) {
        // The last cell is not searched for a comma: it takes the rest of the line.
        const size_t comma = cell + 1 < row.size() ? line.find(',', start) : std::string_view::npos;
        row[cell] = std::string(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return row;
}

} // namespace

LogRow LogBook::Row(size_t index) const { return CellsOf(Line(index)); }

LogRow LogBook::KeptRow(size_t index) const { return CellsOf(Kept[index]); }

void LogBook::KeepSaved(size_t count) {
    KeepLimit = count;
    while (Kept.size() > KeepLimit)
        Kept.pop_front();
}

void LogBook::DropFront(size_t count) {
    count = std::min(count, Ends.size());
    if (count == 0)
        return;
    DroppedTotal += count;
    // Dropping 10 rows with a limit of 3 copies rows 7, 8 and 9. This must come before Ends and
    // Text are cut, because Line reads both.
    for (size_t i = count - std::min(count, KeepLimit); i < count; ++i) {
        Kept.emplace_back(Line(i));
        if (Kept.size() > KeepLimit)
            Kept.pop_front();
    }
    Front = Ends[count - 1];
    Ends.erase(Ends.begin(), Ends.begin() + std::ptrdiff_t(count));
    // Dropping 5 rows from runs of 3 and 4 removes the first run and leaves 2 in the second.
    while (count > 0 && !Runs.empty()) {
        const size_t taken = std::min(count, Runs.front().second);
        Runs.front().second -= taken;
        count -= taken;
        if (Runs.front().second == 0)
            Runs.pop_front();
    }
    // The text of dropped rows is cut off once it is the larger part, so that dropping costs
    // little however many rows wait.
    const size_t dropped = size_t(Front - Base);
    // Of 100 bytes, 50 dropped ones stay and 51 are cut. Base moves up with the cut, keeping the
    // remaining offsets right.
    if (Ends.empty() || dropped > Text.size() / 2) {
        Text.erase(0, dropped);
        Base = Front;
        if (Text.capacity() > 4 * (Text.size() + 4096))
            Text.shrink_to_fit();
    }
}

BatchSave SaveOldestBatch(const LogBook &book, const std::string &directory, size_t maxRows) {
    BatchSave save;
    if (book.Empty())
        return save;
    const auto &[file, run] = book.FrontRun();
    // A batch never crosses into the next file's run, and a limit of 0 counts as 1.
    const size_t count = std::min(run, std::max<size_t>(maxRows, 1));
    save.Path = WithTrailingSeparator(directory) + file;
    save.Result = AppendCsvText(save.Path, std::string(book.FrontLines(count)));
    if (save.Result.Ok)
        save.Written = count;
    return save;
}

} // namespace brimora
