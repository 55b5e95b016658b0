#include "core/FillTracker.h"
#include "core/BatchReport.h"
#include "core/CsvLog.h"
#include "core/FillsCommand.h"
#include "core/FillsFile.h"
#include "core/LogClock.h"
#include "core/LogReader.h"
#include "core/ProgramOptions.h"
#include "core/RecordChain.h"
#include "core/ReferenceTest.h"
#include "core/Sha256.h"
#include "tests/core/TestFiles.h"
#include "tests/support/BatchLog.h"
#include "tests/support/LogText.h"

#include <sstream>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace brimora;

namespace {

// A frame as the fill rules see it: time, fill status, tared weight, and the automatic flags.
FillSample At(double seconds, int32_t status, int64_t tared, bool automatic = false, bool aborted = false) {
    FillSample s;
    s.Seconds = seconds;
    s.Time = std::to_string(int(seconds * 10));
    s.Container = 7;
    s.Tared = tared;
    s.Target = 500;
    s.FillStatus = status;
    s.AutoFill = automatic;
    s.Aborted = aborted;
    s.Duration = int64_t(seconds * 10);
    return s;
}

std::string Describe(const std::vector<FillRecord> &records) {
    std::string out;
    for (const FillRecord &r : records)
        out += std::string(r.Automatic ? "A" : "M") + (r.Aborted ? "x" : "") + (r.Interrupted ? "i" : "") + " @" +
               r.EndTime + " stop " + std::to_string(r.NetAtStop) + " final " + std::to_string(r.FinalNet) + "; ";
    return out;
}

} // namespace

// The prepackage checks of a batch's targets, as every report makes them.
std::vector<PrepackageCheck> Checks(const std::vector<FillRecord> &fills) {
    std::vector<PrepackageCheck> checks;
    for (const TargetReport &t : ReportByTarget(fills))
        if (t.Check)
            checks.push_back(*t.Check);
    return checks;
}

