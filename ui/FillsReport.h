#pragma once

#include "core/BatchReport.h"
#include "core/RecordChain.h"
#include "core/ReferenceTest.h"
#include "core/FillTracker.h"

#include <QColor>
#include <QDateTime>
#include <QLocale>
#include <QPageSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QCustomPlot;

namespace brimora {

// A batch's release as recorded: who, what it means, why, and when (with the UTC offset).
struct ReleaseNote {
    QString Name;
    QString Remark;
    QString Time;
};

// What names a batch report besides its fills.
struct ReportHeading {
    QString Batch;
    QString Article;
    QString MachineId; // empty when the plant's id is not set
    QDateTime Made;    // when the report is made; now when not set
    QString Operator;  // who ran the batch, when named
    // The logs a report of logs was made from, each with its SHA-256 and its chain's verdict.
    std::vector<ReportSource> Sources;
    std::optional<ReleaseNote> Release;
};

// The batch name a report of log files gives: "logs <first file's name>[ and N more]".
QString LogsBatchName(const QStringList &files);

// The batch's verdict in one line, readable from across the room ("ALL TARGETS PASS", "FAILS:
// target 500 gr", "No verdict yet"), and its colour.
struct BatchVerdict {
    QString Text;
    QColor Colour;
};
BatchVerdict VerdictOfBatch(const std::vector<TargetReport> &targets);

// The paper of the user's locale: Letter where it is the custom (the Americas' Letter countries),
// else A4.
QPageSize::PageSizeId ReportPageSize(const QLocale &locale);

// The cells of a target's line in the window's table and the report: target, fills, aborted or
// interrupted, mean, SD, min, max, TNE, below nominal - TNE, below nominal - 2 TNE, Cpk, verdict.
QStringList TargetCells(const TargetReport &target);

// What the fill report of the command line says (its first line, each target's line and verdict),
// in the language the windows are shown in: in English exactly the command line's words.
QString FillCountsText(const std::vector<FillRecord> &fills);
QString TargetLineText(const TargetReport &target);
QString TargetVerdictText(const TargetReport &target);

// The inspector's view of a batch's fills by `rules`, as the window and the report show it: a
// line per checked target (the plan, the chance an inspection rejects the batch, the batch by the
// inspector's criteria, the scale), a line on a batch over 10,000 fills, and one per fill to pull.
struct InspectionText {
    QStringList Targets;
    QStringList Pull;
    QString PullHeading; // "3 fills to pull (...)"
};
InspectionText InspectionTexts(const std::vector<FillRecord> &fills, const ArticleRules &rules = {});

// The colour a verdict is shown in: green when it passes, red when it fails, grey otherwise.
QColor VerdictColour(const TargetReport &target);

// The deviation of each fill from its own target, so that a target change keeps the plot true:
// the counted fills joined by a line, aborted and interrupted ones marked apart, the tolerance band
// (`tolerance` weight units, or 1 % of each target when 0), - TNE and - 2 TNE, each stepping with
// the target; a legend; whole fill numbers on the x axis.
void PlotDeviations(QCustomPlot *chart, const std::vector<FillRecord> &fills, int tolerance);
// The legend in as many columns (three at most) as the plot's width holds with every entry whole.
void FitLegendColumns(QCustomPlot *chart);

// The batch report as a PDF, made to be signed: a heading (batch, article, machine, period, when
// and by which version it was made), the batch's verdict, the per-target table, the plot, the list
// of fills with its header on every page, "Page n of m" on each, and lines for "Checked by",
// "Date" and "Signature". On the paper of the user's locale. Empty on success, else why it could
// not be written.
QString WriteFillsPdf(const QString &path, const ReportHeading &heading, const std::vector<FillRecord> &fills,
                      int tolerance, const ArticleRules &rules = {});

} // namespace brimora
