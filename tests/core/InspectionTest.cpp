#include "core/BatchReport.h"
#include "core/ReferenceTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace brimora;

namespace {

// Student's t distribution's quantile, by its density integrated (Simpson) and bisection: a
// check of the directive's factors that shares nothing with the code.
double StudentQuantile(double p, int df) {
    const double c = std::exp(std::lgamma((df + 1) / 2.0) - std::lgamma(df / 2.0)) / std::sqrt(df * std::acos(-1.0));
    auto density = [&](double t) { return c * std::pow(1 + t * t / df, -(df + 1) / 2.0); };
    auto cdf = [&](double x) { // 0.5 + the integral from 0 to x
        const int steps = 2000;
        const double h = x / steps;
        double sum = density(0) + density(x);
        for (int i = 1; i < steps; ++i)
            sum += density(i * h) * (i % 2 ? 4 : 2);
        return 0.5 + sum * h / 3;
    };
    double low = 0, high = 20;
    for (int i = 0; i < 60; ++i)
        (cdf((low + high) / 2) < p ? low : high) = (low + high) / 2;
    return (low + high) / 2;
}

// The count check's chance of rejecting, worked out draw by draw: the chance of each count of
// defectives after each package drawn (a Markov chain over the draws), without any binomial
// coefficient.
double RejectByDraws(const SamplingPlan &plan, int64_t lot, int64_t defective) {
    std::vector<double> found(1, 1.0); // found[d]: the chance of d defectives so far
    int drawn = 0;
    double rejected = 0;
    for (const SampleStage &stage : plan.Stages) {
        for (; drawn < stage.Size; ++drawn) {
            std::vector<double> next(found.size() + 1, 0.0);
            for (size_t d = 0; d < found.size(); ++d) {
                if (found[d] == 0)
                    continue;
                const double left = double(lot - drawn), bad = double(defective) - double(d);
                const double pBad = bad > 0 ? bad / left : 0;
                next[d + 1] += found[d] * pBad;
                next[d] += found[d] * (1 - pBad);
            }
            found = next;
        }
        for (size_t d = 0; d < found.size(); ++d) {
            if (int(d) >= stage.Reject) {
                rejected += found[d];
                found[d] = 0;
            } else if (int(d) <= stage.Accept) {
                found[d] = 0; // accepted: no further sample
            }
        }
    }
    return rejected;
}

FillRecord Fill(int64_t container, int32_t target, int64_t net, const char *units = "gr") {
    FillRecord f;
    f.Container = container;
    f.Target = target;
    f.FinalNet = net;
    f.NetAtStop = net;
    f.Units = units;
    f.EndTime = "2027/01/04 10:00:00.000";
    return f;
}

} // namespace

TEST(ReferenceTest, ThePlanFollowsTheLotSize) {
    struct Case {
        int64_t Lot;
        InspectionKind Kind;
        bool Whole;
        std::vector<SampleStage> Stages;
        int MeanSample;
        double Factor;
    };
    const auto nd = InspectionKind::NonDestructive, d = InspectionKind::Destructive, single = InspectionKind::Single;
    const Case cases[] = {
        {99, nd, true, {}, 99, 0},
        {100, nd, false, {{30, 1, 3}, {60, 4, 5}}, 30, 0.503},
        {500, nd, false, {{30, 1, 3}, {60, 4, 5}}, 30, 0.503},
        {501, nd, false, {{50, 2, 5}, {100, 6, 7}}, 50, 0.379},
        {3200, nd, false, {{50, 2, 5}, {100, 6, 7}}, 50, 0.379},
        {3201, nd, false, {{80, 3, 7}, {160, 8, 9}}, 50, 0.379},
        {10001, nd, false, {{80, 3, 7}, {160, 8, 9}}, 50, 0.379},
        {99, d, true, {}, 99, 0},
        {100, d, false, {{20, 1, 2}}, 20, 0.640},
        {10001, d, false, {{20, 1, 2}}, 20, 0.640},
        // The UK's single plan (SI 2006/659 Schedule 2, 3.3-3.5), the mean's samples as ever.
        {99, single, true, {}, 99, 0},
        {100, single, false, {{50, 3, 4}}, 30, 0.503},
        {500, single, false, {{50, 3, 4}}, 30, 0.503},
        {501, single, false, {{80, 5, 6}}, 50, 0.379},
        {3200, single, false, {{80, 5, 6}}, 50, 0.379},
        {3201, single, false, {{125, 7, 8}}, 50, 0.379},
        {10001, single, false, {{125, 7, 8}}, 50, 0.379},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.Lot) + " " + InspectionName(c.Kind));
        const SamplingPlan plan = ChoosePlan(c.Lot, c.Kind);
        EXPECT_EQ(plan.WholeLot, c.Whole);
        ASSERT_EQ(plan.Stages.size(), c.Stages.size());
        for (size_t i = 0; i < c.Stages.size(); ++i) {
            EXPECT_EQ(plan.Stages[i].Size, c.Stages[i].Size) << i;
            EXPECT_EQ(plan.Stages[i].Accept, c.Stages[i].Accept) << i;
            EXPECT_EQ(plan.Stages[i].Reject, c.Stages[i].Reject) << i;
        }
        EXPECT_EQ(plan.MeanSample, c.MeanSample);
        EXPECT_DOUBLE_EQ(plan.MeanFactor, c.Factor);
        if (!c.Whole) { // the tabulated factor is t(0.995, n - 1) / sqrt(n), to three decimals
            EXPECT_NEAR(plan.MeanFactor, StudentQuantile(0.995, c.MeanSample - 1) / std::sqrt(c.MeanSample), 0.0006);
        }
        EXPECT_FALSE(plan.Words().empty());
    }
}

