#include "Fills.h"
#include "FillsCommand.h"

#include <sstream>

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
        out += std::string(r.Automatic ? "A" : "M") + (r.Aborted ? "x" : "") + " @" + r.EndTime + " stop " +
               std::to_string(r.NetAtStop) + " final " + std::to_string(r.FinalNet) + "; ";
    return out;
}

} // namespace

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
    };
    for (const Case &c : cases)
        EXPECT_EQ(Describe(FindFills(c.Frames)), c.Records) << c.Name;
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

TEST(Fills, TolerableNegativeErrorAtItsBoundaries) {
    const std::pair<double, double> cases[] = {
        {5, 0.45},  {50, 4.5},  {50.1, 4.5}, {100, 4.5},  {100.1, 4.5045}, {200, 9},     {250, 9},
        {300, 9},   {300.1, 9.003}, {500, 15}, {750, 15}, {1000, 15},      {1000.1, 15.0015}, {10000, 150},
    };
    for (const auto &[nominal, tne] : cases) {
        ASSERT_TRUE(TolerableNegativeError(nominal).has_value()) << nominal;
        EXPECT_NEAR(*TolerableNegativeError(nominal), tne, 1e-9) << nominal;
    }
    EXPECT_FALSE(TolerableNegativeError(4.99).has_value());
    EXPECT_FALSE(TolerableNegativeError(10000.1).has_value());
}

TEST(Fills, PrepackageCheckPerTargetAndUnit) {
    auto fill = [](int32_t target, int64_t net) {
        FillRecord r;
        r.Target = target;
        r.FinalNet = net;
        return r;
    };
    // 500 g, TNE 15 g: 40 fills, one below 485 (T1, 2.5 %), none below 470.
    std::vector<FillRecord> fills(39, fill(500, 502));
    fills.push_back(fill(500, 484));
    const std::vector<PrepackageCheck> ok = CheckPrepackages(fills, "gr");
    ASSERT_EQ(ok.size(), 1u);
    EXPECT_EQ(ok[0].T1, 1u);
    EXPECT_TRUE(ok[0].Passed());
    fills.push_back(fill(500, 484)); // 2 of 41: over 2.5 %
    EXPECT_FALSE(CheckPrepackages(fills, "gr")[0].T1Ok);
    fills.push_back(fill(500, 469)); // below nominal - 2 TNE
    EXPECT_FALSE(CheckPrepackages(fills, "gr")[0].T2Ok);

    // Decigrams: 2500 dg = 250 g, TNE 9 g = 90 dg; the mean below nominal fails.
    const std::vector<PrepackageCheck> dg = CheckPrepackages({fill(2500, 2495), fill(2500, 2498)}, "dg");
    ASSERT_EQ(dg.size(), 1u);
    EXPECT_DOUBLE_EQ(dg[0].NominalGrams, 250);
    EXPECT_DOUBLE_EQ(dg[0].TneGrams, 9);
    EXPECT_FALSE(dg[0].MeanOk);
    EXPECT_TRUE(dg[0].T1Ok);

    // Two targets are checked apart; a target under 5 g is not checked.
    EXPECT_EQ(CheckPrepackages({fill(500, 500), fill(1000, 1000), fill(3, 3)}, "gr").size(), 2u);
    EXPECT_TRUE(CheckPrepackages({fill(500, 500)}, "kg").empty());
}

TEST(Fills, ReadingALogBack) {
    const std::string log = "TIME,CONTAINER NUMBER,WEIGHT,WEIGHT TARED,TARE,WEIGHT LIMIT,ACTION,FILL STATUS,DURATION,HOLD\r\n"
                            "2026/12/16 10:00:00.000,3,180,0,180,500,Idle,Stopped,0,false\r\n"
                            "2026/12/16 10:00:01.000,3,480,300,180,500,Auto fill,Filling,10,false\r\n"
                            "2026/12/16 10:00:02.000,3,677,497,180,500,Idle,Stopped [auto],20,false\r\n"
                            "this line is broken\r\n"
                            "2026/12/16 10:00:02.500,3,683,503,180,500,Idle,Stopped [auto],20,true\r\n"
                            "2026/12/16 10:00:03.000,3,180,0,180,500,Idle,Stopped,0,false\r\n";
    const LogSamples read = ReadLogSamples(log);
    ASSERT_EQ(read.Errors.size(), 1u);
    EXPECT_EQ(read.Errors[0].Line, 5u);
    ASSERT_EQ(read.Samples.size(), 5u);
    const std::vector<FillRecord> fills = FindFills(read.Samples);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].EndTime, "2026/12/16 10:00:02.000");
    EXPECT_TRUE(fills[0].Automatic);
    EXPECT_EQ(fills[0].NetAtStop, 497);
    EXPECT_EQ(fills[0].FinalNet, 503);
    EXPECT_EQ(FillsRowLine(fills[0]), "2026/12/16 10:00:02.000,3,Automatic,500,20,497,503,3,false\r\n");

    EXPECT_EQ(ReadLogSamples("a,b\r\n1,2\r\n").Errors.at(0).Line, 1u);
}

TEST(Fills, ReportOfAnOldLogFromTheCommandLine) {
    const std::string file = std::string(BRIMORA_TEST_DATA) + "/2026-12-16-10-00-00-gr.csv";
    std::ostringstream out, err;
    EXPECT_EQ(RunFillsCommand({file}, out, err), 0);
    EXPECT_EQ(err.str(), file + ":9: a row of 3 cells, not 10\n");
    EXPECT_EQ(out.str(), "END TIME,CONTAINER NUMBER,KIND,TARGET,DURATION,NET AT STOP,FINAL NET,DEVIATION,ABORTED\r\n"
                         "2026/12/16 10:00:02.000,1,Automatic,500,20,497,503,3,false\r\n"
                         "2026/12/16 10:00:07.200,2,Automatic,500,22,495,499,-1,false\r\n"
                         "2026/12/16 10:00:13.000,3,Automatic,500,5,200,200,-300,true\r\n"
                         "\r\n"
                         "Fills: 2 (1 aborted, not counted)\r\n"
                         "Mean: 501.00 gr, standard deviation 2.83, minimum 499, maximum 503\r\n"
                         "Mean deviation from the target: 1.00 gr; within +-1 % of the target: 100.0 %\r\n"
                         "Target 500 gr (500.0 g): TNE 15.00 g, mean 501.00 g, 0 of 2 below nominal - TNE, 0 below "
                         "nominal - 2 TNE: passes\r\n"
                         "An indication from the machine's own scale, not a legal verification.\r\n");

    std::ostringstream none, noneErr;
    EXPECT_EQ(RunFillsCommand({std::string(BRIMORA_TEST_DATA) + "/missing.csv"}, none, noneErr), 1);
    EXPECT_NE(noneErr.str().find("missing.csv: cannot be read"), std::string::npos);
}
