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
// Each file read is named on `err` with its SHA-256 and its record chain's verdict ("source
// <file>: SHA-256 <hex>, intact (3 saves)"), and in the JSON's "sources"; `sources`, when given,
// receives them.
struct ReportSource;
int RunFillsCommand(const std::vector<std::string> &files, std::ostream &out, std::ostream &err,
                    std::vector<FillRecord> *fills = nullptr, const ArticleRules *rules = nullptr, bool json = false,
                    std::vector<ReportSource> *sources = nullptr);

// The fills of log files as `--fills` reads them, handed on one by one as they are found; each
// broken line said on `err` as "file:line: reason". False when no file could be read at all.
// `sources`, when given, receives each file's SHA-256 and record chain verdict, read in the same pass.
bool ReadFillsOfLogs(const std::vector<std::string> &files, std::ostream &err,
                     const std::function<void(FillRecord &&)> &found, std::vector<ReportSource> *sources = nullptr);


} // namespace brimora