TEST(ReferenceTest, TheCountCheckChanceIsExact) {
    const struct {
        int64_t Lot, Defective;
    } cases[] = {{100, 0}, {100, 1}, {100, 3}, {100, 10}, {250, 7}, {600, 15}, {1000, 25}, {4000, 100}, {4000, 400}};
    for (const auto &c : cases)
        for (const InspectionKind kind :
             {InspectionKind::NonDestructive, InspectionKind::Destructive, InspectionKind::Single}) {
            const SamplingPlan plan = ChoosePlan(c.Lot, kind);
            EXPECT_NEAR(CountRejectProbability(plan, c.Lot, c.Defective), RejectByDraws(plan, c.Lot, c.Defective), 1e-9)
                << c.Lot << " with " << c.Defective << ", " << InspectionName(kind);
        }
    // A lot right at 2.5 % defective is rejected about once in a hundred inspections, at 4 % about
    // once in eleven.
    const SamplingPlan plan = ChoosePlan(1000, InspectionKind::NonDestructive);
    EXPECT_NEAR(CountRejectProbability(plan, 1000, 25), 0.0110, 0.0005);
    EXPECT_NEAR(CountRejectProbability(plan, 1000, 40), 0.0943, 0.0005);
    EXPECT_EQ(CountRejectProbability(plan, 1000, 0), 0);
    // Checked whole: rejected exactly when more than 2.5 % are defective.
    EXPECT_EQ(CountRejectProbability(ChoosePlan(80, InspectionKind::NonDestructive), 80, 2), 0);
    EXPECT_EQ(CountRejectProbability(ChoosePlan(80, InspectionKind::NonDestructive), 80, 3), 1);
    // By the UK's single plan a lot under 100 may hold up to 5 % (3.6): 4 of 80, not 5.
    EXPECT_EQ(CountRejectProbability(ChoosePlan(80, InspectionKind::Single), 80, 4), 0);
    EXPECT_EQ(CountRejectProbability(ChoosePlan(80, InspectionKind::Single), 80, 5), 1);
}

// Where the mean cannot fail, the simulated inspections reject as often as the exact count check
// says; where the mean is short, the mean check rejects though no fill is defective.
TEST(ReferenceTest, SimulatedInspectionsAgreeWithTheCountCheck) {
    const double nominal = 500, tne = 15;
    for (const int64_t defective : {10, 25, 40, 70}) {
        std::vector<double> fills(1000, nominal + 40);
        for (int64_t i = 0; i < defective; ++i)
            fills[size_t(i * 13 % 1000)] = nominal - tne - 1;
        const ReferenceResult r = RunReferenceTest(fills, nominal, tne, InspectionKind::NonDestructive);
        EXPECT_EQ(r.Defective, defective);
        EXPECT_EQ(r.Inspections, 20000);
        EXPECT_NEAR(r.RejectProbability, r.RejectProbabilityCount, 0.005) << defective;
        const ReferenceResult one = RunReferenceTest(fills, nominal, tne, InspectionKind::Single);
        EXPECT_NEAR(one.RejectProbability, one.RejectProbabilityCount, 0.005) << defective << ", single plan";
        // The same fills, the same figure.
        EXPECT_EQ(RunReferenceTest(fills, nominal, tne, InspectionKind::NonDestructive).RejectProbability,
                  r.RejectProbability);
    }
    // Every fill 2 g short of 500 g, spread 1 g: none defective, the mean well below the limit.
    std::vector<double> shortFills;
    for (int i = 0; i < 1000; ++i)
        shortFills.push_back(nominal - 2 + (i % 3) - 1);
    const ReferenceResult r = RunReferenceTest(shortFills, nominal, tne, InspectionKind::NonDestructive);
    EXPECT_EQ(r.RejectProbabilityCount, 0);
    EXPECT_GT(r.RejectProbability, 0.99);
    EXPECT_FALSE(r.WholeBatchOk);
}

TEST(ReferenceTest, ABatchUnderAHundredIsCheckedWhole) {
    const struct {
        std::vector<double> Fills;
        bool Ok;
    } cases[] = {
        {std::vector<double>(50, 500.0), true},
        {std::vector<double>(50, 499.9), false}, // the mean below the nominal quantity
        {[] {
             std::vector<double> v(50, 501.0);
             v[3] = v[7] = 484.0; // two of 50 below nominal - TNE: more than 2.5 %
             return v;
         }(),
         false},
    };
    for (const auto &c : cases) {
        const ReferenceResult r = RunReferenceTest(c.Fills, 500, 15, InspectionKind::NonDestructive);
        EXPECT_TRUE(r.Plan.WholeLot);
        EXPECT_EQ(r.WholeBatchOk, c.Ok);
        EXPECT_EQ(r.RejectProbability, c.Ok ? 0 : 1);
    }
}

