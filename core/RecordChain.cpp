#include "core/RecordChain.h"

#include "core/Decimal.h"
#include "core/Sha256.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

namespace brimora {

namespace fs = std::filesystem;

namespace {

const std::string Zeros(64, '0');

std::string LinkOf(const ChainLink &l) {
    return Sha256Hex(std::to_string(l.Rows) + "," + std::to_string(l.Lines) + "," + std::to_string(l.Bytes) + "," +
                     l.Digest + "," + l.Previous + "," + l.Time);
}

int64_t LineEnds(std::string_view text) { return int64_t(std::count(text.begin(), text.end(), '\n')); }

bool ReadLink(std::string_view line, ChainLink &out) {
    std::vector<std::string_view> cells;
    for (size_t start = 0;;) {
        const size_t comma = line.find(',', start);
        cells.push_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    if (cells.size() != 7)
        return false;
    return ParseWhole(cells[0], out.Rows) && ParseWhole(cells[1], out.Lines) && ParseWhole(cells[2], out.Bytes) &&
           out.Bytes >= 0 && (out.Digest = std::string(cells[3])).size() == 64 &&
           (out.Previous = std::string(cells[4])).size() == 64 && !(out.Time = std::string(cells[5])).empty() &&
           (out.Link = std::string(cells[6])).size() == 64;
}

} // namespace

std::string ChainFileName(const std::string &file) { return file + ".sha256"; }

ChainLink NextLink(const std::string &previous, int64_t rows, std::string_view bytes, const std::string &isoTime) {
    ChainLink l;
    l.Rows = rows;
    l.Lines = LineEnds(bytes);
    l.Bytes = int64_t(bytes.size());
    l.Digest = Sha256Hex(bytes);
    l.Previous = previous.empty() ? Zeros : previous;
    l.Time = isoTime;
    l.Link = LinkOf(l);
    return l;
}

std::string ChainLine(const ChainLink &l) {
    return std::to_string(l.Rows) + "," + std::to_string(l.Lines) + "," + std::to_string(l.Bytes) + "," + l.Digest +
           "," + l.Previous + "," + l.Time + "," + l.Link + "\n";
}

std::string ChainVerdict::Text() const {
    const std::string from = " from line " + std::to_string(Line);
    switch (Result) {
    case State::Intact:
        return "intact (" + std::to_string(Saves) + (Saves == 1 ? " save)" : " saves)");
    case State::NoChain:
        return "no record chain beside it";
    case State::Changed:
        return "rows changed" + from;
    case State::Removed:
        return "rows removed" + from;
    case State::Added:
        return "rows added" + from;
    case State::Cut:
        return "cut short" + from;
    case State::ChainEdited:
        return "its record chain was edited (at save " + std::to_string(Saves + 1) + ")";
    }
    return std::string();
}

ChainVerdict VerifyChain(std::string_view file, std::string_view chain) {
    ChainVerdict v;
    if (chain.empty()) {
        v.Result = ChainVerdict::State::NoChain;
        return v;
    }
    std::vector<ChainLink> links;
    size_t start = 0;
    bool first = true;
    while (start < chain.size()) {
        size_t end = chain.find('\n', start);
        std::string_view line = chain.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        start = end == std::string_view::npos ? chain.size() : end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (first) {
            first = false;
            if (line != ChainFirstLine) {
                v.Result = ChainVerdict::State::ChainEdited;
                return v;
            }
            continue;
        }
        if (line.empty())
            continue;
        ChainLink l;
        if (!ReadLink(line, l)) {
            v.Result = ChainVerdict::State::ChainEdited;
            v.Saves = links.size();
            return v;
        }
        links.push_back(l);
    }
    // Each save's bytes in turn: its link must follow the one before and be its own fields' digest;
    // its bytes must be where the chain says.
    std::string previous = Zeros;
    size_t offset = 0;
    for (size_t i = 0; i < links.size(); ++i) {
        const ChainLink &l = links[i];
        if (l.Previous != previous || LinkOf(l) != l.Link) {
            v.Result = ChainVerdict::State::ChainEdited;
            v.Saves = i;
            return v;
        }
        v.Line = LineEnds(file.substr(0, offset)) + 1;
        const bool whole = offset + size_t(l.Bytes) <= file.size();
        if (!whole || Sha256Hex(file.substr(offset, size_t(l.Bytes))) != l.Digest) {
            // What differs: the lines left in the file against those the chain still holds.
            int64_t expected = 0;
            for (size_t j = i; j < links.size(); ++j)
                expected += links[j].Lines;
            const int64_t present = LineEnds(file.substr(std::min(offset, file.size())));
            v.Result = present < expected   ? (whole ? ChainVerdict::State::Removed : ChainVerdict::State::Cut)
                       : present > expected ? ChainVerdict::State::Added
                                            : ChainVerdict::State::Changed;
            v.Saves = links.size();
            return v;
        }
        offset += size_t(l.Bytes);
        previous = l.Link;
    }
    v.Saves = links.size();
    if (offset < file.size()) {
        v.Result = ChainVerdict::State::Added;
        v.Line = LineEnds(file.substr(0, offset)) + 1;
    }
    return v;
}

namespace {

bool ReadWhole(const std::string &path, std::string &out) {
    std::ifstream in(fs::u8path(path), std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return !in.bad();
}

} // namespace

int RunVerifyCommand(const std::vector<std::string> &paths, std::ostream &out, std::ostream &err) {
    bool allIntact = !paths.empty();
    for (const std::string &path : paths) {
        std::error_code ec;
        std::vector<std::string> files;
        if (fs::is_directory(fs::u8path(path), ec)) {
            for (const auto &entry : fs::directory_iterator(fs::u8path(path), ec))
                if (entry.is_regular_file(ec) && entry.path().extension() == ".csv")
                    files.push_back(entry.path().u8string());
            std::sort(files.begin(), files.end());
            if (files.empty()) {
                err << path << ": no .csv file in it\n";
                allIntact = false;
            }
        } else {
            files.push_back(path);
        }
        for (const std::string &file : files) {
            std::string bytes;
            if (!ReadWhole(file, bytes)) {
                err << file << ": cannot be read\n";
                allIntact = false;
                continue;
            }
            std::string chain;
            ReadWhole(ChainFileName(file), chain);
            const ChainVerdict v = VerifyChain(bytes, chain);
            out << file << ": " << v.Text() << "\n";
            allIntact = allIntact && v.Result == ChainVerdict::State::Intact;
        }
    }
    return allIntact ? 0 : 1;
}

} // namespace brimora
