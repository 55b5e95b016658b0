/*
 * Makes the lines of a record chain and checks a file against them. Each link's digest covers the
 * link before it, so a line altered later no longer fits its own digest or its follower. A check
 * runs in a fixed order: the constructor reads and proves the chain itself, Update takes the
 * file's bytes in order and in pieces of any size, and Finish, called last, turns the position
 * reached into a verdict. CloseLink moves that shared position (Index, Within and the line counts)
 * from save to save, and the first mismatch freezes it.
 */
#include "core/RecordChain.h"

#include "core/Decimal.h"
#include "core/Sha256.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <ostream>
#include <sstream>

namespace brimora {

namespace fs = std::filesystem;

namespace {

const std::string Zeros(64, '0');

// Hashes the six fields as the same comma-separated text that ChainLine writes before the link.
// The two must keep one order and format, or sound chains read as edited.
std::string LinkOf(const ChainLink &l) {
    return Sha256Hex(std::to_string(l.Rows) + "," + std::to_string(l.Lines) + "," + std::to_string(l.Bytes) + "," +
                     l.Digest + "," + l.Previous + "," + l.Time);
}

int64_t LineEnds(std::string_view text) { return int64_t(std::count(text.begin(), text.end(), '\n')); }

// Takes exactly seven cells; a comma inside the time would make eight and be refused. On failure
// `out` may be half filled, so the caller must drop it. Digests are checked here for length alone;
// LinkOf and CloseLink test what they hold.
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
    // Zeros stand in for the missing predecessor so that the first link passes ReadLink's length
    // check; the checker starts from the same zeros.
    l.Previous = previous.empty() ? Zeros : previous;
    l.Time = isoTime;
    // Set last, because it hashes all the fields above.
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
        // Saves counts the links before the bad one here, so 3 of them give "at save 4".
        return "its record chain was edited (at save " + std::to_string(Saves + 1) + ")";
    }
    return std::string();
}

ChainChecker::ChainChecker(std::string_view chain) {
    if (chain.empty()) {
        Verdict.Result = ChainVerdict::State::NoChain;
        // Done stops the comparison of saves, but Update still hashes the file, so its digest is
        // there even without a usable chain.
        Done = true;
        return;
    }
    size_t start = 0;
    bool first = true;
    while (start < chain.size()) {
        size_t end = chain.find('\n', start);
        std::string_view line = chain.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        start = end == std::string_view::npos ? chain.size() : end + 1;
        // Windows line ends are accepted: a link hashes the fields, not the line, so dropping the
        // return changes no digest.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (first) {
            first = false;
            if (line != ChainFirstLine) {
                Verdict.Result = ChainVerdict::State::ChainEdited;
                Done = true;
                return;
            }
            continue;
        }
        if (line.empty())
            continue;
        ChainLink l;
        if (!ReadLink(line, l)) {
            Verdict.Result = ChainVerdict::State::ChainEdited;
            Verdict.Saves = Links.size();
            Done = true;
            return;
        }
        Links.push_back(l);
    }
    // Each link must follow the one before and be its own fields' digest.
    std::string previous = Zeros;
    for (size_t i = 0; i < Links.size(); ++i) {
        if (Links[i].Previous != previous || LinkOf(Links[i]) != Links[i].Link) {
            Verdict.Result = ChainVerdict::State::ChainEdited;
            Verdict.Saves = i;
            Done = true;
            return;
        }
        previous = Links[i].Link;
    }
    Verdict.Saves = Links.size();
}

void ChainChecker::Update(std::string_view bytes) {
    // The whole file's digest beside the saves' own: two hashes of the same bytes, at once when
    // there are enough of them to be worth a thread.
    if (bytes.size() < (64u << 10)) {
        Whole.Update(bytes);
        FollowSaves(bytes);
        return;
    }
    // The task writes Whole alone and FollowSaves never touches it, so the two need no lock. The
    // wait below must come before returning: the bytes belong to the caller, and the next piece
    // must continue the same hash.
    std::future<void> whole = std::async(std::launch::async, [this, bytes] { Whole.Update(bytes); });
    FollowSaves(bytes);
    whole.get();
}

