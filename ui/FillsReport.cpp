#include "FillsReport.h"
#include "UiHelpers.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include "Chart.h"

#include <algorithm>
#include <cmath>

namespace brimora {

namespace {

// The unit of the plot's axis: the fills' own, or a neutral word when they differ.
QString AxisUnit(const std::vector<FillRecord> &fills) {
    QString unit;
    for (const FillRecord &f : fills) {
        const QString own = QString::fromStdString(f.Units);
        if (own.isEmpty() || (!unit.isEmpty() && own != unit))
            return QStringLiteral("weight units");
        unit = own;
    }
    return unit.isEmpty() ? QStringLiteral("weight units") : unit;
}

QCPGraph *AddGraph(QCustomPlot *chart, const QString &name, const QPen &pen, QCPScatterStyle scatter,
                   QCPGraph::LineStyle style) {
    QCPGraph *graph = chart->addGraph();
    graph->setName(name);
    graph->setPen(pen);
    graph->setScatterStyle(scatter);
    graph->setLineStyle(style);
    return graph;
}

} // namespace

QStringList TargetCells(const TargetReport &t) {
    const bool any = t.Count > 0;
    auto figure = [any](double value, int decimals) { return any ? Fixed(value, decimals) : QStringLiteral("-"); };
    QStringList cells{QString::number(t.Target) + QLatin1Char(' ') +
                          (t.Units.empty() ? QStringLiteral("?") : QString::fromStdString(t.Units)),
                      QString::number(t.Count),
                      QString::number(t.Aborted + t.Interrupted),
                      any ? QString::fromStdString(t.MeanText()) : QStringLiteral("-"),
                      QString::fromStdString(t.StdDevText()),
                      figure(t.Min, 0),
                      figure(t.Max, 0)};
    if (t.Check) {
        cells << Fixed(t.Check->TneGrams, 1) + QStringLiteral(" g") << QString::number(t.Check->T1)
              << QString::number(t.Check->T2) << (t.Cpk ? Fixed(*t.Cpk, 2) : QStringLiteral("-"));
    } else {
        cells << QStringLiteral("-") << QStringLiteral("-") << QStringLiteral("-") << QStringLiteral("-");
    }
    cells << QString::fromStdString(t.Verdict());
    return cells;
}

namespace {

// Writes text line by line down a page, and starts a new page when it is full.
class PageWriter {
public:
    PageWriter(QPdfWriter &writer, QPainter &painter) : Writer(writer), Painter(painter) {
        Width = Painter.viewport().width();
        Height = Painter.viewport().height();
    }
    void Font(int points, bool bold = false) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(points);
        font.setBold(bold);
        // No ligatures: the report's text is then found and copied as typed.
        font.setStyleStrategy(QFont::PreferNoShaping);
        Painter.setFont(font);
    }
    int LineHeight() const { return Painter.fontMetrics().height(); }
    void Room(int height) {
        if (Y + height > Height) {
            Writer.newPage();
            Y = 0;
        }
    }
    // A paragraph, wrapped at the page's width.
    void Line(const QString &text, const QColor &colour = Qt::black) {
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
        const int height = Painter.boundingRect(QRect(0, 0, Width, 100000), flags, text).height();
        Room(height);
        Painter.setPen(colour);
        Painter.drawText(QRect(0, Y, Width, height), flags, text);
        Y += height;
    }
    // A row of cells in columns of the given widths (fractions of the page), the last coloured.
    void Row(const QStringList &cells, const std::vector<double> &widths, const QColor &last = Qt::black,
             bool rule = false) {
        Room(LineHeight());
        int x = 0;
        for (int i = 0; i < cells.size() && size_t(i) < widths.size(); ++i) {
            const int w = int(widths[size_t(i)] * Width);
            Painter.setPen(i == cells.size() - 1 ? last : QColor(Qt::black));
            const int align = (i == 0 || i == cells.size() - 1 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
            Painter.drawText(QRect(x, Y, w - LineHeight() / 3, LineHeight()), align, cells[i]);
            x += w;
        }
        Y += LineHeight();
        if (rule) {
            Painter.setPen(QPen(Qt::gray, 0));
            Painter.drawLine(0, Y, Width, Y);
        }
    }
    void Skip(int lines = 1) { Y += LineHeight() * lines; }

    int Width = 0;
    int Height = 0;
    int Y = 0;

private:
    QPdfWriter &Writer;
    QPainter &Painter;
};

} // namespace

QColor VerdictColour(const TargetReport &target) {
    if (!target.Check || target.Count == 0)
        return QColor(96, 96, 96);
    return target.Failures().empty() ? QColor(0, 120, 0) : QColor(190, 0, 0);
}

void PlotDeviations(QCustomPlot *chart, const std::vector<FillRecord> &fills, int tolerance) {
    chart->clearGraphs();
    chart->setBackground(Qt::white);
    chart->xAxis->setLabel(QStringLiteral("Fill"));
    chart->yAxis->setLabel(QStringLiteral("Deviation from its target (%1)").arg(AxisUnit(fills)));
    QSharedPointer<QCPAxisTickerFixed> whole(new QCPAxisTickerFixed);
    whole->setTickStep(1);
    whole->setScaleStrategy(QCPAxisTickerFixed::ssMultiples);
    chart->xAxis->setTicker(whole);

    // Set before the graphs are added: each legend item takes the font it finds.
    QFont small = chart->legend->font();
    small.setPointSize(8);
    chart->legend->setFont(small);
    QCPGraph *counted = AddGraph(chart, QStringLiteral("Fill"), QPen(QColor(0, 0, 255), 1),
                                 QCPScatterStyle(QCPScatterStyle::ssCircle, 5), QCPGraph::lsLine);
    QCPGraph *others = AddGraph(chart, QStringLiteral("Aborted or interrupted"), QPen(QColor(230, 120, 0), 2),
                                QCPScatterStyle(QCPScatterStyle::ssCross, 8), QCPGraph::lsNone);
    const QPen band(QColor(0, 128, 0), 1, Qt::DashLine);
    QCPGraph *upper =
        AddGraph(chart, QStringLiteral("Tolerance band"), band, QCPScatterStyle(), QCPGraph::lsStepCenter);
    QCPGraph *lower = AddGraph(chart, QString(), band, QCPScatterStyle(), QCPGraph::lsStepCenter);
    lower->removeFromLegend();
    QCPGraph *tne = AddGraph(chart, QStringLiteral("- TNE"), QPen(QColor(200, 0, 0), 1, Qt::DotLine), QCPScatterStyle(),
                             QCPGraph::lsStepCenter);
    QCPGraph *tne2 = AddGraph(chart, QStringLiteral("- 2 TNE"), QPen(QColor(120, 0, 0), 1, Qt::DashDotLine),
                              QCPScatterStyle(), QCPGraph::lsStepCenter);
    double low = 0, high = 0; // of the counted fills and the lines: what the plot is scaled to
    for (size_t i = 0; i < fills.size(); ++i) {
        const FillRecord &f = fills[i];
        const double x = double(i + 1);
        if (f.Counted()) {
            counted->addData(x, double(f.Deviation()));
            low = std::min(low, double(f.Deviation()));
            high = std::max(high, double(f.Deviation()));
        }
        const double width = tolerance > 0 ? double(tolerance) : std::abs(double(f.Target)) * 0.01;
        upper->addData(x, width);
        lower->addData(x, -width);
        high = std::max(high, width);
        low = std::min(low, -width);
        const std::optional<double> grams = GramsPerUnit(f.Units);
        const std::optional<double> error = grams ? TolerableNegativeError(double(f.Target) * *grams) : std::nullopt;
        if (error) {
            tne->addData(x, -*error / *grams);
            tne2->addData(x, -2 * *error / *grams);
            low = std::min(low, -2 * *error / *grams);
        }
    }
    // An aborted fill is often far off: it is marked at the plot's edge rather than squeezing the
    // rest into a line.
    const double margin = (high - low) * 0.08 + 1;
    for (size_t i = 0; i < fills.size(); ++i)
        if (!fills[i].Counted())
            others->addData(double(i + 1),
                            std::clamp(double(fills[i].Deviation()), low - margin * 0.5, high + margin * 0.5));
    chart->legend->setVisible(true);
    // One row along the top, above the fills.
    chart->legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
    chart->legend->setWrap(0);
    chart->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);
    const double last = std::max<double>(2, double(fills.size()));
    chart->xAxis->setRange(0.5, last + 0.5);
    // Room above for the legend.
    chart->yAxis->setRange(low - margin, high + margin + (high - low) * 0.35);
}

