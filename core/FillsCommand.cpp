#include "FillsCommand.h"

#include "Fills.h"

#include <fstream>
#include <ostream>
#include <sstream>

namespace brimora {

namespace {

bool EndsWith(const std::string &text, const std::string &end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

int RunFillsCommand(const std::vector<std::string> &files, std::ostream &out, std::ostream &err) {
    std::vector<FillRecord> fills;
    std::string units = "gr";
    size_t read = 0;
    for (const std::string &file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            err << file << ": cannot be read\n";
            continue;
        }
        std::ostringstream text;
        text << in.rdbuf();
        const LogSamples samples = ReadLogSamples(text.str());
        for (const LogReadError &e : samples.Errors)
            err << file << ":" << e.Line << ": " << e.Reason << "\n";
        if (samples.Samples.empty() && !samples.Errors.empty())
            continue;
        ++read;
        if (EndsWith(file, "-dg.csv"))
            units = "dg";
        // Each file is one connection: a fill never spans two of them.
        for (FillRecord &r : FindFills(samples.Samples))
            fills.push_back(std::move(r));
    }
    if (read == 0)
        return 1;
    out << FillReport(fills, units);
    return 0;
}

} // namespace brimora