TEST(Fills, RecordsFromFrameSequences) {
    struct Case {
        const char *Name;
        std::vector<FillSample> Frames;
        std::string Records;
    };
    const std::vector<Case> cases = {
        {"automatic fill, overshoot settles, container taken off",
         {At(0, 0, 0), At(1, 2, 100, true), At(2, 2, 400, true), At(3, 4, 498), At(3.5, 4, 503), At(4, 4, 504),
          At(5, 0, 504), At(6, 0, 0)},
         "A @30 stop 498 final 504; "},
        {"manual fill by hand, no timeout yet, the log ends",
         {At(0, 1, 0), At(1, 2, 300), At(2, 3, 310), At(2.5, 3, 312)},
         "M @20 stop 310 final 312; "},
        {"settled weight after 3 s is the last within them",
         {At(0, 2, 0, true), At(1, 4, 490), At(2, 4, 495), At(4, 4, 499), At(4.5, 4, 520)},
         "A @10 stop 490 final 499; "},
        {"container taken off early: the weight before it counts",
         {At(0, 2, 0, true), At(1, 4, 490), At(1.2, 4, 496), At(1.4, 4, 30), At(1.6, 4, 0)},
         "A @10 stop 490 final 496; "},
        {"the next fill at once closes the previous one",
         {At(0, 2, 0, true), At(1, 4, 500), At(1.5, 4, 505), At(1.6, 1, 0), At(2, 2, 200, true), At(3, 4, 499)},
         "A @10 stop 500 final 505; A @30 stop 499 final 499; "},
        {"an aborted automatic fill drops back to stopped",
         {At(0, 2, 0, true), At(1, 2, 200, true), At(1.1, 0, 200, false, true), At(2, 0, 0)},
         "Ax @11 stop 200 final 200; "},
        {"stopped without having run is no fill", {At(0, 0, 0), At(1, 3, 0), At(2, 4, 100)}, ""},
        {"a manual fill where AutoFill showed once is automatic",
         {At(0, 1, 0), At(0.5, 2, 10, true), At(1, 2, 100), At(2, 3, 120)},
         "A @20 stop 120 final 120; "},
        {"back to stopped without the abort flag: interrupted, not lost",
         {At(0, 1, 0), At(1, 2, 300), At(2, 0, 310), At(2.5, 0, 311), At(3, 1, 0), At(4, 3, 200)},
         "Mi @20 stop 310 final 311; M @40 stop 200 final 200; "},
        {"an unknown status neither starts, ends nor breaks a fill; its weight settles",
         {At(0, 9, 0), At(1, 2, 300), At(2, 9, 400), At(3, 3, 490), At(3.5, 9, 497), At(4, 0, 0)},
         "M @30 stop 490 final 497; "},
        {"an unknown status alone is no fill", {At(0, 0, 0), At(1, -1, 100), At(2, 3, 100)}, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Describe(TrackFills(c.Frames)), c.Records) << c.Name;
}

TEST(Fills, StatisticsAgainstHandFigures) {
    std::vector<FillRecord> fills;
    for (const int64_t net : {498, 502, 505, 495, 500}) {
        FillRecord r;
        r.Target = 500;
        r.FinalNet = net;
        fills.push_back(r);
    }
    FillRecord aborted;
    aborted.Target = 500;
    aborted.FinalNet = 100;
    aborted.Aborted = true;
    fills.push_back(aborted);
    const FillStatistics st = ComputeStatistics(fills);
    EXPECT_EQ(st.Count, 5u);
    EXPECT_DOUBLE_EQ(st.Mean, 500.0);
    EXPECT_NEAR(st.StdDev, 3.807886553, 1e-9); // sqrt((4+4+25+25+0)/4)
    EXPECT_EQ(st.Min, 495);
    EXPECT_EQ(st.Max, 505);
    EXPECT_DOUBLE_EQ(st.MeanDeviation, 0.0);
    EXPECT_DOUBLE_EQ(st.ShareWithinTolerance, 1.0); // 1 % of 500 = 5: 495 and 505 are just in
    EXPECT_DOUBLE_EQ(ComputeStatistics(fills, 2.0).ShareWithinTolerance, 0.6); // 498, 500, 502
    EXPECT_DOUBLE_EQ(ComputeStatistics(fills, 4.9).ShareWithinTolerance, 0.6);
    EXPECT_DOUBLE_EQ(ComputeStatistics(fills, 5.0).ShareWithinTolerance, 1.0);
    EXPECT_EQ(ComputeStatistics({}).Count, 0u);
}

TEST(Fills, TolerableNegativeErrorIsRoundedUpToATenthOfAGram) {
    // Nominal and TNE in tenths of a gram: every band edge, a few in between, and values whose
    // percentage is not a whole tenth (5 g: 0.45 -> 0.5; 111 g: 4.995 -> 5.0; 150 g: 6.75 -> 6.8).
    const std::pair<int64_t, int64_t> cases[] = {
        {50, 5},     {110, 10},   {500, 45},    {501, 45},    {1000, 45},   {1001, 46},
        {1110, 50},  {1500, 68},  {2000, 90},   {2500, 90},   {3000, 90},   {3001, 91},
        {5000, 150}, {7500, 150}, {10000, 150}, {10001, 151}, {12340, 186}, {100000, 1500},
    };
    for (const auto &[nominal, tne] : cases) {
        ASSERT_EQ(TneTenths(nominal), std::optional<int64_t>(tne)) << nominal;
        EXPECT_NEAR(*TolerableNegativeError(double(nominal) / 10), double(tne) / 10, 1e-9) << nominal;
    }
    EXPECT_FALSE(TneTenths(49).has_value());
    EXPECT_FALSE(TneTenths(100001).has_value());
    EXPECT_FALSE(TolerableNegativeError(4.9).has_value());
    EXPECT_FALSE(TolerableNegativeError(10000.1).has_value());
}

TEST(Fills, AFillShortByExactlyTheRoundedTneIsNoDefective) {
    auto fill = [](int32_t target, int64_t net, const char *units) {
        FillRecord r;
        r.Target = target;
        r.FinalNet = net;
        r.Units = units;
        return r;
    };
    // The same nominals as whole grams and as decigrams, at the edge of nominal - TNE.
    const std::pair<int32_t, int64_t> grams[] = {{5, 5},     {11, 10},    {50, 45},    {100, 45},
                                                 {111, 50},  {150, 68},   {200, 90},   {300, 90},
                                                 {500, 150}, {1000, 150}, {1234, 186}, {10000, 1500}};
    for (const auto &[target, tne] : grams) {
        const int64_t nominal = int64_t(target) * 10;
        // In dg every tenth is a weight: the edge itself passes, a tenth below is T1.
        std::vector<FillRecord> dg(40, fill(target * 10, nominal + tne, "dg"));
        dg[0].FinalNet = nominal - tne;
        std::vector<PrepackageCheck> c = Checks(dg);
        ASSERT_EQ(c.size(), 1u) << target;
        EXPECT_DOUBLE_EQ(c[0].TneGrams, double(tne) / 10) << target;
        EXPECT_EQ(c[0].T1, 0u) << target << " dg";
        EXPECT_TRUE(c[0].Passed()) << target << " dg";
        dg[0].FinalNet = nominal - tne - 1;
        dg[1].FinalNet = nominal - tne - 1;
        EXPECT_EQ(Checks(dg)[0].T1, 2u) << target << " dg";
        // In gr the lightest whole gram not below the edge passes; a gram less is T1.
        const int64_t edge = (nominal - tne + 9) / 10;
        std::vector<FillRecord> gr(40, fill(target, target + (tne + 9) / 10, "gr"));
        gr[0].FinalNet = edge;
        c = Checks(gr);
        EXPECT_EQ(c[0].T1, 0u) << target << " gr";
        EXPECT_TRUE(c[0].Passed()) << target << " gr";
        gr[0].FinalNet = edge - 1;
        EXPECT_EQ(Checks(gr)[0].T1, 1u) << target << " gr";
    }
}

TEST(Fills, PrepackageCheckPerTargetAndUnit) {
    auto fill = [](int32_t target, int64_t net, const char *units = "gr") {
        FillRecord r;
        r.Target = target;
        r.FinalNet = net;
        r.Units = units;
        return r;
    };
    // 500 g, TNE 15 g: 40 fills, one below 485 (T1, 2.5 %), none below 470.
    std::vector<FillRecord> fills(39, fill(500, 502));
    fills.push_back(fill(500, 484));
    const std::vector<PrepackageCheck> ok = Checks(fills);
    ASSERT_EQ(ok.size(), 1u);
    EXPECT_EQ(ok[0].T1, 1u);
    EXPECT_TRUE(ok[0].Passed());
    fills.push_back(fill(500, 484)); // 2 of 41: over 2.5 %
    EXPECT_FALSE(Checks(fills)[0].T1Ok);
    fills.push_back(fill(500, 469)); // below nominal - 2 TNE
    EXPECT_FALSE(Checks(fills)[0].T2Ok);

    // Decigrams: 2500 dg = 250 g, TNE 9 g = 90 dg; the mean below nominal fails.
    const std::vector<PrepackageCheck> dg = Checks({fill(2500, 2495, "dg"), fill(2500, 2498, "dg")});
    ASSERT_EQ(dg.size(), 1u);
    EXPECT_DOUBLE_EQ(dg[0].NominalGrams, 250);
    EXPECT_DOUBLE_EQ(dg[0].TneGrams, 9);
    EXPECT_FALSE(dg[0].MeanOk);
    EXPECT_TRUE(dg[0].T1Ok);

    // Two targets are checked apart, so are two units; a target under 5 g, an unknown unit and
    // fills left out of the statistics are not checked.
    EXPECT_EQ(Checks({fill(500, 500), fill(1000, 1000), fill(3, 3)}).size(), 2u);
    EXPECT_EQ(Checks({fill(500, 500), fill(500, 500, "dg")}).size(), 2u);
    EXPECT_TRUE(Checks({fill(500, 500, "kg"), fill(500, 500, "")}).empty());
    FillRecord interrupted = fill(500, 100);
    interrupted.Interrupted = true;
    EXPECT_TRUE(Checks({interrupted}).empty());
}

TEST(Fills, ReadingALogBack) {
    const std::string log =
        "TIME,CONTAINER NUMBER,WEIGHT,WEIGHT TARED,TARE,WEIGHT LIMIT,ACTION,FILL STATUS,DURATION,HOLD\r\n"
        "2026/12/16 10:00:00.000,3,180,0,180,500,Idle,Stopped,0,false\r\n"
        "2026/12/16 10:00:01.000,3,480,300,180,500,Auto fill,Filling,10,false\r\n"
        "2026/12/16 10:00:02.000,3,677,497,180,500,Idle,Stopped [auto],20,false\r\n"
        "this line is broken\r\n"
        "2026/12/16 10:00:02.500,3,683,503,180,500,Idle,Stopped [auto],20,true\r\n"
        "2026/12/16 10:00:03.000,3,180,0,180,500,Idle,Stopped,0,false\r\n";
    const LogSamples read = ReadLogLines(log);
    ASSERT_EQ(read.Errors.size(), 1u);
    EXPECT_EQ(read.Errors[0].Line, 5u);
    ASSERT_EQ(read.Samples.size(), 5u);
    const std::vector<FillRecord> fills = TrackFills(read.Samples);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].EndTime, "2026/12/16 10:00:02.000");
    EXPECT_TRUE(fills[0].Automatic);
    EXPECT_EQ(fills[0].NetAtStop, 497);
    EXPECT_EQ(fills[0].FinalNet, 503);
    EXPECT_EQ(FillsRowLine(fills[0]), "2026/12/16 10:00:02.000,3,Automatic,500,20,497,503,3,false,false,,\r\n");

    EXPECT_EQ(ReadLogLines("a,b\r\n1,2\r\n").Errors.at(0).Line, 1u);

    // The file as --fills and "Open logs..." read it: the same fill, the broken line said by its
    // number, and a file of nothing but a wrong header said too.
    ScratchDirectory dir;
    const std::string path = dir.File("2026-12-16-10-00-00-gr.csv"), wrong = dir.File("2026-12-16-11-00-00-gr.csv");
    WriteFile(path, log);
    WriteFile(wrong, "a,b\r\n1,2\r\n");
    const ReadBack file = ReadLogFiles({path, wrong});
    EXPECT_TRUE(file.Read);
    EXPECT_EQ(FillsText(file.Fills), FillsText(fills));
    EXPECT_EQ(file.Said, path + ":5: a row of 1 cells, not 10\n" + wrong +
                             ":1: no header line: read with the log's column order\n" + wrong +
                             ":1: a row of 2 cells, not 10\n" + wrong + ":2: a row of 2 cells, not 10\n");
}

