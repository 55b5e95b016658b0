#include "core/FillsCommand.h"

#include "core/BatchReport.h"
#include "core/FileWrite.h"
#include "core/FillsFile.h"
#include "core/FillTracker.h"
#include "core/LogReader.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>

namespace brimora {

namespace {

bool EndsWith(const std::string &text, const std::string &end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The unit the logger put into the file name, or empty.
std::string UnitsOfName(const std::string &file) {
    for (const char *units : {"gr", "dg"})
        if (EndsWith(file, std::string("-") + units + ".csv") || EndsWith(file, std::string("-") + units + "-fills.csv"))
            return units;
    return {};
}

struct FileCloser {
    void operator()(std::FILE *f) const { std::fclose(f); }
};

} // namespace

int RunFillsCommand(const std::vector<std::string> &files, std::ostream &out, std::ostream &err,
                    std::vector<FillRecord> *kept) {
    // The fills as CSV for tools, written as they are found; what a person reads goes beside it.
    // Only the figures are kept, never the list, unless a report wants it.
    BatchTally tally;
    bool header = false;
    const bool read = ReadFillsOfLogs(files, err, [&](FillRecord &&record) {
        if (!header)
            out << FillsHeaderLine();
        header = true;
        out << FillsRowLine(record);
        tally.Add(record);
        if (kept)
            kept->push_back(std::move(record));
    });
    if (!read)
        return 1;
    if (!header)
        out << FillsHeaderLine();
    err << tally.Summary();
    return 0;
}

bool ReadFillsOfLogs(const std::vector<std::string> &files, std::ostream &err,
                     const std::function<void(FillRecord &&)> &found) {
    size_t read = 0;
    std::vector<char> buffer(1 << 20);
    for (const std::string &file : files) {
        const std::unique_ptr<std::FILE, FileCloser> in(OpenFile(file, "rb"));
        if (!in) {
            err << file << ": cannot be read\n";
            continue;
        }
        const std::string units = UnitsOfName(file);
        // Said once the first line tells what the file is: an export names the unit of each fill.
        bool fillsFile = false, unitsSaid = false;
        std::string pending; // a fills row whose quoted cell goes on in the next line
        size_t pendingLine = 0;
        auto sayUnits = [&] {
            if (units.empty() && !unitsSaid)
                err << file
                    << ": the name does not end in -gr.csv or -dg.csv, so the unit is not known; its fills "
                       "are listed but not checked\n";
            unitsSaid = true;
        };
        // One pass over the file in blocks: only a partial last line is carried over, never the text.
        LogLineReader reader;
        FillTracker tracker(units); // each file is one connection: a fill never spans two of them
        std::vector<LogReadError> errors;
        FillSample sample;
        std::string carry;
        bool overlong = false; // the carried line passed the bound: the rest of it is skipped
        size_t lineNumber = 0, samples = 0, broken = 0;
        // Broken lines are said as they are met: a file of nothing else costs no memory.
        auto report = [&] {
            for (const LogReadError &e : errors)
                err << file << ":" << e.Line << ": " << e.Reason << "\n";
            broken += errors.size();
            errors.clear();
        };
        auto line = [&](std::string_view text) {
            ++lineNumber;
            if (overlong || text.size() > MaxLogLineBytes) {
                overlong = false;
                errors.push_back({lineNumber, "a line longer than " + std::to_string(MaxLogLineBytes) + " bytes"});
                report();
                return;
            }
            const std::string_view raw = text; // with its CR: a quoted cell keeps its line ends
            if (!text.empty() && text.back() == '\r')
                text.remove_suffix(1);
            // A fills file or a plant view's export: its fills as they are, no frames to follow.
            if (lineNumber == 1 && IsFillsHeader(text)) {
                fillsFile = true;
                if (text.find(",UNITS") == std::string_view::npos)
                    sayUnits();
                return;
            }
            if (fillsFile) {
                if (!pending.empty() || !FillsRowComplete(text)) {
                    if (pending.empty())
                        pendingLine = lineNumber;
                    if (pending.size() + raw.size() > MaxLogLineBytes) {
                        errors.push_back({pendingLine, "a quoted cell longer than " +
                                                           std::to_string(MaxLogLineBytes) + " bytes"});
                        pending.clear();
                        report();
                        return;
                    }
                    if (!pending.empty())
                        pending += '\n';
                    pending += raw;
                    if (!FillsRowComplete(pending))
                        return;
                    if (pending.back() == '\r')
                        pending.pop_back();
                    text = pending;
                }
                FillRecord record;
                const bool blank = text.empty();
                const std::string wrong = blank ? std::string() : ReadFillsRow(text, record);
                pending.clear();
                if (!wrong.empty()) {
                    errors.push_back({lineNumber, wrong});
                    report();
                } else if (!blank) {
                    if (record.Units.empty())
                        record.Units = units;
                    ++samples;
                    found(std::move(record));
                }
                return;
            }
            if (lineNumber == 1)
                sayUnits();
            const bool row = reader.Read(text, lineNumber, sample, errors);
            if (!errors.empty())
                report();
            if (!row)
                return;
            ++samples;
            for (FillRecord &r : tracker.Add(sample))
                found(std::move(r));
        };
        auto carryOn = [&](std::string_view part) {
            if (overlong)
                return;
            if (carry.size() + part.size() > MaxLogLineBytes) {
                overlong = true;
                std::string().swap(carry);
                return;
            }
            carry.append(part);
        };
        bool failed = false;
        for (;;) {
            const size_t got = std::fread(buffer.data(), 1, buffer.size(), in.get());
            if (got == 0) {
                failed = std::ferror(in.get()) != 0;
                break;
            }
            std::string_view block(buffer.data(), got);
            size_t start = 0;
            for (size_t end; (end = block.find('\n', start)) != std::string_view::npos; start = end + 1) {
                if (carry.empty() && !overlong) {
                    line(block.substr(start, end - start));
                } else {
                    carryOn(block.substr(start, end - start));
                    line(carry);
                    carry.clear();
                }
            }
            carryOn(block.substr(start));
        }
        if (!carry.empty() || overlong)
            line(carry);
        if (!pending.empty()) {
            errors.push_back({pendingLine, "a quoted cell that does not end"});
            report();
        }
        if (std::optional<FillRecord> last = tracker.Finish())
            found(std::move(*last));
        if (failed)
            err << file << ": a read error after line " << lineNumber << "\n";
        if (samples > 0 || broken == 0)
            ++read;
    }
    return read > 0;
}

} // namespace brimora
