/*
 * Checks SHA-256 and the chain of hashes kept beside a log, from single digests up to the verify
 * command. ThreeSaves builds a log and its chain in memory, linking each save to the one before.
 * The tests then damage one of the two texts and compare the verdict, with the log given whole and
 * in pieces, and the last test does the same through files in a scratch folder. The choice of SHA
 * code is a shared switch, so the test that sets it has to put it back.
 */
#include "core/RecordChain.h"
#include "core/Sha256.h"
#include "tests/core/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

using namespace brimora;

// Messages without a digest are only compared with themselves in pieces. Padding adds one byte and
// an 8-byte length: 55 + 1 + 8 = 64 just fills a block, while 56 bytes need a second one.
TEST(Sha256, TheStandardsVectorsInAnyPieces) {
    const struct {
        std::string Message;
        const char *Digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {std::string(55, 'x'), nullptr}, // the padding's edges: 55, 56 and 64 bytes
        {std::string(56, 'x'), nullptr},
        {std::string(64, 'x'), nullptr},
    };
    // The processor's SHA instructions where it has them, and the portable code, alike.
    for (const bool portable : {false, true}) {
        // Portable() returns a reference, so this assignment selects the code for the hashes that
        // follow.
        Sha256::Portable() = portable;
        SCOPED_TRACE(Sha256::UsesInstructions() ? "the processor's instructions" : "the portable code");
        for (const auto &c : cases) {
            const std::string whole = Sha256Hex(c.Message);
            if (c.Digest) {
                EXPECT_EQ(whole, c.Digest) << c.Message.size() << " bytes";
            }
            // The same bytes in pieces of every size give the same digest.
            for (const size_t piece : {1u, 7u, 63u, 64u, 65u, 1000u}) {
                Sha256 sha;
                // substr shortens the last piece: 55 bytes in sevens end with a piece of 6. The
                // empty message never enters the loop, which covers Final without an Update.
                for (size_t at = 0; at < c.Message.size(); at += piece)
                    sha.Update(std::string_view(c.Message).substr(at, piece));
                EXPECT_EQ(HexDigest(sha.Final()), whole) << c.Message.size() << " bytes in pieces of " << piece;
            }
        }
    }
    // The loop ends with the portable code selected; left so, later tests in this process would
    // use it too.
    Sha256::Portable() = false;
    EXPECT_NE(Sha256Hex(std::string(55, 'x')), Sha256Hex(std::string(56, 'x')));
}

namespace {

// A log of three saves and its chain, as a logger writes them.
struct Logged {
    std::string File, Chain;
};
Logged ThreeSaves() {
    const std::string saves[] = {
        "TIME,CONTAINER NUMBER,WEIGHT\r\n2026/12/16 10:00:00.000,1,100\r\n2026/12/16 10:00:00.100,1,200\r\n",
        "2026/12/16 10:00:00.200,1,300\r\n2026/12/16 10:00:00.300,1,400\r\n2026/12/16 10:00:00.400,2,0\r\n",
        "2026/12/16 10:00:00.500,2,120\r\n"};
    // Data rows per save, to be kept in step with the texts above: the first save has three lines
    // but counts 2, since the header is not a row.
    const int64_t rows[] = {2, 3, 1};
    Logged out{std::string(), std::string(ChainFirstLine) + "\n"};
    std::string previous;
    for (int i = 0; i < 3; ++i) {
        const ChainLink link = NextLink(previous, rows[i], saves[i], "2026-12-16T10:00:0" + std::to_string(i) + ".000+01:00");
        out.File += saves[i];
        out.Chain += ChainLine(link);
        // The next link is computed from this one, so the saves must be linked in file order; the
        // first starts from an empty string.
        previous = link.Link;
    }
    return out;
}

// Changes the first occurrence only. If the text is not found, replace throws, so a case cannot
// run on an undamaged log by mistake.
std::string Replaced(std::string text, const std::string &what, const std::string &with) {
    return text.replace(text.find(what), what.size(), with);
}

} // namespace

