#include "core/FillsCommand.h"

#include "core/RecordChain.h"

#include "core/BatchReport.h"
#include "core/FileWrite.h"
#include "core/FillsFile.h"
#include "core/FillTracker.h"
#include "core/LogReader.h"
#include "core/PlantMessages.h"
#include "core/ReferenceTest.h"
#include "core/Decimal.h"

#include <cstdio>
#include <functional>
#include <future>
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

// The whole report as one JSON object: the counts, and for each checked (target, unit) its figures
// in the quantity's unit, the packer's rules, the reference test, the scale and the fills to pull.
std::string ReportJson(const BatchTally &tally, const InspectorsView &view, const std::vector<ReportSource> &sources) {
    auto number = [](double v, int decimals) { return FixedDecimals(v, decimals); };
    auto boolean = [](bool b) { return std::string(b ? "true" : "false"); };
    const BatchCounts counts = tally.Counts();
    std::string j = "{\"fills\":" + std::to_string(counts.Counted) + ",\"aborted\":" + std::to_string(counts.Aborted) +
                    ",\"interrupted\":" + std::to_string(counts.Interrupted) + ",\"over_10000\":" +
                    boolean(view.OverTenThousand()) + ",\"targets\":[";
    for (size_t i = 0; i < view.Targets.size(); ++i) {
        const InspectorsTarget &t = view.Targets[i];
        const ReferenceResult &r = t.Reference;
        j += (i ? "," : "") + std::string("{\"target\":") + std::to_string(t.Target) +
             ",\"machine_unit\":" + JsonString(t.Units) + ",\"nominal\":" + number(t.Nominal, 3) +
             ",\"unit\":" + JsonString(t.Quantity) + ",\"tne\":" + number(t.Tne, 3) +
             ",\"fills\":" + std::to_string(r.Lot) + ",\"t1\":" + std::to_string(r.Defective) +
             ",\"t2\":" + std::to_string(r.Inadequate) + ",\"mean\":" + number(r.Mean, 4) +
             ",\"sd\":" + number(r.StdDev, 4) + ",\"packer_ok\":" + boolean(t.PackerOk);
        j += ",\"reference\":{\"rulebook\":" + JsonString(RulebookName(view.Book)) +
             ",\"test\":" + JsonString(InspectionName(view.Kind)) + ",\"lot\":" + std::to_string(r.Lot) +
             ",\"whole_lot\":" + boolean(r.Plan.WholeLot) + ",\"samples\":[";
        for (size_t s = 0; s < r.Plan.Stages.size(); ++s)
            j += (s ? "," : "") + std::string("[") + std::to_string(r.Plan.Stages[s].Size) + "," +
                 std::to_string(r.Plan.Stages[s].Accept) + "," + std::to_string(r.Plan.Stages[s].Reject) + "]";
        j += "],\"mean_sample\":" + std::to_string(r.Plan.MeanSample) + ",\"mean_factor\":" +
             number(r.Plan.MeanFactor, 3) + ",\"plan\":" + JsonString(r.Plan.Words()) +
             ",\"whole_batch_ok\":" + boolean(r.WholeBatchOk) + ",\"reject_probability_count\":" +
             number(r.RejectProbabilityCount, 4) + ",\"reject_probability\":" + number(r.RejectProbability, 4) +
             ",\"inspections\":" + std::to_string(r.Inspections) + "}";
        j += ",\"scale_interval\":" + number(t.ScaleInterval, 4) + ",\"scale_ok\":" + boolean(t.ScaleOk);
        if (t.Density)
            j += ",\"density\":" + number(*t.Density, 4);
        j += ",\"pull\":[";
        for (size_t p = 0; p < t.Pull.size(); ++p)
            j += (p ? "," : "") + std::string("{\"container\":") + std::to_string(t.Pull[p].Container) +
                 ",\"end_time\":" + JsonString(t.Pull[p].EndTime) + ",\"quantity\":" + number(t.Pull[p].Quantity, 3) +
                 ",\"shortfall\":" + number(t.Pull[p].Shortfall, 3) + ",\"below_2tne\":" +
                 boolean(t.Pull[p].BelowTwoTne) + "}";
        j += "]}";
    }
    // What the report was made from: a reader can tell the files are the ones it names.
    j += "],\"sources\":[";
    for (size_t i = 0; i < sources.size(); ++i)
        j += (i ? "," : "") + std::string("{\"file\":") + JsonString(sources[i].Path) +
             ",\"sha256\":" + JsonString(sources[i].Sha256) + ",\"chain\":" +
             JsonString(sources[i].Read ? sources[i].Chain.Text() : std::string("cannot be read")) + ",\"intact\":" +
             boolean(sources[i].Read && sources[i].Chain.Result == ChainVerdict::State::Intact) + "}";
    return j + "]}\n";
}

} // namespace

int RunFillsCommand(const std::vector<std::string> &files, std::ostream &out, std::ostream &err,
                    std::vector<FillRecord> *kept, const ArticleRules *rules, bool json,
                    std::vector<ReportSource> *sourcesOut) {
    // The fills as CSV for tools, written as they are found; what a person reads goes beside it.
    // Only the figures are kept (and each counted fill's quantity for the inspector's view),
    // never the list, unless a report wants it.
    BatchTally tally;
    InspectorsTally inspector(rules ? *rules : ArticleRules());
    bool header = false;
    std::vector<ReportSource> sources;
    const bool read = ReadFillsOfLogs(files, err, [&](FillRecord &&record) {
        if (!header && !json)
            out << FillsHeaderLine();
        header = true;
        if (!json)
            out << FillsRowLine(record);
        tally.Add(record);
        inspector.Add(record);
        if (kept)
            kept->push_back(std::move(record));
    }, &sources);
    if (!read)
        return 1;
    if (!header && !json)
        out << FillsHeaderLine();
    const InspectorsView view = inspector.View();
    for (const ReportSource &source : sources)
        err << "source " << source.Text() << "\n";
    err << tally.Summary() << view.Text();
    if (json)
        out << ReportJson(tally, view, sources);
    if (sourcesOut)
        *sourcesOut = std::move(sources);
    return 0;
}

bool ReadFillsOfLogs(const std::vector<std::string> &files, std::ostream &err,
                     const std::function<void(FillRecord &&)> &found, std::vector<ReportSource> *sources) {
    size_t read = 0;
    std::vector<char> buffer(1 << 20);
    for (const std::string &file : files) {
        const std::unique_ptr<std::FILE, FileCloser> in(OpenFile(file, "rb"));
        if (!in) {
            err << file << ": cannot be read\n";
            if (sources)
                sources->push_back({file, std::string(), ChainVerdict(), false});
            continue;
        }
        // The file's digest and its chain's verdict, from the same bytes the fills are read from.
        ChainChecker checker(sources ? ReadChainOf(file) : std::string());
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
            // Hashed while its lines are read: the block stays as it is until both are done.
            std::future<void> hashed;
            if (sources)
                hashed = std::async(std::launch::async, [&checker, block] { checker.Update(block); });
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
            if (hashed.valid())
                hashed.get();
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
        if (sources) {
            ReportSource source{file, std::string(), checker.Finish(), !failed};
            source.Sha256 = checker.FileSha256();
            sources->push_back(std::move(source));
        }
        if (samples > 0 || broken == 0)
            ++read;
    }
    return read > 0;
}

} // namespace brimora
