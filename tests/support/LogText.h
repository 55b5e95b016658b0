#pragma once

// Logs and fills as the programs write and read them, for tests: each helper only strings
// together what the programs themselves call.

#include "core/CsvLog.h"
#include "core/FillTracker.h"
#include "core/FillsCommand.h"
#include "core/FillsFile.h"
#include "core/LogReader.h"

#include <sstream>
#include <string>
#include <vector>

namespace brimora {

// Rows in their written form, as a save appends them.
inline std::string RowLines(const std::vector<LogRow> &rows) {
    std::string text;
    for (const LogRow &row : rows)
        AppendCsvRowLine(text, row);
    return text;
}
inline std::string RowLine(const LogRow &row) { return RowLines({row}); }

// A fills file's text (and `--fills`' table): the header, then a line per fill.
inline std::string FillsText(const std::vector<FillRecord> &fills) {
    std::string text = FillsHeaderLine();
    for (const FillRecord &f : fills)
        text += FillsRowLine(f);
    return text;
}

// The fills the tracker finds in `samples`, as a session and a log read back run it: the one
// settling at the end included.
inline std::vector<FillRecord> TrackFills(const std::vector<FillSample> &samples, const std::string &units = {}) {
    FillTracker tracker(units);
    std::vector<FillRecord> records;
    for (const FillSample &s : samples)
        for (FillRecord &r : tracker.Add(s))
            records.push_back(std::move(r));
    if (std::optional<FillRecord> last = tracker.Finish())
        records.push_back(std::move(*last));
    return records;
}

// Log files read back as `--fills` and "Open logs..." read them: their fills, and what was said
// of their broken lines ("file:line: reason" lines).
struct ReadBack {
    std::vector<FillRecord> Fills;
    std::string Said;
    bool Read = false;
};
inline ReadBack ReadLogFiles(const std::vector<std::string> &files) {
    ReadBack back;
    std::ostringstream said;
    back.Read = ReadFillsOfLogs(files, said, [&](FillRecord &&f) { back.Fills.push_back(std::move(f)); });
    back.Said = said.str();
    return back;
}

// Lines of a log (CR LF ended) read one by one by the reader a log is read with: the rows as
// samples, and the lines it refused.
struct LogSamples {
    std::vector<FillSample> Samples;
    std::vector<LogReadError> Errors;
};
inline LogSamples ReadLogLines(const std::string &text) {
    LogSamples out;
    LogLineReader reader;
    size_t number = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        FillSample s;
        if (reader.Read(std::string_view(text).substr(start, end - start), ++number, s, out.Errors))
            out.Samples.push_back(std::move(s));
        start = end + 2;
    }
    return out;
}

} // namespace brimora
