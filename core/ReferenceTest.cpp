/*
 * Judges batches of fills as a reference test would: it chooses a sampling plan for the batch's
 * size, checks the batch as a whole and estimates how often a random inspection would reject it.
 * InspectorsTally::Add sorts fills into groups by target and units, converting each to the
 * quantity on the label; View then runs RunReferenceTest on every group that has a tolerable
 * error, and Text prints the result. The count check's chance is computed exactly, while the
 * chance that includes the mean check is simulated. The article rules that steer all this are read
 * from and written to the settings here as well.
 */
#include "core/ReferenceTest.h"

#include "core/BatchReport.h"
#include "core/Decimal.h"
#include "core/IniFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

namespace brimora {

const char *RulebookName(Rulebook book) { return book == Rulebook::Uk ? "UK" : "EU"; }

// WriteArticleSection stores these words too, so they must stay the ones ReadInspection accepts.
const char *InspectionName(InspectionKind kind) {
    return kind == InspectionKind::Destructive ? "destructive"
           : kind == InspectionKind::Single    ? "single"
                                               : "non-destructive";
}

// Unknown text leaves `out` as it was; ReadArticleSection relies on this to keep its default.
bool ReadRulebook(const std::string &text, Rulebook &out) {
    if (text == "eu" || text == "EU")
        out = Rulebook::Eu;
    else if (text == "uk" || text == "UK")
        out = Rulebook::Uk;
    else
        return false;
    return true;
}

bool ReadInspection(const std::string &text, InspectionKind &out) {
    if (text == "non-destructive")
        out = InspectionKind::NonDestructive;
    else if (text == "destructive")
        out = InspectionKind::Destructive;
    else if (text == "single")
        out = InspectionKind::Single;
    else
        return false;
    return true;
}

// Never fails: a setting that does not parse or lies outside its limits is passed over, and the
// rule keeps its default. `value` is shared by both numbers, but it is used only after its own
// parse succeeded, so a density cannot slip into the scale interval.
ArticleRules ReadArticleSection(const IniFile &ini) {
    ArticleRules rules;
    ReadRulebook(StripQuotes(ini.ReadString("Article", "Rulebook", "eu")), rules.Book);
    ReadInspection(StripQuotes(ini.ReadString("Article", "Inspection", "non-destructive")), rules.Kind);
    double value = 0;
    if (ParseDecimal(StripQuotes(ini.ReadString("Article", "Density", std::string())), value) &&
        value >= ArticleRules::MinDensity && value <= ArticleRules::MaxDensity)
        rules.Density = value;
    if (ParseDecimal(StripQuotes(ini.ReadString("Article", "ScaleInterval", std::string())), value) &&
        value >= ArticleRules::MinScaleInterval && value <= ArticleRules::MaxScaleInterval)
        rules.ScaleInterval = value;
    return rules;
}

void WriteArticleSection(IniFile &ini, const ArticleRules &rules) {
    ini.WriteString("Article", "Rulebook", rules.Book == Rulebook::Uk ? "uk" : "eu");
    ini.WriteString("Article", "Inspection", InspectionName(rules.Kind));
    // An unset number is written as empty text rather than skipped. Three decimals are kept, so a
    // density of 0.9984 comes back as 0.998.
    ini.WriteString("Article", "Density", rules.Density ? FixedDecimals(*rules.Density, 3) : std::string());
    ini.WriteString("Article", "ScaleInterval", rules.ScaleInterval ? FixedDecimals(*rules.ScaleInterval, 3) : std::string());
}

// Each stage holds a size, an acceptance number and a rejection number, all cumulative over the
// stages. Other code here relies on three properties: the mean's sample fits in the first stage,
// the largest size fits in the smallest lot of its class, and the last stage rejects at one more
// than it accepts, so that it leaves nothing undecided.
SamplingPlan ChoosePlan(int64_t lot, InspectionKind kind) {
    SamplingPlan plan;
    if (lot < 100) {
        plan.WholeLot = true;
        plan.MeanSample = int(std::max<int64_t>(lot, 0));
        // The UK's single plan accepts a lot under 100 with at most 5 % defective (3.6).
        plan.WholeLotShare = kind == InspectionKind::Single ? 0.05 : 0.025;
        return plan;
    }
    // The factors are t(0.995, n - 1) / sqrt(n), as the directive tabulates them.
    if (kind == InspectionKind::Destructive) {
        plan.Stages = {{20, 1, 2}};
        plan.MeanSample = 20;
        // Worked out: t(0.995, 19) is about 2.861, and divided by the square root of 20, about
        // 4.472, it gives 0.640.
        plan.MeanFactor = 0.640;
    } else if (kind == InspectionKind::Single) {
        // SI 2006/659 Schedule 2, 3.3-3.5; the mean's samples as for the double plan (4.5), drawn
        // from the first packages of the one sample.
        plan.Stages = lot <= 500 ? std::vector<SampleStage>{{50, 3, 4}}
                      : lot <= 3200 ? std::vector<SampleStage>{{80, 5, 6}}
                                    : std::vector<SampleStage>{{125, 7, 8}};
        plan.MeanSample = lot <= 500 ? 30 : 50;
        plan.MeanFactor = lot <= 500 ? 0.503 : 0.379;
    } else if (lot <= 500) {
        // With 2 defectives among the first 30 the lot is neither accepted (at most 1) nor
        // rejected (3 or more). Another 30 are drawn, and the count over all 60 decides: 4 accept,
        // 5 reject.
        plan.Stages = {{30, 1, 3}, {60, 4, 5}};
        plan.MeanSample = 30;
        plan.MeanFactor = 0.503;
    } else if (lot <= 3200) {
        plan.Stages = {{50, 2, 5}, {100, 6, 7}};
        plan.MeanSample = 50;
        plan.MeanFactor = 0.379;
    } else {
        plan.Stages = {{80, 3, 7}, {160, 8, 9}};
        plan.MeanSample = 50;
        plan.MeanFactor = 0.379;
    }
    return plan;
}

// Expects a plan as ChoosePlan makes it: the whole lot, one stage or two. Sizes are cumulative, so
// the second sample's own size is the difference, 60 - 30 = 30.
std::string SamplingPlan::Words() const {
    auto number = [](double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", v);
        return std::string(text);
    };
    if (WholeLot)
        return std::string("fewer than 100 packages: all of them checked, the mean at least the nominal quantity, "
                           "at most ") +
               (WholeLotShare > 0.03 ? "5" : "2.5") + " % below nominal - TNE, none below nominal - 2 TNE";
    std::string words;
    if (Stages.size() == 1) {
        words = "single sample of " + std::to_string(Stages[0].Size) + ": accepted with at most " +
                std::to_string(Stages[0].Accept) + " below nominal - TNE, rejected with " +
                std::to_string(Stages[0].Reject) + " or more";
    } else {
        words = "double sampling: first sample " + std::to_string(Stages[0].Size) + ", accepted with at most " +
                std::to_string(Stages[0].Accept) + " below nominal - TNE, rejected with " +
                std::to_string(Stages[0].Reject) + " or more; otherwise a second sample of " +
                std::to_string(Stages[1].Size - Stages[0].Size) + " (" + std::to_string(Stages[1].Size) +
                " in all), accepted with at most " + std::to_string(Stages[1].Accept) + ", rejected with " +
                std::to_string(Stages[1].Reject) + " or more";
    }
    return words + "; the mean of " + std::to_string(MeanSample) + " at least nominal - " + number(MeanFactor) + " s";
}

namespace {

// Works with logarithms because the binomials themselves overflow a double: choosing 160 from
// 10,000 gives more than 10^350. lgamma(n + 1) is the logarithm of n!, so 0 <= k <= n must hold.
double LogChoose(int64_t n, int64_t k) {
    return std::lgamma(double(n) + 1) - std::lgamma(double(k) + 1) - std::lgamma(double(n - k) + 1);
}

// P(X = d) for X the defectives among `n` drawn from `lot` holding `defective`.
double Hypergeometric(int64_t lot, int64_t defective, int64_t n, int64_t d) {
    // Impossible draws end here, before LogChoose gets a negative count. With 95 defectives in a
    // lot of 100, a sample of 20 holds at least 15, so d = 14 has probability 0.
    if (d < 0 || d > defective || d > n || n - d > lot - defective)
        return 0;
    return std::exp(LogChoose(defective, d) + LogChoose(lot - defective, n - d) - LogChoose(lot, n));
}

// Exactly the share still passes: for 200 packages at 2.5 % the limit is 5, so 5 defectives pass
// and 6 do not. An empty lot is not rejected here; callers test for it themselves.
bool WholeLotRejected(int64_t lot, int64_t defective, double share = 0.025) {
    return double(defective) > share * double(lot);
}

} // namespace

// Covers the count check alone, without the mean check. It adds up the probability of each
// first-sample outcome that rejects, and for undecided ones that of each second sample that then
// does.
double CountRejectProbability(const SamplingPlan &plan, int64_t lot, int64_t defective) {
    if (plan.WholeLot || plan.Stages.empty())
        return WholeLotRejected(lot, defective, plan.WholeLotShare) ? 1 : 0;
    const SampleStage &first = plan.Stages[0];
    double rejected = 0;
    for (int d1 = 0; d1 <= first.Size; ++d1) {
        const double p1 = Hypergeometric(lot, defective, first.Size, d1);
        if (p1 == 0)
            continue;
        if (d1 >= first.Reject) {
            rejected += p1;
        } else if (d1 > first.Accept && plan.Stages.size() > 1) {
            // Undecided: the second sample is drawn from the packages left.
            const SampleStage &second = plan.Stages[1];
            const int more = second.Size - first.Size;
            // With 2 defectives in the first 30 and rejection at 5 in all, the second sample
            // rejects from d2 = 3 on. The lot and its defectives are reduced by what the first
            // sample took.
            for (int d2 = 0; d2 <= more; ++d2)
                if (d1 + d2 >= second.Reject)
                    rejected += p1 * Hypergeometric(lot - first.Size, defective - d1, more, d2);
        }
    }
    // Rounding in the logarithms can carry the sum a hair above 1.
    return std::min(1.0, rejected);
}

namespace {

// A whole number in [0, bound) from the generator: the same on every platform and library.
uint64_t Below(std::mt19937_64 &random, uint64_t bound) { return random() % bound; }

// The sample standard deviation, dividing by n - 1: 499 and 501 give mean 500 and SD 1.414. One
// value has SD 0, and no values give 0 for both.
void MeanAndSpread(const double *values, size_t n, double &mean, double &sd) {
    double sum = 0;
    for (size_t i = 0; i < n; ++i)
        sum += values[i];
    mean = n > 0 ? sum / double(n) : 0;
    double squares = 0;
    for (size_t i = 0; i < n; ++i)
        squares += (values[i] - mean) * (values[i] - mean);
    sd = n > 1 ? std::sqrt(squares / double(n - 1)) : 0;
}

} // namespace

// First judges the batch with every fill known, then simulates inspections of it. The seed fixes
// the random draws, so the same fills in the same order give the same figures. Where sampling
// applies, `inspections` must be above zero, as the share is divided by it.
ReferenceResult RunReferenceTest(const std::vector<double> &quantities, double nominal, double tne,
                                 InspectionKind kind, int inspections, uint64_t seed) {
    ReferenceResult r;
    r.Lot = int64_t(quantities.size());
    r.Plan = ChoosePlan(r.Lot, kind);
    // A hair's tolerance: quantities worked out from tenths of a gram compare as the tenths do.
    const double slack = 1e-9 * std::max(1.0, std::abs(nominal));
    for (const double q : quantities) {
        // A fill short by more than 2 TNE counts in both numbers. At nominal 500 and TNE 15, a
        // fill of 484 is defective, and one of 469 is defective and inadequate.
        r.Defective += q < nominal - tne - slack ? 1 : 0;
        r.Inadequate += q < nominal - 2 * tne - slack ? 1 : 0;
    }
    MeanAndSpread(quantities.data(), quantities.size(), r.Mean, r.StdDev);
    // A sampled lot gets an allowance for its spread: nominal 500, factor 0.379 and SD 4 give a
    // limit of 498.484. A lot checked whole gets none.
    const double meanLimit = r.Plan.WholeLot ? nominal : nominal - r.Plan.MeanFactor * r.StdDev;
    r.WholeBatchOk = r.Lot > 0 && !WholeLotRejected(r.Lot, r.Defective, r.Plan.WholeLot ? r.Plan.WholeLotShare : 0.025) &&
                     r.Inadequate == 0 &&
                     r.Mean >= meanLimit - slack;
    r.RejectProbabilityCount = CountRejectProbability(r.Plan, r.Lot, r.Defective);
    // When every fill is checked nothing is left to chance, so the probability is 0 or 1 and no
    // simulation runs. An empty lot comes out as 1.
    if (r.Plan.WholeLot || r.Lot == 0) {
        r.RejectProbability = r.WholeBatchOk ? 0 : 1;
        return r;
    }
    // Random inspections: each draws its samples without replacement (a partial shuffle of the
    // fills, which leaves them in an order as random as before), the count check on them, and the
    // mean check on the first packages of the first sample.
    std::vector<double> lot = quantities;
    std::mt19937_64 random(seed);
    const SampleStage &first = r.Plan.Stages[0];
    // Stage sizes are cumulative, so the last one is the most an inspection can draw.
    const int drawn = r.Plan.Stages.back().Size;
    int rejected = 0;
    for (int i = 0; i < inspections; ++i) {
        int defective = 0;
        bool reject = false, decided = false;
        int taken = 0;
        for (const SampleStage &stage : r.Plan.Stages) {
            // `taken` carries over between stages, so the second stage draws just the packages
            // still missing and `defective` goes on counting over both.
            for (; taken < stage.Size && taken < drawn; ++taken) {
                // Picks from the part not yet drawn, so no fill is taken twice in one inspection.
                // The remainder is never zero, since each plan draws fewer than its smallest lot
                // holds.
                const size_t j = size_t(taken) + size_t(Below(random, uint64_t(lot.size() - size_t(taken))));
                std::swap(lot[size_t(taken)], lot[j]);
                defective += lot[size_t(taken)] < nominal - tne - slack ? 1 : 0;
            }
            if (&stage == &first) {
                // The mean's sample: the first packages of the first sample.
                double mean = 0, sd = 0;
                // Uses the sample's own mean and SD, as an inspector would who does not know the
                // batch's. This runs before the count check, and a mean too low rejects even where
                // the count would have accepted or asked for more.
                MeanAndSpread(lot.data(), size_t(std::min(r.Plan.MeanSample, first.Size)), mean, sd);
                if (mean < nominal - r.Plan.MeanFactor * sd - slack) {
                    reject = decided = true;
                    break;
                }
            }
            if (defective >= stage.Reject) {
                reject = decided = true;
                break;
            }
            if (defective <= stage.Accept) {
                decided = true;
                break;
            }
        }
        // An inspection that ran out of stages undecided would count as a rejection; ChoosePlan's
        // last stages always decide.
        rejected += reject || !decided ? 1 : 0;
    }
    r.Inspections = inspections;
    r.RejectProbability = double(rejected) / double(inspections);
    return r;
}

// The interval may be at most a fifth of the TNE: a TNE of 15 allows up to 3, and 4.5 allows 0.9,
// so an interval of 1 does not fit. The tiny addition lets an exactly equal interval pass despite
// rounding in the division.
bool ScaleFit(double interval, double tne) { return interval <= tne / 5 + 1e-12; }

void InspectorsTally::Add(const FillRecord &fill) {
    if (!fill.Counted())
        return;
    // Counted before the unit and the tolerable error are looked at, so the total can exceed the
    // sum of the lots reported.
    ++Fills;
    const std::optional<double> perUnit = GramsPerUnit(fill.Units);
    if (!perUnit)
        return; // a unit not known: nothing to check
    auto found = std::find_if(Groups.begin(), Groups.end(),
                              [&](const Group &g) { return g.Target == fill.Target && g.Units == fill.Units; });
    if (found == Groups.end()) {
        Group g;
        g.Target = fill.Target;
        g.Units = fill.Units;
        // The label's number is the target's: grams, or millilitres with a density.
        g.Nominal = double(fill.Target) * *perUnit;
        const std::optional<double> tne = TolerableNegativeError(g.Nominal);
        g.Tne = tne.value_or(0);
        // Turns a reading into the label's quantity. With density 0.8 g/ml and a unit of one gram,
        // a net of 400 becomes 500 ml, which is compared with a target of 500 read as millilitres.
        g.PerUnit = Rules.Density ? *perUnit / *Rules.Density : *perUnit;
        Groups.push_back(g);
        // push_back may move the groups and invalidate `found`, so it is set anew.
        found = Groups.end() - 1;
        if (!tne)
            found->Tne = -1; // outside 5 g (ml) to 10 kg (l): listed nowhere, as the packer's check
    }
    // The group stays in the list as a marker, so later fills of the same target are recognised
    // and dropped here; View leaves it out.
    if (found->Tne < 0)
        return;
    const double quantity = double(fill.FinalNet) * found->PerUnit;
    found->Quantities.push_back(quantity);
    const double slack = 1e-9 * std::max(1.0, found->Nominal);
    const bool belowTwo = quantity < found->Nominal - 2 * found->Tne - slack;
    // A fill short by more than 2 TNE is listed in any case, one between 1 and 2 TNE only when the
    // rules ask for it. The limits use the same slack as RunReferenceTest, so list and counts
    // agree.
    if (belowTwo || (Rules.PullBelowTne && quantity < found->Nominal - found->Tne - slack))
        found->Pull.push_back({fill.Container, fill.EndTime, quantity, found->Nominal - quantity, belowTwo});
}

// Changes nothing in the tally, so it can be called between fills. Targets come in the order in
// which their first fill arrived.
InspectorsView InspectorsTally::View(int inspections) const {
    InspectorsView view;
    view.Book = Rules.Book;
    view.Kind = Rules.Kind;
    view.Fills = Fills;
    for (const Group &g : Groups) {
        if (g.Tne < 0)
            continue;
        InspectorsTarget t;
        t.Target = g.Target;
        t.Units = g.Units;
        t.Quantity = Rules.Density ? "ml" : "g";
        t.Density = Rules.Density;
        t.Nominal = g.Nominal;
        t.Tne = g.Tne;
        // Without a configured interval, one unit of the machine's reading is taken as the scale's
        // step.
        const double interval = Rules.ScaleInterval.value_or(GramsPerUnit(g.Units).value_or(1));
        // Brought to millilitres like the quantities, so that it can be held against the TNE: 0.1
        // g at density 0.8 is 0.125 ml.
        t.ScaleInterval = Rules.Density ? interval / *Rules.Density : interval;
        t.ScaleOk = ScaleFit(t.ScaleInterval, t.Tne);
        t.Reference = RunReferenceTest(g.Quantities, g.Nominal, g.Tne, Rules.Kind, inspections);
        // Stricter on the mean than the inspector's criteria for a sampled lot: it must reach the
        // nominal quantity itself, with no allowance for spread. A batch can thus pass the
        // inspection's rules and still miss the packer's.
        t.PackerOk = t.Reference.Lot > 0 && !WholeLotRejected(t.Reference.Lot, t.Reference.Defective) &&
                     t.Reference.Inadequate == 0 &&
                     t.Reference.Mean >= t.Nominal - 1e-9 * std::max(1.0, t.Nominal);
        t.Pull = g.Pull;
        view.Targets.push_back(std::move(t));
    }
    return view;
}

// Expects a finished view; with no targets it still prints the heading and a pull count of 0.
std::string InspectorsView::Text() const {
    std::string out = std::string("Reference test (") + RulebookName(Book) +
                      (Book == Rulebook::Uk ? ", SI 2006/659 Schedule 2" : ", 76/211/EEC Annex II") + ", " +
                      InspectionName(Kind) + "):\n";
    // Takes a probability from 0 to 1: 0.123 prints as 12.3 %.
    auto percent = [](double p) { return FixedDecimals(100 * p, 1) + " %"; };
    for (const InspectorsTarget &t : Targets) {
        const ReferenceResult &r = t.Reference;
        out += "Target " + std::to_string(t.Target) + " " + t.Units + ": nominal " + FixedDecimals(t.Nominal, 1) + " " +
               t.Quantity + ", TNE " + FixedDecimals(t.Tne, 2) + " " + t.Quantity;
        if (t.Density)
            out += ", density " + FixedDecimals(*t.Density, 3) + " g/ml at 20 °C";
        out += ", " + std::to_string(r.Lot) + " fills, mean " + FixedDecimals(r.Mean, 3) + " " + t.Quantity + ", SD " +
               FixedDecimals(r.StdDev, 3) + ", " + std::to_string(r.Defective) + " below nominal - TNE, " +
               std::to_string(r.Inadequate) + " below nominal - 2 TNE\n";
        out += "  plan: " + r.Plan.Words() + "\n";
        out += std::string("  the packer's rules: ") + (t.PackerOk ? "met" : "not met") +
               "; the batch by the inspector's criteria: " + (r.WholeBatchOk ? "passes" : "fails") + "\n";
        // A lot checked whole has no simulated inspections to quote, so it gets a plain verdict in
        // place of a chance.
        if (r.Plan.WholeLot)
            out += std::string("  an inspection checks every fill: ") + (r.WholeBatchOk ? "accepted" : "rejected") + "\n";
        else
            out += "  chance that an inspection rejects the batch: " + percent(r.RejectProbability) + " (count check " +
                   percent(r.RejectProbabilityCount) + ", from " + std::to_string(r.Inspections) +
                   " simulated inspections)\n";
        out += "  scale interval " + FixedDecimals(t.ScaleInterval, 3) + " " + t.Quantity + ", TNE/5 " +
               FixedDecimals(t.Tne / 5, 3) + " " + t.Quantity + ": " +
               (t.ScaleOk ? "fit" : "the machine's scale cannot serve as the instrument for this nominal; the verdicts "
                                    "are an indication only") +
               "\n";
    }
    if (OverTenThousand())
        out += "More than 10,000 fills: a batch checked other than at the end of the line is at most 10,000 packages.\n";
    // Added up over all targets first, because the total is printed ahead of the list.
    size_t pulled = 0;
    for (const InspectorsTarget &t : Targets)
        pulled += t.Pull.size();
    out += "Fills to pull (no package more than 2 TNE short may bear the e-mark): " + std::to_string(pulled) + "\n";
    for (const InspectorsTarget &t : Targets)
        for (const PullEntry &p : t.Pull)
            out += "  container " + std::to_string(p.Container) + ", " + p.EndTime + ", target " +
                   std::to_string(t.Target) + " " + t.Units + ": " + FixedDecimals(p.Quantity, 2) + " " + t.Quantity +
                   ", short by " + FixedDecimals(p.Shortfall, 2) + " " + t.Quantity +
                   (p.BelowTwoTne ? " (below nominal - 2 TNE)" : " (below nominal - TNE)") + "\n";
    return out;
}

} // namespace brimora