TEST(Fills, ReadingRowsTheLoggerWrites) {
    // No header: read in the log's column order, said once. "N/A" is a status the log could not
    // name: a good row that neither starts nor ends a fill. A tared weight beyond 32 bits is a
    // weight the log can write (Weight - Tare of two 32-bit fields).
    const std::string log = "2026/12/16 10:00:00.000,3,180,0,180,500,Idle,Stopped,0,false\r\n"
                            "2026/12/16 10:00:01.000,3,480,300,180,500,Manual fill,Filling,10,false\r\n"
                            "2026/12/16 10:00:01.500,3,580,400,180,500,Manual fill,N/A,15,false\r\n"
                            "2026/12/16 10:00:02.000,3,677,497,180,500,Idle,Stopped [manual],20,false\r\n"
                            "2026/12/16 10:00:02.500,3,683,503,180,500,Idle,N/A,20,false\r\n"
                            "2026/12/16 10:00:06.000,4,0,4294967294,-2147483647,500,Idle,Stopped,0,false\r\n"
                            "2026/12/16 10:00:07.000,4,0,-4294967294,2147483647,500,Idle,Stopped,0,false\r\n";
    const LogSamples read = ReadLogLines(log);
    ASSERT_EQ(read.Errors.size(), 1u);
    EXPECT_EQ(read.Errors[0].Line, 1u);
    EXPECT_EQ(read.Errors[0].Reason, "no header line: read with the log's column order");
    ASSERT_EQ(read.Samples.size(), 7u);
    EXPECT_EQ(read.Samples[2].FillStatus, -1);
    EXPECT_EQ(read.Samples[5].Tared, 4294967294);
    EXPECT_EQ(read.Samples[6].Tared, -4294967294);
    const std::vector<FillRecord> fills = TrackFills(read.Samples, "gr");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].EndTime, "2026/12/16 10:00:02.000");
    EXPECT_EQ(fills[0].FinalNet, 503);
    EXPECT_EQ(fills[0].Units, "gr");

    // Still broken: a weight beyond 64 bits, a status that is no status.
    const LogSamples bad = ReadLogLines(
        CsvHeaderLine() + "2026/12/16 10:00:00.000,3,0,99999999999999999999,0,500,Idle,Stopped,0,false\r\n"
                          "2026/12/16 10:00:00.000,3,0,0,0,500,Idle,Paused,0,false\r\n");
    EXPECT_EQ(bad.Errors.size(), 2u);
    EXPECT_TRUE(bad.Samples.empty());
}

// The packer's report of `--fills`, without the inspector's view that follows it.
// The packer's report: without the inspector's view after it and the sources' lines before it
// (their own test below).
std::string PackersReport(const std::string &err) {
    std::string report;
    std::istringstream lines(err.substr(0, err.find("Reference test (")));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("source ", 0) != 0)
            report += line + "\n";
    return report;
}