void ChainChecker::FollowSaves(std::string_view bytes) {
    // Counted before the loop consumes `bytes`, and added to Total even after a mismatch, because
    // Finish needs the line ends of the whole file.
    const int64_t ends = LineEnds(bytes);
    while (!Done && !Mismatch && !bytes.empty()) {
        if (Index == Links.size()) {
            // Bytes after the last save.
            Verdict.Result = ChainVerdict::State::Added;
            Verdict.Line = LinesBeforeLink + 1;
            Mismatch = true;
            break;
        }
        const ChainLink &l = Links[Index];
        // Stops at the save's end, so a piece may span several saves. With saves of 100 and 50
        // bytes, a piece of 120 closes the first and leaves Within at 20 in the second.
        const size_t take = std::min<size_t>(bytes.size(), size_t(l.Bytes - Within));
        const std::string_view part = bytes.substr(0, take);
        Save.Update(part);
        LinesWithin += LineEnds(part);
        Within += int64_t(take);
        bytes.remove_prefix(take);
        if (Within == l.Bytes)
            CloseLink();
    }
    Total += ends;
}

void ChainChecker::CloseLink() {
    const ChainLink &l = Links[Index];
    // On a mismatch Index and LinesBeforeLink stay at the failing save, where Finish counts from.
    // The line given is therefore the first of that save, not the altered row itself.
    if (HexDigest(Save.Final()) != l.Digest) {
        Mismatch = true;
        Verdict.Line = LinesBeforeLink + 1;
        WholeAtMismatch = true;
        return;
    }
    LinesBeforeLink += LinesWithin;
    LinesWithin = 0;
    Within = 0;
    Save = Sha256();
    ++Index;
}

ChainVerdict ChainChecker::Finish() {
    // Taken before the early return, so that FileSha256 is filled in for a missing or edited chain
    // too.
    FileDigest = HexDigest(Whole.Final());
    if (Done)
        return Verdict;
    // Links with no byte yet complete here (an empty save never happens, but is sound).
    while (!Mismatch && Index < Links.size() && Within == Links[Index].Bytes)
        CloseLink();
    if (!Mismatch && Index < Links.size()) {
        Mismatch = true; // the file ends inside a save
        Verdict.Line = LinesBeforeLink + 1;
        WholeAtMismatch = false;
    }
    if (Mismatch && Verdict.Result != ChainVerdict::State::Added) {
        // What differs: the lines left in the file from the save that differs against those the
        // chain still holds.
        int64_t expected = 0;
        for (size_t j = Index; j < Links.size(); ++j)
            expected += Links[j].Lines;
        const int64_t present = Total - LinesBeforeLink;
        Verdict.Result = present < expected ? (WholeAtMismatch ? ChainVerdict::State::Removed : ChainVerdict::State::Cut)
                         : present > expected ? ChainVerdict::State::Added
                                              : ChainVerdict::State::Changed;
    }
    Done = true;
    return Verdict;
}

ChainVerdict VerifyChain(std::string_view file, std::string_view chain) {
    ChainChecker checker(chain);
    checker.Update(file);
    return checker.Finish();
}

namespace {

bool ReadWhole(const std::string &path, std::string &out) {
    // Binary, since the digests cover the exact bytes and a translated line end would change them.
    std::ifstream in(fs::u8path(path), std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    // An empty file counts as read: copying nothing sets the fail bit on `text`, not on `in`.
    return !in.bad();
}

} // namespace

std::string ReadChainOf(const std::string &file) {
    std::string chain;
    // The result is not looked at: a chain that cannot be opened leaves the text empty, which the
    // checker takes as no chain.
    ReadWhole(ChainFileName(file), chain);
    return chain;
}

std::string ReportSource::Text() const {
    if (!Read)
        return Path + ": cannot be read";
    return Path + ": SHA-256 " + Sha256 + ", " + Chain.Text();
}

int RunVerifyCommand(const std::vector<std::string> &paths, std::ostream &out, std::ostream &err) {
    // No paths at all gives exit code 1, as nothing was shown to be intact.
    bool allIntact = !paths.empty();
    for (const std::string &path : paths) {
        std::error_code ec;
        std::vector<std::string> files;
        if (fs::is_directory(fs::u8path(path), ec)) {
            // Looks at the folder's own entries, not at subfolders. A chain file ends in
            // ".sha256", so it is not taken for a log.
            for (const auto &entry : fs::directory_iterator(fs::u8path(path), ec))
                if (entry.is_regular_file(ec) && entry.path().extension() == ".csv")
                    files.push_back(entry.path().u8string());
            // The order of a directory listing is unspecified; sorting makes the output
            // repeatable.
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
