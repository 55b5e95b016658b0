/*
 * Converts fill records to CSV rows and parses such rows back. The header, the row writer and the
 * reader's cell indexes share one column order, so a column changed in one must change in the
 * others. The export reuses the plain header and row and adds its two columns before the line end.
 * On reading, the header test comes first, then the quote count decides whether lines must be
 * joined before a row is parsed.
 */
#include "core/FillsFile.h"

#include "core/Decimal.h"

#include <algorithm>
#include <charconv>

namespace brimora {

// Inner quotes are doubled, so 5" pipe becomes "5"" pipe".
std::string CsvText(const std::string &text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

std::string FillsHeaderLine() {
    return "END TIME,CONTAINER NUMBER,KIND,TARGET,DURATION,NET AT STOP,FINAL NET,DEVIATION,ABORTED,INTERRUPTED,BATCH,"
           "ARTICLE\r\n";
}

std::string FillsRowLine(const FillRecord &r) {
    // Built in place: a long log's report writes a line per fill.
    std::string out;
    out.reserve(r.EndTime.size() + r.Batch.size() + r.Article.size() + 96);
    auto whole = [&out](int64_t value) {
        // The longest 64-bit value takes 20 characters with its sign, so the conversion always
        // fits.
        char digits[24];
        const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
        out.append(digits, end.ptr);
        out += ',';
    };
    out += r.EndTime;
    out += ',';
    whole(r.Container);
    out += r.Automatic ? "Automatic," : "Manual,";
    whole(r.Target);
    whole(r.Duration);
    whole(r.NetAtStop);
    whole(r.FinalNet);
    whole(r.Deviation());
    out += r.Aborted ? "true," : "false,";
    out += r.Interrupted ? "true," : "false,";
    out += CsvText(r.Batch);
    out += ',';
    out += CsvText(r.Article);
    out += "\r\n";
    return out;
}

std::string FillsBaseName(const std::string &connectStamp, const std::string &units) {
    return connectStamp + "-" + units + "-fills.csv";
}

std::string FillsExportTable(const std::vector<FillRecord> &fills, const std::string &machine) {
    std::string header = FillsHeaderLine();
    // Position size - 2 is just before the CR LF, which keeps the new columns on the same line.
    header.insert(header.size() - 2, ",UNITS,MACHINE");
    std::string out = header;
    const std::string machineCell = CsvText(machine);
    for (const FillRecord &f : fills) {
        std::string row = FillsRowLine(f);
        row.insert(row.size() - 2, "," + CsvText(f.Units) + "," + machineCell);
        out += row;
    }
    return out;
}

bool IsFillsHeader(std::string_view line) {
    const std::string header = FillsHeaderLine();
    const std::string_view columns(header.data(), header.size() - 2); // without its CR LF
    // Only the beginning is compared, so an export's header with its extra columns matches too; a
    // shorter line simply compares unequal.
    return line.substr(0, columns.size()) == columns;
}

// A doubled quote adds two and leaves the parity alone: a,"b has one quote and is open, a,"b""c"
// has four and is closed.
bool FillsRowComplete(std::string_view row) { return std::count(row.begin(), row.end(), '"') % 2 == 0; }

std::string ReadFillsRow(std::string_view row, FillRecord &out) {
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (size_t i = 0; i < row.size(); ++i) {
        const char c = row[i];
        if (quoted) {
            if (c != '"') {
                cells.back() += c;
            } else if (i + 1 < row.size() && row[i + 1] == '"') {
                cells.back() += '"'; // a quote doubled in a quoted cell
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == '"' && cells.back().empty()) {
            quoted = true;
        } else if (c == ',') {
            cells.emplace_back();
        } else {
            cells.back() += c;
        }
    }
    if (quoted)
        return "a quoted cell that does not end";
    if (cells.size() < 12)
        return "a fills row has 12 columns or more, this one " + std::to_string(cells.size());
    auto flag = [](const std::string &cell, bool &value) {
        value = cell == "true";
        return value || cell == "false";
    };
    // Filled locally, so a rejected row leaves the caller's record untouched.
    FillRecord r;
    int64_t target = 0;
    r.EndTime = cells[0];
    // The target is parsed as 64 bits and range-checked before it is narrowed. Cell 7 is not read,
    // as the record derives its deviation itself.
    if (!ParseWhole(cells[1], r.Container) || !ParseWhole(cells[3], target) || !Fits32(target) ||
        !ParseWhole(cells[4], r.Duration) || !ParseWhole(cells[5], r.NetAtStop) || !ParseWhole(cells[6], r.FinalNet) ||
        !PlausibleTared(r.NetAtStop) || !PlausibleTared(r.FinalNet))
        return "a number out of place or out of range";
    if (cells[2] != "Automatic" && cells[2] != "Manual")
        return "KIND is Automatic or Manual, not \"" + cells[2].substr(0, 40) + "\"";
    r.Automatic = cells[2] == "Automatic";
    r.Target = int32_t(target);
    if (!flag(cells[8], r.Aborted) || !flag(cells[9], r.Interrupted))
        return "ABORTED and INTERRUPTED are true or false";
    r.Batch = cells[10];
    r.Article = cells[11];
    // Any other unit text leaves Units empty, and ReadFillsOfLogs then falls back to the unit from
    // the file name.
    if (cells.size() > 12 && (cells[12] == "gr" || cells[12] == "dg"))
        r.Units = cells[12];
    out = std::move(r);
    return std::string();
}

} // namespace brimora
