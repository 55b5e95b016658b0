#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace brimora {

// `--fills LOG.csv [LOG2.csv ...]`: the fill table and statistics of log files, on `out`; each
// broken line on `err` as "file:line: reason", the good lines still used. Each file keeps the unit
// its name gives ("-gr.csv", "-dg.csv"); a name that gives none is said, and its fills are listed
// but not checked. Files are read in one pass. Returns the exit code: 0, or 1 when no file could be
// read at all.
struct FillRecord;
struct ArticleRules;
// `fills`, when given, receives the records for a report made besides. The report ends with the
// inspector's view by `rules`; with `json`, standard output has the whole report as one JSON
// object instead of the CSV.
int RunFillsCommand(const std::vector<std::string> &files, std::ostream &out, std::ostream &err,
                    std::vector<FillRecord> *fills = nullptr, const ArticleRules *rules = nullptr, bool json = false);

// The fills of log files as `--fills` reads them, handed on one by one as they are found; each
// broken line said on `err` as "file:line: reason". False when no file could be read at all.
bool ReadFillsOfLogs(const std::vector<std::string> &files, std::ostream &err,
                     const std::function<void(FillRecord &&)> &found);


} // namespace brimora
