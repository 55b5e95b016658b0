#pragma once

#include "core/Sha256.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace brimora {

// A record chain beside a log or fills file: one line per save, each tying the bytes that save
// appended to every save before it, so that a row changed, removed or added afterwards shows. The
// file's own bytes do not change. It shows a change; it cannot stop someone who rewrites both the
// file and its chain.
struct ChainLink {
    int64_t Rows = 0;     // rows (or fills) the save wrote
    int64_t Lines = 0;    // line ends in the bytes it appended (a header line counts)
    int64_t Bytes = 0;    // bytes it appended
    std::string Digest;   // SHA-256 of those bytes
    std::string Previous; // the link before, 64 zeros for the first
    std::string Time;     // when, ISO 8601 with the UTC offset
    std::string Link;     // SHA-256 of all the fields above
};

inline constexpr const char *ChainFirstLine = "BRIMORA RECORD CHAIN 1";
// "<file>.sha256", beside it.
std::string ChainFileName(const std::string &file);
// The link that follows `previous` (empty: the first) for a save of `rows` that appended `bytes`.
ChainLink NextLink(const std::string &previous, int64_t rows, std::string_view bytes, const std::string &isoTime);
// Its line in the chain file: "rows,lines,bytes,digest,previous,time,link\n".
std::string ChainLine(const ChainLink &link);

struct ChainVerdict {
    enum class State { Intact, NoChain, Changed, Removed, Added, Cut, ChainEdited };
    State Result = State::Intact;
    int64_t Line = 0; // the file's first line that no longer matches (from 1)
    size_t Saves = 0; // saves the chain holds
    // "intact (12 saves)", "rows changed from line 40", ...
    std::string Text() const;
};
// What `file`'s bytes are against `chain` (the chain file's text; empty: there is none).
ChainVerdict VerifyChain(std::string_view file, std::string_view chain);

// The same, fed the file's bytes as they are read, in one pass and without holding them; and the
// SHA-256 of the whole file besides.
class ChainChecker {
public:
    explicit ChainChecker(std::string_view chain);
    void Update(std::string_view bytes);
    ChainVerdict Finish();
    // The whole file's digest, once finished.
    const std::string &FileSha256() const { return FileDigest; }

private:
    void CloseLink();
    // The saves' bytes in turn, each against its link.
    void FollowSaves(std::string_view bytes);

    std::vector<ChainLink> Links;
    ChainVerdict Verdict;
    bool Done = false;     // the verdict is known from the chain alone, or finished
    bool Mismatch = false; // a save's bytes differ (or the file ends inside one)
    bool WholeAtMismatch = false;
    size_t Index = 0;            // the save whose bytes come now
    int64_t Within = 0;          // of its bytes, those seen
    int64_t LinesWithin = 0;     // and their line ends
    int64_t LinesBeforeLink = 0; // line ends before it
    int64_t Total = 0;           // line ends in the whole file
    Sha256 Save, Whole;
    std::string FileDigest;
};

// The text of `file`'s chain beside it; empty when there is none.
std::string ReadChainOf(const std::string &file);

// A file a report was made from: its SHA-256 and its record chain's verdict.
struct ReportSource {
    std::string Path;
    std::string Sha256;
    ChainVerdict Chain;
    bool Read = true; // false: it could not be read at all
    // "<path>: SHA-256 <hex>, intact (3 saves)".
    std::string Text() const;
};

// `--verify FILE...|FOLDER`: a line per file on `out` ("<file>: intact (3 saves)", "<file>: rows
// changed from line 40", ...), a folder standing for its .csv files; what cannot be read on `err`.
// Returns the exit code: 0 only when every file is intact, 1 otherwise.
int RunVerifyCommand(const std::vector<std::string> &paths, std::ostream &out, std::ostream &err);

} // namespace brimora