QString WriteFillsPdf(const QString &path, const ReportHeading &heading, const std::vector<FillRecord> &fills,
                      int tolerance) {
    QPdfWriter writer(path);
    writer.setResolution(150);
    writer.setTitle(QStringLiteral("Fill report"));
    writer.setCreator(QStringLiteral("Brimora Data logger"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                     QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&writer))
        return QStringLiteral("%1 cannot be written").arg(path);
    PageWriter page(writer, painter);

    page.Font(16, true);
    page.Line(QStringLiteral("Fill report"));
    page.Font(10);
    page.Line(QStringLiteral("Batch: %1").arg(heading.Batch.isEmpty() ? QStringLiteral("-") : heading.Batch));
    page.Line(QStringLiteral("Article: %1").arg(heading.Article.isEmpty() ? QStringLiteral("-") : heading.Article));
    if (!heading.MachineId.isEmpty())
        page.Line(QStringLiteral("Machine: %1").arg(heading.MachineId));
    if (!fills.empty())
        page.Line(
            QStringLiteral("Period: %1 to %2")
                .arg(QString::fromStdString(fills.front().EndTime), QString::fromStdString(fills.back().EndTime)));
    page.Line(QString::fromStdString(FillCountsLine(fills)));
    page.Skip();

    const std::vector<TargetReport> targets = ReportByTarget(fills);
    page.Font(12, true);
    page.Line(QStringLiteral("Per target"));
    page.Font(8);
    const std::vector<double> widths{0.10, 0.06, 0.06, 0.09, 0.07, 0.07, 0.07, 0.08, 0.06, 0.06, 0.06, 0.22};
    page.Row({QStringLiteral("Target"), QStringLiteral("Fills"), QStringLiteral("Not c."), QStringLiteral("Mean"),
              QStringLiteral("SD"), QStringLiteral("Min"), QStringLiteral("Max"), QStringLiteral("TNE"),
              QStringLiteral("< -TNE"), QStringLiteral("< -2TNE"), QStringLiteral("Cpk"), QStringLiteral("Verdict")},
             widths, Qt::black, true);
    for (const TargetReport &t : targets)
        page.Row(TargetCells(t), widths, VerdictColour(t));
    page.Font(9);
    for (const TargetReport &t : targets)
        if (!t.Failures().empty() || t.FewFills())
            page.Line(QString::fromStdString(t.Line()), VerdictColour(t));
    page.Skip();

    // The plot, as drawn in the window.
    QCustomPlot chart;
    PlotDeviations(&chart, fills, tolerance);
    // Drawn as a picture of a window-sized plot: its fonts and legend then keep the sizes they
    // were laid out with.
    const int plotHeight = page.Width / 2;
    page.Room(plotHeight);
    const QPixmap picture = chart.toPixmap(900, 450, 2.0);
    painter.drawPixmap(QRect(0, page.Y, page.Width, plotHeight), picture);
    page.Y += plotHeight + page.LineHeight();

    page.Font(12, true);
    page.Line(QStringLiteral("Fills"));
    page.Font(8);
    const std::vector<double> columns{0.06, 0.26, 0.10, 0.12, 0.10, 0.12, 0.12, 0.12};
    page.Row({QStringLiteral("No."), QStringLiteral("End time"), QStringLiteral("Container"), QStringLiteral("Kind"),
              QStringLiteral("Target"), QStringLiteral("Final net"), QStringLiteral("Deviation"), QString()},
             columns, Qt::black, true);
    for (size_t i = 0; i < fills.size(); ++i) {
        const FillRecord &f = fills[i];
        const QString state = f.Aborted       ? QStringLiteral("aborted")
                              : f.Interrupted ? QStringLiteral("interrupted")
                                              : QString();
        page.Row({QString::number(i + 1), QString::fromStdString(f.EndTime), QString::number(f.Container),
                  f.Automatic ? QStringLiteral("Automatic") : QStringLiteral("Manual"),
                  QString::number(f.Target) + QLatin1Char(' ') + QString::fromStdString(f.Units),
                  QString::number(f.FinalNet), QString::number(f.Deviation()), state},
                 columns, QColor(230, 120, 0));
    }
    page.Skip();
    page.Font(8);
    page.Line(QStringLiteral("An indication from the machine's own scale, not a legal verification."));
    if (!painter.end())
        return QStringLiteral("%1 could not be completed").arg(path);
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0)
        return QStringLiteral("%1 cannot be written").arg(path);
    return QString();
}

} // namespace brimora
