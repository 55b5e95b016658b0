#pragma once

#include "core/FillTracker.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace brimora {

// What a trading-standards inspector would do with a batch of prepackages, from the batch's own
// fills: the reference test of the average-quantity system (the sampling plans of Directive
// 76/211/EEC, Annex II, as the UK's Weights and Measures (Packaged Goods) Regulations 2006,
// Schedule 2, also give them), the chance that a random inspection rejects the batch, whether the
// machine's scale is fit to be the instrument, and the fills no ℮-marked package may hold.

enum class Rulebook { Eu, Uk };
// Non-destructive by the double plan (the directive's and the UK's), non-destructive by the UK's
// single plan (SI 2006/659 Schedule 2, 3.3-3.6), or destructive.
enum class InspectionKind { NonDestructive, Destructive, Single };

// The rules of an article: whose rules, which test, and whether its quantity is a volume.
struct ArticleRules {
    Rulebook Book = Rulebook::Eu;
    InspectionKind Kind = InspectionKind::NonDestructive;
    std::optional<double> Density;       // g/ml at 20 °C: the label states a volume in ml
    std::optional<double> ScaleInterval; // g; otherwise the unit's step (gr 1 g, dg 0.1 g)
    bool PullBelowTne = false;           // also list the fills below nominal - TNE
    // A liquid's density lies well within these (g/ml); a scale's interval within a milligram to
    // 100 g. Values outside are refused on a command line and ignored in a file or a message.
    static constexpr double MinDensity = 0.5, MaxDensity = 2.5;
    static constexpr double MinScaleInterval = 0.001, MaxScaleInterval = 100;
};

const char *RulebookName(Rulebook book);        // "EU", "UK"
const char *InspectionName(InspectionKind kind); // "non-destructive", "destructive", "single"
// From a command line or a settings file ("eu", "uk"; "non-destructive", "destructive"); false
// for anything else.
bool ReadRulebook(const std::string &text, Rulebook &out);
bool ReadInspection(const std::string &text, InspectionKind &out);

class IniFile;
// The article's rules in the settings file, a section of their own: [Article] Rulebook=eu|uk,
// Inspection=non-destructive|destructive, Density (g/ml; empty: by mass), ScaleInterval (g;
// empty: the unit's). A value the program does not know is read as the default.
ArticleRules ReadArticleSection(const IniFile &ini);
void WriteArticleSection(IniFile &ini, const ArticleRules &rules);

// One stage of a plan: the sample size so far (cumulative), and the counts of defectives (below
// nominal - TNE) at which the lot is accepted (at most) and rejected (at least).
struct SampleStage {
    int Size = 0;
    int Accept = 0;
    int Reject = 0;
};

struct SamplingPlan {
    bool WholeLot = false;   // fewer than 100: every package is checked
    double WholeLotShare = 0.025; // and then at most this share may be below nominal - TNE
    std::vector<SampleStage> Stages;
    int MeanSample = 0;      // the packages whose mean is checked (the first ones of the first sample)
    double MeanFactor = 0;   // the mean must be at least nominal - MeanFactor * s
    // The plan in words, for a reader.
    std::string Words() const;
};

// The plan an inspector applies to a lot of `lot` packages.
SamplingPlan ChoosePlan(int64_t lot, InspectionKind kind);

// The chance that the count check of `plan` rejects a lot of `lot` packages of which `defective`
// are below nominal - TNE, drawn without replacement (hypergeometric, every stage). A whole-lot
// check is 0 or 1: rejected when more than the plan's share (2.5 %; 5 % by the UK's single plan)
// are defective.
double CountRejectProbability(const SamplingPlan &plan, int64_t lot, int64_t defective);

// The reference test of one (target, unit) of a batch, on its counted fills' quantities (g, or ml
// with a density), the nominal quantity and its TNE in the same unit.
struct ReferenceResult {
    SamplingPlan Plan;
    int64_t Lot = 0;
    int64_t Defective = 0;      // below nominal - TNE
    int64_t Inadequate = 0;     // below nominal - 2 TNE
    double Mean = 0, StdDev = 0;
    // What the batch itself shows by the inspector's criteria: at most 2.5 % defective, none below
    // nominal - 2 TNE, and its mean at least nominal - MeanFactor * s (at least nominal when checked
    // whole).
    bool WholeBatchOk = false;
    double RejectProbabilityCount = 0; // exact
    double RejectProbability = 0;      // count and mean together, simulated
    int Inspections = 0;               // simulated
};
// `inspections` random inspections are simulated with `seed`: the same fills give the same figure.
ReferenceResult RunReferenceTest(const std::vector<double> &quantities, double nominal, double tne,
                                 InspectionKind kind, int inspections = 20000, uint64_t seed = 1);

// The scale is fit to measure the quantity when its interval is at most a fifth of the TNE.
bool ScaleFit(double interval, double tne);

// A fill no ℮-marked package may hold (or, on request, one below nominal - TNE).
struct PullEntry {
    int64_t Container = 0;
    std::string EndTime;
    double Quantity = 0;  // g, or ml
    double Shortfall = 0; // nominal - quantity
    bool BelowTwoTne = false;
};

// The inspector's view of one (target, unit) of a batch.
struct InspectorsTarget {
    int32_t Target = 0;
    std::string Units;
    std::string Quantity; // "g", or "ml" with a density
    std::optional<double> Density;
    double Nominal = 0, Tne = 0; // in the quantity's unit
    double ScaleInterval = 0;    // in the quantity's unit
    bool ScaleOk = false;        // otherwise the verdicts are an indication only
    bool PackerOk = false;       // the packer's rules on every fill, in the quantity's unit
    ReferenceResult Reference;
    std::vector<PullEntry> Pull; // in the order of the fills
};

struct InspectorsView {
    Rulebook Book = Rulebook::Eu;
    InspectionKind Kind = InspectionKind::NonDestructive;
    size_t Fills = 0; // counted fills of the batch
    // A batch checked other than at the end of the line is at most 10,000 packages.
    bool OverTenThousand() const { return Fills > 10000; }
    std::vector<InspectorsTarget> Targets; // the checkable (unit, target)s, in the order they first appear
    // The view for a reader: one block per target, then the pull list.
    std::string Text() const;
};

// The fills of a batch gathered one at a time for the inspector's view: the quantity of each
// counted fill (8 bytes a fill) and the fills to pull.
class InspectorsTally {
public:
    explicit InspectorsTally(ArticleRules rules = {}) : Rules(std::move(rules)) {}
    void Add(const FillRecord &fill);
    InspectorsView View(int inspections = 20000) const;

private:
    struct Group {
        int32_t Target = 0;
        std::string Units;
        double Nominal = 0, Tne = 0, PerUnit = 0; // quantity per machine unit
        std::vector<double> Quantities;
        std::vector<PullEntry> Pull;
    };
    ArticleRules Rules;
    std::vector<Group> Groups;
    size_t Fills = 0;
};

} // namespace brimora