TEST(Fills, ReportOfAnOldLogFromTheCommandLine) {
    const std::string file = std::string(BRIMORA_TEST_DATA) + "/2026-12-16-10-00-00-gr.csv";
    std::ostringstream out, err;
    EXPECT_EQ(RunFillsCommand({file}, out, err), 0);
    // The fills as CSV on standard output, for tools; the reasons and the summary beside it.
    EXPECT_EQ(out.str(), "END TIME,CONTAINER NUMBER,KIND,TARGET,DURATION,NET AT STOP,FINAL NET,DEVIATION,ABORTED,"
                         "INTERRUPTED,BATCH,ARTICLE\r\n"
                         "2026/12/16 10:00:02.000,1,Automatic,500,20,497,503,3,false,false,,\r\n"
                         "2026/12/16 10:00:07.200,2,Automatic,500,22,495,499,-1,false,false,,\r\n"
                         "2026/12/16 10:00:13.000,3,Automatic,500,5,200,200,-300,true,false,,\r\n");
    EXPECT_EQ(PackersReport(err.str()), file + ":9: a row of 3 cells, not 10\n"
                                "Fills: 2 (1 aborted, 0 interrupted, not counted)\n"
                                "Target 500 gr (500.0 g): 2 fills (1 aborted, 0 interrupted), mean 501.00 gr, SD 2.83, "
                                "min 499, max 503; TNE 15.0 g, mean 501.00 g, 0 of 2 below nominal - TNE, 0 below "
                                "nominal - 2 TNE, Cpk 1.89: passes (fewer than 40 fills: none may be below nominal - "
                                "TNE)\n"
                                "An indication from the machine's own scale, not a legal verification.\n");

    std::ostringstream none, noneErr;
    EXPECT_EQ(RunFillsCommand({std::string(BRIMORA_TEST_DATA) + "/missing.csv"}, none, noneErr), 1);
    EXPECT_NE(noneErr.str().find("missing.csv: cannot be read"), std::string::npos);
}

namespace {

// A log of whole fills: each net a manual fill of `target` that stops and settles at that net.
std::string LogOfFills(int32_t target, const std::vector<int64_t> &nets) {
    std::string log = CsvHeaderLine();
    int second = 0;
    auto row = [&](int64_t tared, const char *status) {
        char time[32];
        std::snprintf(time, sizeof time, "2026/12/16 %02d:%02d:%02d.000", second / 3600, second / 60 % 60, second % 60);
        ++second;
        log += std::string(time) + ",1,0," + std::to_string(tared) + ",0," + std::to_string(target) + ",Manual fill," +
               status + ",0,false\r\n";
    };
    for (const int64_t net : nets) {
        row(0, "Started");
        row(net / 2, "Filling");
        row(net, "Stopped [manual]");
        row(0, "Stopped");
    }
    return log;
}

} // namespace

TEST(Fills, CommandKeepsEachFilesUnitAndRoundsTheTne) {
    const ScratchDirectory dir;
    // 111 g, TNE 5.0 g: two fills short by exactly the TNE are no defectives.
    std::vector<int64_t> nets(38, 112);
    nets.push_back(106);
    nets.push_back(106);
    WriteFile(dir.File("a-gr.csv"), LogOfFills(111, nets));
    WriteFile(dir.File("b-dg.csv"), LogOfFills(2500, {2500, 2510}));
    WriteFile(dir.File("c.csv"), LogOfFills(500, {500}));
    std::ostringstream out, err;
    EXPECT_EQ(RunFillsCommand({dir.File("a-gr.csv"), dir.File("b-dg.csv"), dir.File("c.csv")}, out, err), 0);
    EXPECT_EQ(PackersReport(err.str()),
              dir.File("c.csv") +
                  ": the name does not end in -gr.csv or -dg.csv, so the unit is not "
                  "known; its fills are listed but not checked\n"
                  "Fills: 43 (0 aborted, 0 interrupted, not counted)\n"
                  "Target 111 gr (111.0 g): 40 fills (0 aborted, 0 interrupted), mean 111.70 gr, SD 1.32, min "
                  "106, max 112; TNE 5.0 g, mean 111.70 g, 0 of 40 below nominal - TNE, 0 below nominal - 2 TNE, "
                  "Cpk 1.43: passes\n"
                  "Target 2500 dg (250.0 g): 2 fills (0 aborted, 0 interrupted), mean 2505.00 dg, SD 7.07, min "
                  "2500, max 2510; TNE 9.0 g, mean 250.50 g, 0 of 2 below nominal - TNE, 0 below nominal - 2 "
                  "TNE, Cpk 4.48: passes (fewer than 40 fills: none may be below nominal - TNE)\n"
                  "Target 500 (unit unknown): 1 fill (0 aborted, 0 interrupted), mean 500.00 (unit unknown), "
                  "SD -, min 500, max 500: not checked (unit not known)\n"
                  "Fills of a log whose name does not give the unit are not checked.\n"
                  "An indication from the machine's own scale, not a legal verification.\n");
    const std::string table = out.str();
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 44) << "the header and 43 fills";
}

