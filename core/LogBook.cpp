#include "LogBook.h"

#include <algorithm>

namespace brimora {

void LogBook::Append(LogRow row, const std::string &file) {
    Entries.push_back(std::move(row));
    if (Runs.empty() || Runs.back().first != file)
        Runs.emplace_back(file, 0);
    ++Runs.back().second;
}

void LogBook::DropFront(size_t count) {
    count = std::min(count, Entries.size());
    DroppedTotal += count;
    Entries.erase(Entries.begin(), Entries.begin() + std::ptrdiff_t(count));
    while (count > 0 && !Runs.empty()) {
        const size_t taken = std::min(count, Runs.front().second);
        Runs.front().second -= taken;
        count -= taken;
        if (Runs.front().second == 0)
            Runs.pop_front();
    }
}

void LogBook::Clear() {
    DroppedTotal += Entries.size();
    Entries.clear();
    Runs.clear();
}

BatchSave SaveOldestBatch(const LogBook &book, const std::string &directory, size_t maxRows) {
    BatchSave save;
    if (book.Empty())
        return save;
    const auto &[file, run] = book.FrontRun();
    const size_t count = std::min(run, std::max<size_t>(maxRows, 1));
    save.Path = WithTrailingSeparator(directory) + file;
    save.Result = AppendRowsToCsv(save.Path, book.Rows().begin(), book.Rows().begin() + std::ptrdiff_t(count));
    if (save.Result.Ok)
        save.Written = count;
    return save;
}

} // namespace brimora
