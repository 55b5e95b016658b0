/*
 * Turns one line of a log back into a FillSample. Lines go in file order through one
 * LogLineReader, since SawFirst carries over between calls. A line is split into views of its
 * cells, which are then parsed, and a refusal adds the line number and a reason to `errors`.
 */
#include "core/LogReader.h"

#include "core/CsvLog.h"
#include "core/Decimal.h"

#include <algorithm>

namespace brimora {

bool LogLineReader::Read(std::string_view line, size_t number, FillSample &s, std::vector<LogReadError> &errors) {
    static const std::string header = CsvHeaderLine().substr(0, CsvHeaderLine().size() - 2);
    if (line.empty())
        return false;
    // Empty lines have returned before this, so blank lines ahead of the header do not count as
    // the first line.
    const bool first = !SawFirst;
    SawFirst = true;
    if (line == header)
        return false;
    if (first)
        errors.push_back({number, "no header line: read with the log's column order"});
    std::string_view cells[LogColumnCount];
    size_t count = 0, start = 0;
    for (;;) {
        const size_t comma = line.find(',', start);
        // Cells past the tenth are counted but not stored, so the message gives the true number;
        // "a,b," counts as 3, the last one empty.
        if (count < size_t(LogColumnCount))
            cells[count] = line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        ++count;
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    if (count != size_t(LogColumnCount)) {
        errors.push_back({number, "a row of " + std::to_string(count) + " cells, not 10"});
        return false;
    }
    const std::optional<double> seconds = Clock.Seconds(cells[0]);
    int64_t target = 0;
    // -1: "N/A", a status the log could not name. The texts are made once, not per row.
    static const std::vector<std::string> statuses = [] {
        std::vector<std::string> texts;
        for (int32_t code = -1; code <= 4; ++code)
            texts.push_back(FillStatusText(code));
        return texts;
    }();
    // -2 stands for no match and is refused below; "Filling" sits at index 3 and gives code 2.
    int32_t fillStatus = -2;
    for (int32_t code = -1; code <= 4 && fillStatus == -2; ++code)
        if (statuses[size_t(code + 1)] == cells[7])
            fillStatus = code;
    if (!seconds) {
        errors.push_back({number, "the time \"" + std::string(cells[0]) + "\" is not a date and time a clock shows"});
        return false;
    }
    // Container, Tared and Duration are parsed straight into `s`, so a refused row may leave them
    // changed: use the sample only after true.
    if (!ParseWhole(cells[1], s.Container) || !ParseWhole(cells[3], s.Tared) || !ParseWhole(cells[5], target) ||
        !Fits32(target) || !ParseWhole(cells[8], s.Duration) || fillStatus < -1 || !Fits32(s.Container) ||
        !Fits32(s.Duration) || !PlausibleTared(s.Tared)) {
        errors.push_back({number, "a cell that is not what a log row holds"});
        return false;
    }
    s.Seconds = *seconds;
    // Into the text the sample already holds: a log's times are all of one length.
    if (s.Time.size() != cells[0].size())
        s.Time.resize(cells[0].size());
    std::copy(cells[0].begin(), cells[0].end(), s.Time.begin());
    s.Target = int32_t(target);
    s.FillStatus = fillStatus;
    using namespace std::string_view_literals;
    // An aborted fill counts as an auto fill too; other actions, such as "Manual fill", leave both
    // flags false without an error.
    s.Aborted = cells[6] == "Auto fill aborted"sv;
    s.AutoFill = s.Aborted || cells[6] == "Auto fill"sv;
    return true;
}

} // namespace brimora