// A batch that changes target: a line each, never pooled, each with the criteria that fail.
TEST(Fills, ReportPerTargetNamesWhatFails) {
    auto fill = [](int32_t target, int64_t net, bool aborted = false) {
        FillRecord f;
        f.Units = "gr";
        f.Target = target;
        f.FinalNet = net;
        f.Aborted = aborted;
        return f;
    };
    std::vector<FillRecord> fills;
    for (int i = 0; i < 20; ++i)
        fills.push_back(fill(1000, 1000 + i % 3)); // 1000, 1001, 1002
    fills.push_back(fill(1000, 400, true));
    for (int i = 0; i < 10; ++i)
        fills.push_back(fill(500, 499)); // mean below nominal
    fills.push_back(fill(500, 484));     // TNE 15: below nominal - TNE, one of 11
    fills.push_back(fill(500, 469));     // below nominal - 2 TNE
    const std::vector<TargetReport> report = ReportByTarget(fills);
    ASSERT_EQ(report.size(), 2u);
    EXPECT_EQ(report[0].Target, 1000);
    EXPECT_EQ(report[0].Count, 20u);
    EXPECT_EQ(report[0].Aborted, 1u);
    EXPECT_NEAR(report[0].Mean, 1000.95, 1e-9);
    EXPECT_EQ(report[0].Min, 1000);
    EXPECT_EQ(report[0].Max, 1002);
    ASSERT_TRUE(report[0].Cpk);
    // (1000.95 - (1000 - 15)) / (3 SD)
    EXPECT_NEAR(*report[0].Cpk, 15.95 / (3 * report[0].StdDev), 1e-9);
    EXPECT_EQ(report[0].Verdict(), "passes");
    EXPECT_TRUE(report[0].FewFills());

    EXPECT_EQ(report[1].Target, 500);
    EXPECT_EQ(report[1].Count, 12u);
    EXPECT_EQ(report[1].Verdict(), "fails: mean below nominal; 2 below nominal - TNE (none allowed with fewer than "
                                   "40); 1 below nominal - 2 TNE");

    // With 40 fills or more the 2.5 % rule allows one in 40.
    std::vector<FillRecord> many(39, fill(500, 501));
    many.push_back(fill(500, 484));
    const TargetReport one = ReportByTarget(many).at(0);
    EXPECT_FALSE(one.FewFills());
    EXPECT_EQ(one.Verdict(), "passes");
    many.push_back(fill(500, 484));
    EXPECT_EQ(ReportByTarget(many).at(0).Verdict(), "fails: more than 2.5 % below nominal - TNE (2)");

    // No verdict without a unit, outside the table's range, or with nothing counted.
    const std::vector<std::pair<FillRecord, std::string>> cases = {
        {[&] {
             FillRecord f = fill(500, 500);
             f.Units.clear();
             return f;
         }(),
         "not checked (unit not known)"},
        {fill(20000, 20000), "not checked (target outside 5 g to 10 kg)"},
        {fill(500, 100, true), "no counted fills"},
    };
    for (const auto &[f, verdict] : cases)
        EXPECT_EQ(ReportByTarget({f}).at(0).Verdict(), verdict) << f.Target;
    EXPECT_FALSE(ReportByTarget({fill(500, 500), fill(500, 500)}).at(0).Cpk) << "no spread, no Cpk";
}

TEST(Fills, TextCellsAreQuotedOnlyWhenTheyMustBe) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""}, {"L-17", "L-17"}, {"a,b", "\"a,b\""}, {"say \"x\"", "\"say \"\"x\"\"\""}, {"a\nb", "\"a\nb\""},
    };
    for (const auto &[text, cell] : cases)
        EXPECT_EQ(CsvText(text), cell) << text;
}

// The figures say what they must show: a mean below nominal never reads as the nominal, the SD of
// one fill is undefined, one fill is one fill.
TEST(Fills, FiguresShowAShortfall) {
    auto fills = [](const std::string &units, int32_t target, std::vector<int64_t> nets) {
        std::vector<FillRecord> out;
        for (const int64_t net : nets) {
            FillRecord f;
            f.Units = units;
            f.Target = target;
            f.FinalNet = net;
            out.push_back(f);
        }
        return out;
    };
    const struct {
        std::vector<FillRecord> Fills;
        const char *Mean, *MeanGrams, *Sd, *InLine;
    } cases[] = {
        // 500 dg, mean 499.9875 dg = 49.99875 g: "50.00" would hide the failing mean.
        {[&] {
             auto f = fills("dg", 500, std::vector<int64_t>(79, 500));
             f.push_back(f[0]);
             f.back().FinalNet = 499;
             return f;
         }(),
         "499.99", "49.999", "0.11", "80 fills"},
        // 500 gr, mean 499.996 gr: both figures get a third decimal.
        {[&] {
             auto f = fills("gr", 500, std::vector<int64_t>(249, 500));
             f.push_back(f[0]);
             f.back().FinalNet = 499;
             return f;
         }(),
         "499.996", "499.996", "0.06", "250 fills"},
        // A mean at or above nominal keeps two decimals.
        {fills("gr", 500, {500, 501}), "500.50", "500.50", "0.71", "2 fills"},
        {fills("gr", 500, {500}), "500.00", "500.00", "-", "1 fill ("},
        // Below nominal by far: two decimals already read below.
        {fills("gr", 500, {480}), "480.00", "480.00", "-", "1 fill ("},
    };
    for (const auto &c : cases) {
        const TargetReport t = ReportByTarget(c.Fills).at(0);
        EXPECT_EQ(t.MeanText(), c.Mean) << c.InLine;
        EXPECT_EQ(t.MeanGramsText(), c.MeanGrams) << c.InLine;
        EXPECT_EQ(t.StdDevText(), c.Sd) << c.InLine;
        const std::string line = t.Line();
        EXPECT_NE(line.find(c.InLine), std::string::npos) << line;
        EXPECT_NE(line.find(std::string("mean ") + c.Mean + " "), std::string::npos) << line;
        EXPECT_NE(line.find(std::string("SD ") + c.Sd + ","), std::string::npos) << line;
        EXPECT_EQ(line.find("1 fills"), std::string::npos) << line;
    }
}