// The scale may be the instrument when its interval is at most a fifth of the TNE: 1 g steps down
// to 109 g, 0.1 g steps down to the table's 5 g.
TEST(ReferenceTest, TheScaleFitsTheNominalAtItsEdges) {
    const struct {
        double Nominal;
        const char *Units;
        bool Fit;
    } cases[] = {{109, "gr", true}, {108, "gr", false}, {1000, "gr", true}, {5, "dg", true}, {50, "dg", true}, {5, "gr", false}};
    for (const auto &c : cases) {
        const std::optional<double> tne = TolerableNegativeError(c.Nominal);
        ASSERT_TRUE(tne);
        EXPECT_EQ(ScaleFit(*GramsPerUnit(c.Units), *tne), c.Fit) << c.Nominal << " " << c.Units << ", TNE " << *tne;
    }
}

// A 10 ml label filled to 10 g of a liquid of 1.2 g/ml: the mass check passes, the volume check
// finds every fill 1.7 ml short.
TEST(ReferenceTest, AVolumeIsCheckedByItsDensity) {
    ArticleRules volume;
    volume.Density = 1.2;
    volume.PullBelowTne = true;
    InspectorsTally byMass, byVolume(volume);
    for (int i = 1; i <= 120; ++i) {
        byMass.Add(Fill(i, 10, 10, "gr"));
        byVolume.Add(Fill(i, 10, 10, "gr"));
    }
    const InspectorsView mass = byMass.View(), vol = byVolume.View();
    ASSERT_EQ(mass.Targets.size(), 1u);
    ASSERT_EQ(vol.Targets.size(), 1u);
    EXPECT_TRUE(mass.Targets[0].PackerOk);
    EXPECT_EQ(mass.Targets[0].Quantity, "g");
    EXPECT_FALSE(vol.Targets[0].PackerOk);
    EXPECT_EQ(vol.Targets[0].Quantity, "ml");
    EXPECT_NEAR(vol.Targets[0].Reference.Mean, 10 / 1.2, 1e-9);
    EXPECT_EQ(vol.Targets[0].Reference.Defective, 120);
    EXPECT_EQ(vol.Targets[0].Reference.Inadequate, 0) << "1.7 ml short is less than 2 TNE (1.8 ml)";
    EXPECT_DOUBLE_EQ(vol.Targets[0].Reference.RejectProbability, 1);
    EXPECT_EQ(vol.Targets[0].Pull.size(), 120u);
    EXPECT_NEAR(vol.Targets[0].Pull[0].Shortfall, 10 - 10 / 1.2, 1e-9);
    EXPECT_FALSE(vol.Targets[0].Pull[0].BelowTwoTne);
    EXPECT_NE(vol.Text().find("density 1.200 g/ml"), std::string::npos) << vol.Text();
    // 1 g steps on 10 ml (TNE 0.9 ml): not fit.
    EXPECT_FALSE(vol.Targets[0].ScaleOk);
    EXPECT_NE(vol.Text().find("indication only"), std::string::npos);
}

// The fills to pull: every fill below nominal - 2 TNE, and on request those below nominal - TNE;
// aborted fills are no packages; a batch over 10,000 is said.
TEST(ReferenceTest, ThePullListNamesTheShortFills) {
    for (const bool belowTne : {false, true}) {
        ArticleRules rules;
        rules.PullBelowTne = belowTne;
        InspectorsTally tally(rules);
        tally.Add(Fill(1, 500, 505));
        tally.Add(Fill(2, 500, 480)); // below nominal - TNE (485)
        tally.Add(Fill(3, 500, 469)); // below nominal - 2 TNE (470)
        FillRecord aborted = Fill(4, 500, 100);
        aborted.Aborted = true;
        tally.Add(aborted);
        const InspectorsView view = tally.View();
        ASSERT_EQ(view.Targets.size(), 1u);
        const std::vector<PullEntry> &pull = view.Targets[0].Pull;
        ASSERT_EQ(pull.size(), belowTne ? 2u : 1u);
        EXPECT_EQ(pull.back().Container, 3);
        EXPECT_TRUE(pull.back().BelowTwoTne);
        EXPECT_DOUBLE_EQ(pull.back().Shortfall, 31);
        EXPECT_EQ(view.Fills, 3u);
        EXPECT_FALSE(view.OverTenThousand());
    }
    InspectorsTally big;
    for (int i = 0; i < 10001; ++i)
        big.Add(Fill(i, 500, 505));
    const InspectorsView view = big.View(2000);
    EXPECT_TRUE(view.OverTenThousand());
    EXPECT_NE(view.Text().find("More than 10,000 fills"), std::string::npos);
    EXPECT_EQ(view.Targets[0].Reference.Plan.Stages[0].Size, 80);
}
