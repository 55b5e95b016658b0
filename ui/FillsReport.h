#pragma once

#include "Fills.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <vector>

class QCustomPlot;

namespace brimora {

// What names a batch report besides its fills.
struct ReportHeading {
    QString Batch;
    QString Article;
    QString MachineId; // empty when the plant's id is not set
};

// The cells of a target's line in the window's table and the report: target, fills, aborted or
// interrupted, mean, SD, min, max, TNE, below nominal - TNE, below nominal - 2 TNE, Cpk, verdict.
QStringList TargetCells(const TargetReport &target);

// The colour a verdict is shown in: green when it passes, red when it fails, grey otherwise.
QColor VerdictColour(const TargetReport &target);

// The deviation of each fill from its own target, so that a target change keeps the plot true:
// the counted fills joined by a line, aborted and interrupted ones marked apart, the tolerance band
// (`tolerance` weight units, or 1 % of each target when 0), - TNE and - 2 TNE, each stepping with
// the target; a legend; whole fill numbers on the x axis.
void PlotDeviations(QCustomPlot *chart, const std::vector<FillRecord> &fills, int tolerance);

// The batch report as a PDF: heading, period, the per-target table with verdicts, the plot and
// the list of fills. Empty on success, else why it could not be written.
QString WriteFillsPdf(const QString &path, const ReportHeading &heading, const std::vector<FillRecord> &fills,
                      int tolerance);

} // namespace brimora