// A row stamped with a time no clock shows is a broken row: said with its line, not used.
TEST(Fills, ImpossibleTimesAreBrokenRows) {
    const struct {
        const char *Time;
        bool Good;
    } cases[] = {
        {"2026/12/16 10:00:00.000", true},  {"2024/02/29 23:59:59.999", true},   {"2000/02/29 00:00:00.000", true},
        {"2026/12/16 99:99:99.999", false}, {"2026/02/31 10:00:00.000", false},  {"2026/02/29 10:00:00.000", false},
        {"1900/02/29 10:00:00.000", false}, {"2026/04/31 10:00:00.000", false},  {"2026/12/16 24:00:00.000", false},
        {"2026/12/16 10:60:00.000", false}, {"2026/12/16 10:00:60.000", false},  {"2026/13/01 10:00:00.000", false},
        {"2026/12/00 10:00:00.000", false}, {"2026/12/16 10:00:00.1000", false},
        // Years a log never writes.
        {"99999/12/16 10:00:00.000", false}, {"-2026/12/16 10:00:00.000", false}, {"0000/12/16 10:00:00.000", false},
        {"26/12/16 10:00:00.000", false},    {"2026. 12. 16 10:00:00.000", true},   {"9999/12/31 23:59:59.999", true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(LogClock().Seconds(c.Time).has_value(), c.Good) << c.Time;
        const LogSamples read = ReadLogLines(CsvHeaderLine() + c.Time + ",3,180,0,180,500,Idle,Stopped,0,false\r\n");
        EXPECT_EQ(read.Samples.size(), c.Good ? 1u : 0u) << c.Time;
        if (!c.Good) {
            ASSERT_EQ(read.Errors.size(), 1u) << c.Time;
            EXPECT_EQ(read.Errors[0].Line, 2u);
            EXPECT_EQ(read.Errors[0].Reason,
                      std::string("the time \"") + c.Time + "\" is not a date and time a clock shows");
        }
    }

    // Rows of the same minute are read by their seconds alone: to the last bit the same figures,
    // and the same refusals.
    for (const char *time : {"2026/12/16 10:00:00.001", "2024/02/29 23:59:59.999", "2026/12/31 23:59:07.123"}) {
        LogClock clock;
        clock.Seconds("1999/01/01 00:00:00.000");
        const std::optional<double> alone = LogClock().Seconds(time);
        std::string sameMinute = time;
        sameMinute.replace(17, 6, "00.000");
        clock.Seconds(sameMinute);
        EXPECT_EQ(clock.Seconds(time), alone) << time;
        std::string late = time;
        late.replace(17, 2, "60");
        EXPECT_FALSE(clock.Seconds(late)) << late;
    }

    // From the command line: the file and the line, and the impossible row feeds no settling.
    const ScratchDirectory dir;
    const std::string file = dir.File("2026-12-16-10-00-00-gr.csv");
    WriteFile(file, CsvHeaderLine() + "2026/12/16 10:00:00.000,3,180,0,180,500,Idle,Stopped,0,false\r\n"
                                      "2026/12/16 10:00:01.000,3,480,300,180,500,Auto fill,Filling,10,false\r\n"
                                      "2026/12/16 10:00:02.000,3,677,497,180,500,Idle,Stopped [auto],20,false\r\n"
                                      "2026/12/16 99:99:99.999,3,990,810,180,500,Idle,Stopped [auto],20,false\r\n"
                                      "2026/12/16 10:00:02.500,3,683,503,180,500,Idle,Stopped [auto],20,false\r\n");
    std::ostringstream out, err;
    EXPECT_EQ(RunFillsCommand({file}, out, err), 0);
    EXPECT_NE(err.str().find(file + ":5: the time \"2026/12/16 99:99:99.999\" is not a date and time a clock shows"),
              std::string::npos)
        << err.str();
    EXPECT_NE(out.str().find(",497,503,"), std::string::npos) << out.str();
}

// Values no machine can send (beyond its 32-bit fields, a tared weight beyond the difference of
// two of them) make a broken line, so that no sum of them can overflow; a line longer than the
// bound is broken too and skipped in little memory, and the good lines around it are used.
TEST(Fills, ValuesBeyondTheMachinesRangeAndOverlongLinesAreBroken) {
    const struct {
        const char *Row;
        bool Good;
    } cases[] = {
        {"2026/12/16 10:00:00.000,3,180,0,180,500,Idle,Stopped,0,false", true},
        {"2026/12/16 10:00:00.000,2147483647,-2147483648,4294967295,2147483647,2147483647,Idle,Stopped,"
         "2147483647,false",
         true},
        {"2026/12/16 10:00:00.000,3,180,-4294967295,180,500,Idle,Stopped,0,false", true},
        {"2026/12/16 10:00:00.000,3,180,4294967296,180,500,Idle,Stopped,0,false", false},
        {"2026/12/16 10:00:00.000,3,180,9223372036854775807,180,500,Idle,Stopped,0,false", false},
        {"2026/12/16 10:00:00.000,3,180,-9223372036854775807,180,500,Idle,Stopped,0,false", false},
        {"2026/12/16 10:00:00.000,2147483648,180,0,180,500,Idle,Stopped,0,false", false},
        {"2026/12/16 10:00:00.000,3,180,0,180,500,Idle,Stopped,-2147483649,false", false},
    };
    for (const auto &c : cases) {
        const LogSamples read = ReadLogLines(CsvHeaderLine() + c.Row + "\r\n");
        EXPECT_EQ(read.Samples.size(), c.Good ? 1u : 0u) << c.Row;
    }

    const ScratchDirectory dir;
    const std::string file = dir.File("2026-12-16-10-00-00-gr.csv");
    WriteFile(file, CsvHeaderLine() + "2026/12/16 10:00:00.000,3,180,0,180,500,Idle,Stopped,0,false\r\n" +
                        std::string(3 * MaxLogLineBytes, 'x') + "\r\n" +
                        "2026/12/16 10:00:01.000,3,480,300,180,500,Auto fill,Filling,10,false\r\n"
                        "2026/12/16 10:00:02.000,3,677,497,180,500,Idle,Stopped [auto],20,false\r\n"
                        "2026/12/16 10:00:02.500,3,683,503,180,500,Idle,Stopped [auto],20,false\r\n" +
                        std::string(2 * MaxLogLineBytes, 'y'));
    std::ostringstream out, err;
    EXPECT_EQ(RunFillsCommand({file}, out, err), 0);
    EXPECT_NE(err.str().find(file + ":3: a line longer than 65536 bytes"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find(file + ":7: a line longer than 65536 bytes"), std::string::npos) << err.str();
    EXPECT_LT(err.str().size(), 4096u) << "the line itself is never repeated";
    EXPECT_NE(out.str().find(",497,503,"), std::string::npos) << out.str();
}

// A log an older version left torn by a kill between the two halves of a save (its last line cut
// in the middle): the whole rows before it are read and the torn line is said, not used.
TEST(Fills, ALogTornInItsLastLineIsStillRead) {
    const ScratchDirectory dir;
    const std::string file = dir.File("2026-12-16-10-00-00-gr.csv");
    WriteFile(file, CsvHeaderLine() + "2026/12/16 10:00:00.000,3,180,0,180,500,Idle,Stopped,0,false\r\n"
                                      "2026/12/16 10:00:01.000,3,480,300,180,500,Auto fill,Filling,10,false\r\n"
                                      "2026/12/16 10:00:02.000,3,677,497,180,500,Idle,Stopped [auto],20,false\r\n"
                                      "2026/12/16 10:00:02.500,3,683,503,180,500,Idle,Stopped [auto],20,false\r\n"
                                      "2026/12/16 10:00:0");
    std::ostringstream out, err;
    EXPECT_EQ(RunFillsCommand({file}, out, err), 0);
    EXPECT_NE(err.str().find(file + ":6: "), std::string::npos) << err.str();
    EXPECT_NE(out.str().find(",497,503,"), std::string::npos) << out.str();
}

// A fills file and a plant view's export read back by the command: the same fills, the same
// report as the log they came from; the export carries each fill's unit and the machine, so its
// name need not give the unit; texts with commas, quotes and line ends survive; broken rows are
// said by their line.
TEST(Fills, FillsFilesAndExportsAreReadBack) {
    const ScratchDirectory dir;
    std::vector<FillRecord> fills = BatchOfTwoTargets();
    fills[3].Batch = "L-17, \"second\"";
    fills[4].Article = "Oil\r\nextra";
    for (FillRecord &f : fills)
        f.Units = "gr";
    WriteFile(dir.File("2026-12-16-10-00-00-gr-fills.csv"), FillsText(fills));
    WriteFile(dir.File("line-1-fills.csv"), FillsExportTable(fills, "line-1"));
    EXPECT_EQ(FillsExportTable({fills[0]}, "line-1"),
              "END TIME,CONTAINER NUMBER,KIND,TARGET,DURATION,NET AT STOP,FINAL NET,DEVIATION,ABORTED,INTERRUPTED,"
              "BATCH,ARTICLE,UNITS,MACHINE\r\n"
              "2026/12/16 10:00:00.000,1,Manual,1000,0,1000,1000,0,false,false,L-17,Sunflower oil 1 l,gr,line-1\r\n");
    std::string report;
    for (const TargetReport &t : ReportByTarget(fills))
        report += t.Line() + "\n";
    for (const std::string name : {"2026-12-16-10-00-00-gr-fills.csv", "line-1-fills.csv"}) {
        std::ostringstream out, err;
        std::vector<FillRecord> kept;
        EXPECT_EQ(RunFillsCommand({dir.File(name)}, out, err, &kept), 0) << name;
        EXPECT_EQ(out.str(), FillsText(fills)) << name;
        EXPECT_EQ(err.str().find("unit is not known"), std::string::npos) << err.str();
        EXPECT_NE(err.str().find(report), std::string::npos) << err.str();
        ASSERT_EQ(kept.size(), fills.size());
        EXPECT_EQ(kept[4].Article, "Oil\r\nextra");
        EXPECT_EQ(kept[3].Batch, "L-17, \"second\"");
    }
    // Broken rows, said by their line; the rest is read.
    const std::string header = FillsHeaderLine();
    const struct {
        const char *Row;
        const char *Says;
    } broken[] = {
        {"2026/12/16 10:00:00.000,1,Manual,1000,0,1000,1000,0,false,false,L-17\r\n", "12 columns or more, this one 11"},
        {"2026/12/16 10:00:00.000,x,Manual,1000,0,1000,1000,0,false,false,L-17,A\r\n", "a number out of place"},
        {"2026/12/16 10:00:00.000,1,Manual,99999999999,0,1000,1000,0,false,false,L-17,A\r\n", "out of range"},
        {"2026/12/16 10:00:00.000,1,Robot,1000,0,1000,1000,0,false,false,L-17,A\r\n", "KIND is Automatic or Manual"},
        {"2026/12/16 10:00:00.000,1,Manual,1000,0,1000,1000,0,yes,false,L-17,A\r\n", "true or false"},
        {"2026/12/16 10:00:00.000,1,Manual,1000,0,1000,1000,0,false,false,\"L-17,A\r\n", "does not end"},
    };
    for (const auto &b : broken) {
        WriteFile(dir.File("x-gr-fills.csv"), header + b.Row + FillsRowLine(fills[0]));
        std::ostringstream out, err;
        std::vector<FillRecord> kept;
        RunFillsCommand({dir.File("x-gr-fills.csv")}, out, err, &kept);
        EXPECT_NE(err.str().find(b.Says), std::string::npos) << b.Row << err.str();
        EXPECT_NE(err.str().find("x-gr-fills.csv:2: "), std::string::npos) << err.str();
        if (std::string(b.Says) != "does not end") {
            EXPECT_EQ(kept.size(), 1u) << b.Row;
        }
    }
}

// `--fills` ends its report with the inspector's view, and with --json gives the whole report as
// one JSON object: a batch of 1,000 at 2.5 % below nominal - TNE, its mean far above the nominal.
TEST(Fills, TheCommandGivesTheInspectorsViewAsTextAndAsJson) {
    const ScratchDirectory dir;
    std::vector<int64_t> nets(1000, 540);
    for (size_t i = 0; i < 25; ++i)
        nets[i * 40] = 484;
    WriteFile(dir.File("lot-gr.csv"), LogOfFills(500, nets));
    ArticleRules rules;
    rules.PullBelowTne = true;
    std::ostringstream out, err;
    ASSERT_EQ(RunFillsCommand({dir.File("lot-gr.csv")}, out, err, nullptr, &rules, true), 0);
    EXPECT_NE(err.str().find("Reference test (EU, 76/211/EEC Annex II, non-destructive):\nTarget 500 gr: nominal "
                             "500.0 g, TNE 15.00 g, 1000 fills"),
              std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("chance that an inspection rejects the batch: 1."), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("Fills to pull (no package more than 2 TNE short may bear the e-mark): 25"), std::string::npos);

    const nlohmann::json report = nlohmann::json::parse(out.str());
    EXPECT_EQ(report["fills"], 1000);
    EXPECT_EQ(report["over_10000"], false);
    ASSERT_EQ(report["targets"].size(), 1u);
    const nlohmann::json &t = report["targets"][0];
    EXPECT_EQ(t["target"], 500);
    EXPECT_EQ(t["machine_unit"], "gr");
    EXPECT_EQ(t["unit"], "g");
    EXPECT_DOUBLE_EQ(t["nominal"].get<double>(), 500);
    EXPECT_DOUBLE_EQ(t["tne"].get<double>(), 15);
    EXPECT_EQ(t["t1"], 25);
    EXPECT_EQ(t["t2"], 0);
    EXPECT_EQ(t["packer_ok"], true);
    EXPECT_EQ(t["scale_ok"], true);
    EXPECT_FALSE(t.contains("density"));
    const nlohmann::json &r = t["reference"];
    EXPECT_EQ(r["rulebook"], "EU");
    EXPECT_EQ(r["test"], "non-destructive");
    EXPECT_EQ(r["lot"], 1000);
    EXPECT_EQ(r["samples"], nlohmann::json::parse("[[50,2,5],[100,6,7]]"));
    EXPECT_EQ(r["mean_sample"], 50);
    EXPECT_DOUBLE_EQ(r["mean_factor"].get<double>(), 0.379);
    EXPECT_EQ(r["whole_batch_ok"], true);
    EXPECT_NEAR(r["reject_probability_count"].get<double>(), 0.011, 0.0005);
    // The mean cannot fail here: the simulated inspections agree with the exact count check.
    EXPECT_NEAR(r["reject_probability"].get<double>(), r["reject_probability_count"].get<double>(), 0.005);
    ASSERT_EQ(t["pull"].size(), 25u);
    EXPECT_DOUBLE_EQ(t["pull"][0]["shortfall"].get<double>(), 16);
    EXPECT_EQ(t["pull"][0]["below_2tne"], false);
}

// A report names each log it was made from with its SHA-256 and its record chain's verdict, in
// its text and its JSON: one written with its chain, one changed afterwards, one without a chain.
TEST(Fills, TheReportNamesItsSourcesWithTheirDigestsAndChains) {
    const ScratchDirectory dir;
    const std::string log = LogOfFills(500, std::vector<int64_t>(10, 505));
    const std::string header = log.substr(0, log.find('\n') + 1);
    for (const char *name : {"chained-gr.csv", "changed-gr.csv"}) {
        // Written as a logger writes it: the header with the first rows, then the rest, each a save.
        const size_t half = log.find('\n', log.size() / 2) + 1;
        ASSERT_TRUE(AppendCsvText(dir.File(name), log.substr(header.size(), half - header.size())).Ok);
        ASSERT_TRUE(AppendCsvText(dir.File(name), log.substr(half)).Ok);
    }
    std::string changed = ReadFile(dir.File("changed-gr.csv"));
    changed[changed.size() - 3] = changed[changed.size() - 3] == '1' ? '2' : '1';
    WriteFile(dir.File("changed-gr.csv"), changed);
    WriteFile(dir.File("plain-gr.csv"), log);
    const std::vector<std::string> files = {dir.File("chained-gr.csv"), dir.File("changed-gr.csv"),
                                            dir.File("plain-gr.csv")};
    std::ostringstream out, err;
    ASSERT_EQ(RunFillsCommand(files, out, err, nullptr, nullptr, true), 0);
    const std::string digests[] = {Sha256Hex(ReadFile(files[0])), Sha256Hex(changed), Sha256Hex(log)};
    EXPECT_NE(err.str().find("source " + files[0] + ": SHA-256 " + digests[0] + ", intact (2 saves)\n"),
              std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("source " + files[1] + ": SHA-256 " + digests[1] + ", rows changed from line "),
              std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("source " + files[2] + ": SHA-256 " + digests[2] + ", no record chain beside it\n"),
              std::string::npos)
        << err.str();
    const nlohmann::json sources = nlohmann::json::parse(out.str())["sources"];
    ASSERT_EQ(sources.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sources[i]["file"], files[i]);
        EXPECT_EQ(sources[i]["sha256"], digests[i]);
        EXPECT_EQ(sources[i]["intact"], i == 0) << i;
    }
    EXPECT_EQ(sources[0]["chain"], "intact (2 saves)");
    EXPECT_EQ(sources[2]["chain"], "no record chain beside it");
}

TEST(Fills, TheArticlesRulesFromTheCommandLine) {
    const struct {
        std::vector<std::string> Arguments;
        std::string Wrong;
    } cases[] = {
        {{"a.csv", "--rulebook", "uk", "--test=destructive", "--density", "1.25", "--scale-interval", "0.5",
          "--pull-below-tne", "--json"},
         ""},
        {{"a.csv", "--rulebook", "fr"}, "--rulebook takes eu or uk, not \"fr\""},
        {{"a.csv", "--test", "sampled"}, "--test takes non-destructive, destructive or single, not \"sampled\""},
        {{"a.csv", "--test", "single"}, "--test single is the UK's single sampling plan: give --rulebook uk with it"},
        {{"a.csv", "--density", "0.1"}, "--density takes a number from 0.5 to 2.5, not \"0.1\""},
        {{"a.csv", "--density", "1,2"}, "--density takes a number from 0.5 to 2.5, not \"1,2\""},
        {{"a.csv", "--scale-interval", "nan"}, "--scale-interval takes a number from 0.001 to 100.0, not \"nan\""},
    };
    for (const auto &c : cases) {
        FillsArguments parsed;
        EXPECT_EQ(ParseFillsArguments(c.Arguments, parsed), c.Wrong) << c.Arguments[1];
        if (!c.Wrong.empty())
            continue;
        EXPECT_EQ(parsed.Logs, std::vector<std::string>{"a.csv"});
        EXPECT_TRUE(parsed.Json);
        EXPECT_EQ(parsed.Rules.Book, Rulebook::Uk);
        EXPECT_EQ(parsed.Rules.Kind, InspectionKind::Destructive);
        EXPECT_EQ(parsed.Rules.Density, 1.25);
        EXPECT_EQ(parsed.Rules.ScaleInterval, 0.5);
        EXPECT_TRUE(parsed.Rules.PullBelowTne);
    }
    FillsArguments single;
    ASSERT_EQ(ParseFillsArguments({"a.csv", "--rulebook", "uk", "--test", "single"}, single), "");
    EXPECT_EQ(single.Rules.Kind, InspectionKind::Single);
    EXPECT_EQ(std::string(InspectionName(single.Rules.Kind)), "single");
}
