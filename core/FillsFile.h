#pragma once

#include "core/FillTracker.h"

#include <string>
#include <string_view>
#include <vector>

namespace brimora {

// A text cell of a CSV file, quoted when it holds a comma, a quote or a line end.
std::string CsvText(const std::string &text);

// The fills file: header and one line per record, ended by CR LF. Columns are only ever added at
// the end.
std::string FillsHeaderLine();
std::string FillsRowLine(const FillRecord &record);
// <connectStamp>-<units>-fills.csv
std::string FillsBaseName(const std::string &connectStamp, const std::string &units);

// A batch exported from the plant view: the fills file's columns, then each fill's unit and the
// machine, so that the file says what it holds and `--fills` reads it back.
std::string FillsExportTable(const std::vector<FillRecord> &fills, const std::string &machine);

// Reading a fills file (or an export) back: whether a first line is its header, and one row of
// it into a record (the unit from the row when it has one); empty when good, else why not.
bool IsFillsHeader(std::string_view line);
std::string ReadFillsRow(std::string_view row, FillRecord &out);
// Whether a row's quotes are all closed: a quoted cell may hold a line end, and then the row
// goes on in the next line.
bool FillsRowComplete(std::string_view row);

} // namespace brimora