// A file and its chain: intact as written; each change afterwards is found, with its first line.
TEST(RecordChain, AChangedRemovedAddedOrCutRowShows) {
    const Logged log = ThreeSaves();
    const ChainVerdict intact = VerifyChain(log.File, log.Chain);
    EXPECT_EQ(intact.Result, ChainVerdict::State::Intact);
    EXPECT_EQ(intact.Saves, 3u);
    EXPECT_EQ(intact.Text(), "intact (3 saves)");
    const std::string row5 = "2026/12/16 10:00:00.400,2,0\r\n";
    using S = ChainVerdict::State;
    const struct {
        const char *Name;
        std::string File, Chain;
        S Result;
        int64_t Line;
    } cases[] = {
        {"a weight changed", Replaced(log.File, ",1,300", ",1,399"), log.Chain, S::Changed, 4},
        {"a row removed", Replaced(log.File, row5, ""), log.Chain, S::Removed, 4},
        {"a row added in the middle", Replaced(log.File, row5, row5 + row5), log.Chain, S::Added, 7},
        {"a row added at the end", log.File + "2026/12/16 10:00:00.600,2,121\r\n", log.Chain, S::Added, 8},
        {"the end cut", log.File.substr(0, log.File.size() - 5), log.Chain, S::Cut, 7},
        {"the header changed", Replaced(log.File, "WEIGHT", "WEIGHT2"), log.Chain, S::Changed, 1},
        {"no chain", log.File, "", S::NoChain, 0},
        {"the chain's count edited", log.File, Replaced(log.Chain, "\n3,3,", "\n2,3,"), S::ChainEdited, 0},
        {"a save taken out of the chain", log.File,
         log.Chain.substr(0, log.Chain.find('\n', log.Chain.find('\n') + 1) + 1) +
             log.Chain.substr(log.Chain.find('\n', log.Chain.find('\n', log.Chain.find('\n') + 1) + 1) + 1),
         S::ChainEdited, 0},
        {"not a chain", log.File, "rows,bytes\n", S::ChainEdited, 0},
    };
    for (const auto &c : cases) {
        const ChainVerdict v = VerifyChain(c.File, c.Chain);
        EXPECT_EQ(v.Result, c.Result) << c.Name << ": " << v.Text();
        if (c.Line > 0) {
            EXPECT_EQ(v.Line, c.Line) << c.Name << ": " << v.Text();
        }
        // Read in pieces, as a report reads a log: the same verdict, and the file's own digest.
        for (const size_t piece : {size_t(1), size_t(7), size_t(64)}) {
            // The chain is given first, then the log in order, and Finish ends it. Pieces of one
            // byte split rows and even "\r\n" between calls, so the verdict must not depend on
            // where a piece ends.
            ChainChecker checker(c.Chain);
            for (size_t at = 0; at < c.File.size(); at += piece)
                checker.Update(std::string_view(c.File).substr(at, piece));
            const ChainVerdict streamed = checker.Finish();
            EXPECT_EQ(streamed.Result, v.Result) << c.Name << " in pieces of " << piece;
            EXPECT_EQ(streamed.Line, v.Line) << c.Name << " in pieces of " << piece;
            EXPECT_EQ(checker.FileSha256(), Sha256Hex(c.File)) << c.Name;
        }
    }
    // A chain read with Windows line ends is the same chain.
    std::string crlf;
    // Only the chain gets other line ends. The log's own bytes are what is hashed, so they stay as
    // they are.
    for (const char c : log.Chain)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(VerifyChain(log.File, crlf).Result, S::Intact);
    EXPECT_EQ(ChainFileName("/logs/2026-12-16-10-00-00-gr.csv"), "/logs/2026-12-16-10-00-00-gr.csv.sha256");
}

// A text with every path's separators as slashes (Windows joins a folder's files with "\\").
static std::string Slashed(std::string text) {
    // Applied to the expected text as well as to the output, so the comparison holds on either
    // system.
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

// `--verify`: a line per file, a folder for its .csv files; 0 only when every one is intact.
TEST(RecordChain, TheVerifyCommandSaysEachFile) {
    const ScratchDirectory dir;
    const Logged log = ThreeSaves();
    WriteFile(dir.File("a-gr.csv"), log.File);
    WriteFile(dir.File("a-gr.csv.sha256"), log.Chain);
    WriteFile(dir.File("b-gr-fills.csv"), log.File);
    WriteFile(dir.File("b-gr-fills.csv.sha256"), log.Chain);
    {
        std::ostringstream out, err;
        // The folder also holds the two .sha256 files, yet only the .csv files get a line, in
        // order of name.
        EXPECT_EQ(RunVerifyCommand({dir.Dir()}, out, err), 0) << out.str() << err.str();
        EXPECT_EQ(Slashed(out.str()), Slashed(dir.File("a-gr.csv") + ": intact (3 saves)\n" + dir.File("b-gr-fills.csv") +
                                              ": intact (3 saves)\n"));
    }
    // The chain beside this file stays the old one, so the change shows; c-gr.csv gets no chain at
    // all, and that too counts as not intact.
    WriteFile(dir.File("b-gr-fills.csv"), Replaced(log.File, ",1,300", ",1,399"));
    WriteFile(dir.File("c-gr.csv"), log.File);
    std::ostringstream out, err;
    // The unreadable file is told on the error stream and does not keep the folder's files from
    // being reported; one result of 1 covers them all.
    EXPECT_EQ(RunVerifyCommand({dir.Dir(), dir.File("missing.csv")}, out, err), 1);
    EXPECT_EQ(Slashed(out.str()), Slashed(dir.File("a-gr.csv") + ": intact (3 saves)\n" + dir.File("b-gr-fills.csv") +
                                          ": rows changed from line 4\n" + dir.File("c-gr.csv") +
                                          ": no record chain beside it\n"));
    EXPECT_EQ(Slashed(err.str()), Slashed(dir.File("missing.csv") + ": cannot be read\n"));
}
