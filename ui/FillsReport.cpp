/*
 * Turns fill records into per-target texts, a deviation plot and a paged PDF. The text functions
 * build strings and colours from per-target reports, and the batch verdict is drawn from those
 * same reports. WriteFillsPdf first lays everything out through ReportPages, which stores drawings
 * page by page and tracks the height used so far, and then replays them through one painter,
 * because the footer needs the total page count. PlotDeviations fills whichever chart it is given;
 * the PDF calls it on an off-screen chart and places the result as a picture. Success is reported
 * as an empty string, failure as a translated message.
 */
#include "ui/FillsReport.h"
#include "ui/UiHelpers.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include "ui/Chart.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace brimora {

namespace {

// The unit of the plot's axis: the fills' own, or a neutral word when they differ.
QString AxisUnit(const std::vector<FillRecord> &fills) {
    QString unit;
    for (const FillRecord &f : fills) {
        // One fill without a unit, or two that differ, is enough for the neutral word, since a
        // single axis cannot name both: "g", "g" gives "g", while "g", "kg" stops at the second
        // fill.
        const QString own = QString::fromStdString(f.Units);
        if (own.isEmpty() || (!unit.isEmpty() && own != unit))
            return QCoreApplication::translate("brimora::FillsReport", "weight units");
        unit = own;
    }
    // Still empty here means there were no fills at all, so the axis falls back to the neutral
    // word as well.
    return unit.isEmpty() ? QCoreApplication::translate("brimora::FillsReport", "weight units") : unit;
}

// The chart owns the graph returned here: a later clearGraphs() deletes it, so the pointer must
// not be kept between two plots. addGraph() also enters it in the legend, with the font the legend
// has at that moment.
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

// Gives twelve cells in the order of the "Per target" columns in WriteFillsPdf, the verdict last
// because the last column wraps and takes the row's colour. Both lists must be changed together,
// as the table pairs cells and headers by position alone.
QStringList TargetCells(const TargetReport &t) {
    // With no counted fills, mean, min and max have no value, so a dash is shown rather than a
    // number that looks measured.
    const bool any = t.Count > 0;
    auto figure = [any](double value, int decimals) { return any ? Fixed(value, decimals) : QStringLiteral("-"); };
    QStringList cells{QString::number(t.Target) + QLatin1Char(' ') +
                          (t.Units.empty() ? QStringLiteral("?") : QString::fromStdString(t.Units)),
                      QString::number(t.Count),
                      QString::number(t.Aborted + t.Interrupted),
                      any ? ShownDecimal(t.MeanText()) : QStringLiteral("-"),
                      ShownDecimal(t.StdDevText()),
                      figure(t.Min, 0),
                      figure(t.Max, 0)};
    // Without a check there are no limits to compare with. Four dashes stand in for TNE, the two
    // counts and Cpk, so that the verdict still lands in its own column.
    if (t.Check) {
        cells << Fixed(t.Check->TneGrams, 1) + QStringLiteral(" g") << QString::number(t.Check->T1)
              << QString::number(t.Check->T2) << (t.Cpk ? Fixed(*t.Cpk, 2) : QStringLiteral("-"));
    } else {
        cells << QStringLiteral("-") << QStringLiteral("-") << QStringLiteral("-") << QStringLiteral("-");
    }
    cells << TargetVerdictText(t);
    return cells;
}

// The three sums are taken independently, so a record flagged both aborted and interrupted adds
// one to each of the two.
QString FillCountsText(const std::vector<FillRecord> &fills) {
    int64_t counted = 0, aborted = 0, interrupted = 0;
    for (const FillRecord &f : fills) {
        counted += f.Counted() ? 1 : 0;
        aborted += f.Aborted ? 1 : 0;
        interrupted += f.Interrupted ? 1 : 0;
    }
    return QCoreApplication::translate("brimora::FillsReport", "Fills: %1 (%2 aborted, %3 interrupted, not counted)")
        .arg(counted)
        .arg(aborted)
        .arg(interrupted);
}

// The order of the tests matters: no counted fills comes first, then no check, and only after both
// may t.Check be read. Failures are gathered rather than returned at the first one, so a target
// can read "fails: mean below nominal; 1 below nominal - 2 TNE".
QString TargetVerdictText(const TargetReport &t) {
    if (t.Count == 0)
        return QCoreApplication::translate("brimora::FillsReport", "no counted fills");
    if (!t.Check)
        return t.Units.empty()
                   ? QCoreApplication::translate("brimora::FillsReport", "not checked (unit not known)")
                   : QCoreApplication::translate("brimora::FillsReport", "not checked (target outside 5 g to 10 kg)");
    QStringList failures;
    if (!t.Check->MeanOk)
        failures << QCoreApplication::translate("brimora::FillsReport", "mean below nominal");
    // The same failed test is worded in two ways. With few fills a single one below nominal - TNE
    // fails the target, so the text says none is allowed; otherwise it names the 2.5 % share. Both
    // give the count T1.
    if (!t.Check->T1Ok)
        failures << (t.FewFills()
                         ? QCoreApplication::translate("brimora::FillsReport",
                                                       "%1 below nominal - TNE (none allowed with fewer than 40)")
                               .arg(t.Check->T1)
                         : QCoreApplication::translate("brimora::FillsReport",
                                                       "more than 2.5 % below nominal - TNE (%1)")
                               .arg(t.Check->T1));
    if (!t.Check->T2Ok)
        failures << QCoreApplication::translate("brimora::FillsReport", "%1 below nominal - 2 TNE").arg(t.Check->T2);
    if (failures.isEmpty())
        return QCoreApplication::translate("brimora::FillsReport", "passes");
    return QCoreApplication::translate("brimora::FillsReport", "fails: %1").arg(failures.join(QStringLiteral("; ")));
}

// Builds one sentence by appending the parts that have data: grams when there is a check,
// statistics when there are counted fills, limits when there are both. The verdict is appended in
// every case, so a target without counted fills still ends with a reason.
QString TargetLineText(const TargetReport &t) {
    const QString unit = t.Units.empty() ? QCoreApplication::translate("brimora::FillsReport", "(unit unknown)")
                                         : QString::fromStdString(t.Units);
    QString out = QCoreApplication::translate("brimora::FillsReport", "Target %1 %2").arg(t.Target).arg(unit);
    if (t.Check)
        out += QCoreApplication::translate("brimora::FillsReport", " (%1 g)").arg(Fixed(t.Check->NominalGrams, 1));
    // The translation call replaces %n itself and picks the plural form; %1 and %2 are left for
    // the two arg() calls after it.
    out += QCoreApplication::translate("brimora::FillsReport", ": %n fills (%1 aborted, %2 interrupted)", nullptr,
                                       Count(t.Count))
               .arg(t.Aborted)
               .arg(t.Interrupted);
    if (t.Count > 0)
        out += QCoreApplication::translate("brimora::FillsReport", ", mean %1 %2, SD %3, min %4, max %5")
                   .arg(ShownDecimal(t.MeanText()), unit, ShownDecimal(t.StdDevText()),
                        Fixed(t.Min, 0), Fixed(t.Max, 0));
    if (t.Check && t.Count > 0)
        out += QCoreApplication::translate("brimora::FillsReport",
                                           "; TNE %1 g, mean %2 g, %3 of %4 below nominal - TNE, %5 below nominal - 2 "
                                           "TNE, Cpk %6")
                   .arg(Fixed(t.Check->TneGrams, 1), ShownDecimal(t.MeanGramsText()))
                   .arg(t.Check->T1)
                   .arg(t.Check->Count)
                   .arg(t.Check->T2)
                   .arg(t.Cpk ? Fixed(*t.Cpk, 2) : QStringLiteral("-"));
    out += QStringLiteral(": ") + TargetVerdictText(t);
    if (t.FewFills() && t.Count > 0)
        out += QCoreApplication::translate("brimora::FillsReport",
                                           " (fewer than 40 fills: none may be below nominal - TNE)");
    return out;
}

namespace {

// Sizes are in points, so the pixels they come to depend on the device. This is why measuring goes
// through QFontMetrics with the report's device and not the screen's.
QFont ReportFont(qreal points, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(points);
    font.setBold(bold);
    // No ligatures: the report's text is then found and copied as typed.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// The report laid out page by page before anything is drawn, so that each page can say how many
// there are. Each page is a list of drawings; a table's header comes again at the top of a page.
class ReportPages {
public:
    using Drawing = std::function<void(QPainter &)>;

    // Width and height are in the device's pixels, and height is the part of the page the content
    // may use: the caller has already taken the footer off. The device is kept as a plain pointer
    // and must outlive this object.
    ReportPages(QPaintDevice *device, int width, int height) : Device(device), Width(width), Height(height) {}

    int LineHeight(const QFont &font) const { return QFontMetrics(font, Device).height(); }
    int TextWidth(const QFont &font, const QString &text) const {
        return QFontMetrics(font, Device).horizontalAdvance(text);
    }
    // The million-pixel height stands for "no limit", so the result is the full height of the
    // wrapped text. Width is kept at 1 or more because a narrow box less its padding could come
    // out at zero or below.
    int WrappedHeight(const QFont &font, int width, const QString &text) const {
        return QFontMetrics(font, Device)
            .boundingRect(QRect(0, 0, std::max(1, width), 1000000), Qt::AlignLeft | Qt::TextWordWrap, text)
            .height();
    }

    // Starts a new page when `height` does not fit on this one.
    void Room(int height) {
        // With Height 1000 and Y 950, a block of 60 moves to a new page. At Y 0 nothing moves: a
        // block taller than a whole page would fit no better on the next one, and would only leave
        // an empty page behind.
        if (Y > 0 && Y + height > Height)
            NewPage();
    }
    // Y is reset before Repeat runs, because the repeated header draws at Y and moves it down.
    // After this call Y is therefore not 0 while a table is being laid out.
    void NewPage() {
        Pages.emplace_back();
        Y = 0;
        if (Repeat)
            Repeat();
    }
    // Puts a drawing on the last page and leaves Y alone; the caller advances Y itself. Drawings
    // run long after the layout is over, so they must hold copies of what they use. They share one
    // painter, so each sets the font and pen it needs.
    void Add(Drawing drawing) { Pages.back().push_back(std::move(drawing)); }

    // A paragraph wrapped at the page's width.
    void Text(const QString &text, const QFont &font, const QColor &colour = Qt::black) {
        const int height = WrappedHeight(font, Width, text);
        // Room comes before the box is built, because it may start a new page and change Y. A
        // paragraph is not split: it moves to the next page as a whole.
        Room(height);
        const QRect box(0, Y, Width, height);
        Add([=](QPainter &p) {
            p.setFont(font);
            p.setPen(colour);
            p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        });
        Y += height;
    }
    // White text on a coloured band.
    void Band(const QString &text, const QFont &font, const QColor &colour) {
        // The padding is taken off the width before the text is measured and added twice to the
        // height, matching the adjusted box it is drawn in. A line height of 40 gives a padding of
        // 10 and a one-line band 60 high.
        const int pad = LineHeight(font) / 4;
        const int height = WrappedHeight(font, Width - 2 * pad, text) + 2 * pad;
        Room(height);
        const QRect box(0, Y, Width, height);
        Add([=](QPainter &p) {
            p.fillRect(box, colour);
            p.setFont(font);
            p.setPen(Qt::white);
            p.drawText(box.adjusted(pad, pad, -pad, -pad), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text);
        });
        Y += height;
    }
    // Moves down without asking for room. Y may then lie beyond the page's end, and the next
    // Room() starts the new page.
    void Skip(int height) { Y += height; }

    // Right is the default because most columns hold figures, whose digits then line up; text
    // columns ask for left.
    struct Column {
        QString Header;
        Qt::Alignment Align = Qt::AlignRight;
    };
    // A table whose columns are as wide as their widest text and apart; the last takes the rest
    // of the width and wraps. Its header comes again on every page it runs onto. `colours` gives
    // the last cell's colour per row (black when empty).
    void Table(const std::vector<Column> &columns, const std::vector<QStringList> &rows, const QFont &font,
               const std::vector<QColor> &colours = {}) {
        const QFont bold = [&] {
            QFont f = font;
            f.setBold(true);
            return f;
        }();
        const int gap = LineHeight(font); // between two columns
        // Drawn text may come out a little wider than measured: a figure must never wrap.
        const int slack = LineHeight(font) / 3;
        // The last column is left out of the measuring, as it gets what the others leave. Needs at
        // least one column, since widths.back() is set below.
        std::vector<int> widths(columns.size(), 0);
        for (size_t c = 0; c + 1 < columns.size(); ++c) {
            // A long header may wrap at its spaces; a short one and a figure never do.
            const QString &header = columns[c].Header;
            // In English, "< -2 TNE" has 8 characters and is measured whole, so it stays on one
            // line. "Not counted" has 11, so only its widest word counts and the header may take
            // two lines over a narrow column of figures.
            if (header.size() <= 8)
                widths[c] = TextWidth(bold, header);
            else
                for (const QString &word : header.split(QLatin1Char(' ')))
                    widths[c] = std::max(widths[c], TextWidth(bold, word));
            // A row may have fewer cells than there are columns; the missing ones do not affect
            // the width and are not drawn.
            for (const QStringList &row : rows)
                if (int(c) < row.size())
                    widths[c] = std::max(widths[c], TextWidth(font, row[int(c)]));
            // Added to the columns measured above so that the drawn text does not wrap when it
            // comes out wider than the metrics said.
            widths[c] += slack;
        }
        int used = 0;
        for (size_t c = 0; c + 1 < columns.size(); ++c)
            used += widths[c] + gap;
        // `used` holds a gap after each earlier column, so it is also where the last column
        // starts. With Width 1000, 700 used leaves 300; 900 used would leave 100, and the column
        // takes 1000 / 6 = 166 instead.
        widths.back() = std::max(Width / 6, Width - used);
        auto rowHeight = [&](const QStringList &cells, const QFont &f) {
            // Starts from one line, so that a row of empty cells still has a height; after that
            // the tallest wrapped cell decides.
            int height = LineHeight(f);
            for (size_t c = 0; c < columns.size() && int(c) < cells.size(); ++c)
                height = std::max(height, WrappedHeight(f, widths[c], cells[int(c)]));
            return height;
        };
        auto drawRow = [&](const QStringList &cells, const QFont &f, const QColor &last, bool rule) {
            // Draws at the current Y without asking for room, so callers must call Room() with the
            // same row height first. It is also what Repeat runs from inside NewPage(), where
            // asking for room again could start yet another page.
            const int height = rowHeight(cells, f);
            int x = 0;
            for (size_t c = 0; c < columns.size() && int(c) < cells.size(); ++c) {
                const QRect box(x, Y, widths[c], height);
                const QColor colour = c + 1 == columns.size() ? last : QColor(Qt::black);
                const Qt::Alignment align = columns[c].Align | Qt::AlignTop;
                const QString text = cells[int(c)];
                Add([=](QPainter &p) {
                    p.setFont(f);
                    p.setPen(colour);
                    p.drawText(box, int(align) | Qt::TextWordWrap, text);
                });
                x += widths[c] + gap;
            }
            Y += height;
            if (rule) {
                // Y and Width are copied into locals because the line is drawn later, when Y has
                // long moved on.
                const int y = Y + 1;
                const int width = Width;
                Add([=](QPainter &p) {
                    p.setPen(QPen(Qt::gray, 0));
                    p.drawLine(0, y, width, y);
                });
                // These 3 pixels hold the rule under the header and are the same 3 that
                // headerHeight adds below; the two must stay equal for the room asked to match the
                // room used.
                Y += 3;
            }
        };
        QStringList headers;
        for (const Column &c : columns)
            headers << c.Header;
        const int headerHeight = rowHeight(headers, bold) + 3;
        // The header and a first row together, then again on each page the table runs onto.
        Room(headerHeight + (rows.empty() ? 0 : rowHeight(rows.front(), font)));
        drawRow(headers, bold, Qt::black, true);
        // Holds references to this call's locals, so it may only exist while the rows are laid
        // out. The headers are copied into it.
        Repeat = [&, headers] { drawRow(headers, bold, Qt::black, true); };
        // Room is asked row by row, so a row is not split over two pages. When it starts a page,
        // the header is drawn there first and the row follows below it. Rows beyond the end of
        // `colours` are black.
        for (size_t r = 0; r < rows.size(); ++r) {
            Room(rowHeight(rows[r], font));
            drawRow(rows[r], font, r < colours.size() ? colours[r] : QColor(Qt::black), false);
        }
        // Without this reset, the next NewPage() after the table would call into locals that no
        // longer exist.
        Repeat = nullptr;
    }

    // These members are open to WriteFillsPdf, which places the plot and the signature lines by
    // reading and moving Y itself and finally walks through Pages.
    QPaintDevice *Device;
    int Width;
    int Height;
    // Distance in pixels from the top of the last page to where the next item goes.
    int Y = 0;
    // One empty page from the start, so that Add() has a page to put its drawing on before any
    // NewPage().
    std::vector<std::vector<Drawing>> Pages{1};

private:
    std::function<void()> Repeat; // the header of the table being laid out
};

} // namespace

// Names the batch after the first file, without its folder: three logs starting with a.csv give
// "logs a.csv and 2 more". An empty list leaves the place of the file name empty.
QString LogsBatchName(const QStringList &files) {
    QString name = QCoreApplication::translate("brimora::FillsReport", "logs %1")
                       .arg(files.isEmpty() ? QString() : QFileInfo(files.front()).fileName());
    if (files.size() > 1)
        name += QCoreApplication::translate("brimora::FillsReport", " and %1 more").arg(files.size() - 1);
    return name;
}

// One failing target settles the batch, so failures are looked at before anything else and are
// listed by target and unit. A pass needs at least one target that has both a check and counted
// fills; with neither a failure nor such a target, the result is the grey "No verdict yet".
BatchVerdict VerdictOfBatch(const std::vector<TargetReport> &targets) {
    QStringList failing;
    bool anyChecked = false;
    for (const TargetReport &t : targets) {
        anyChecked = anyChecked || (t.Check && t.Count > 0);
        if (!t.Failures().empty())
            failing << QStringLiteral("%1 %2").arg(t.Target).arg(QString::fromStdString(t.Units));
    }
    if (!failing.isEmpty())
        return {QCoreApplication::translate("brimora::FillsReport", "FAILS: target %1")
                    .arg(failing.join(QStringLiteral(", "))),
                QColor(190, 0, 0)};
    if (anyChecked)
        return {targets.size() == 1 ? QCoreApplication::translate("brimora::FillsReport", "PASSES")
                                    : QCoreApplication::translate("brimora::FillsReport", "ALL TARGETS PASS"),
                QColor(0, 120, 0)};
    return {QCoreApplication::translate("brimora::FillsReport", "No verdict yet"), QColor(96, 96, 96)};
}

// Chooses by the locale's territory, not its language: English in the United States gives Letter,
// English in the United Kingdom gives A4. Territories outside the list get A4.
QPageSize::PageSizeId ReportPageSize(const QLocale &locale) {
    static const QLocale::Territory letter[] = {QLocale::UnitedStates,      QLocale::Canada,    QLocale::Mexico,
                                                QLocale::Philippines,       QLocale::Chile,     QLocale::Colombia,
                                                QLocale::Venezuela,         QLocale::CostaRica, QLocale::Guatemala,
                                                QLocale::ElSalvador,        QLocale::Panama,    QLocale::PuertoRico,
                                                QLocale::DominicanRepublic, QLocale::Nicaragua};
    for (const QLocale::Territory territory : letter)
        if (locale.territory() == territory)
            return QPageSize::Letter;
    return QPageSize::A4;
}

// Grey is decided first, since a target without a check or counted fills has nothing to pass. The
// three colours are those of VerdictOfBatch, so a row and the band above it read alike; change
// them together.
QColor VerdictColour(const TargetReport &target) {
    if (!target.Check || target.Count == 0)
        return QColor(96, 96, 96);
    return target.Failures().empty() ? QColor(0, 120, 0) : QColor(190, 0, 0);
}

InspectionText InspectionTexts(const std::vector<FillRecord> &fills, const ArticleRules &rules) {
    // The tally has to see the whole list before View() is taken, as the plans and probabilities
    // describe the batch and not a single fill.
    InspectorsTally tally(rules);
    for (const FillRecord &f : fills)
        tally.Add(f);
    const InspectorsView view = tally.View();
    InspectionText out;
    const QString kind = view.Kind == InspectionKind::Destructive ? QCoreApplication::translate("brimora::FillsReport", "destructive")
                         : view.Kind == InspectionKind::Single
                             ? QCoreApplication::translate("brimora::FillsReport", "non-destructive, single sample")
                             : QCoreApplication::translate("brimora::FillsReport", "non-destructive");
    const QString book = view.Book == Rulebook::Uk ? QCoreApplication::translate("brimora::FillsReport", "UK, SI 2006/659") : QCoreApplication::translate("brimora::FillsReport", "EU, 76/211/EEC");
    // Takes a share from 0 to 1: 0.123 becomes 12.3 %.
    auto percent = [](double p) { return Fixed(100 * p, 1) + QStringLiteral(" %"); };
    size_t pulled = 0;
    for (const InspectorsTarget &t : view.Targets) {
        const ReferenceResult &r = t.Reference;
        const QString unit = QString::fromStdString(t.Quantity);
        QString plan;
        // Whole-lot plans are sorted out first because they have no sample to name. The last
        // branch reads Stages[1], so it relies on a sampling plan having one stage or at least
        // two. The second size is worded as a total that includes the first sample.
        if (r.Plan.WholeLot)
            plan = QCoreApplication::translate("brimora::FillsReport", "every fill checked (fewer than 100)");
        else if (r.Plan.Stages.size() == 1)
            plan = QCoreApplication::translate("brimora::FillsReport", "a sample of %1").arg(r.Plan.Stages[0].Size);
        else
            plan = QCoreApplication::translate("brimora::FillsReport", "a sample of %1, then %2 in all").arg(r.Plan.Stages[0].Size).arg(r.Plan.Stages[1].Size);
        // The target goes in by itself, being a number, and the four strings follow in one call
        // that fills %2 to %5.
        QString line = QCoreApplication::translate("brimora::FillsReport", "Inspection of target %1 %2 (%3, %4): %5").arg(t.Target).arg(QString::fromStdString(t.Units), book, kind, plan);
        if (t.Density)
            line += QCoreApplication::translate("brimora::FillsReport", "; by volume, density %1 g/ml at 20 °C, nominal %2 ml").arg(Fixed(*t.Density, 3), Fixed(t.Nominal, 1));
        // When every fill is checked the outcome is certain, so it reads accepted or rejected. A
        // sample leaves it to chance, so the probability of a rejection is given instead. The
        // sentence after it judges the batch itself and is added in both cases.
        line += r.Plan.WholeLot ? (r.WholeBatchOk ? QCoreApplication::translate("brimora::FillsReport", "; accepted") : QCoreApplication::translate("brimora::FillsReport", "; rejected"))
                                : QCoreApplication::translate("brimora::FillsReport", "; an inspection rejects the batch %1 of the time (count check %2)")
                                      .arg(percent(r.RejectProbability), percent(r.RejectProbabilityCount));
        line += r.WholeBatchOk ? QCoreApplication::translate("brimora::FillsReport", "; the batch meets the inspector's criteria") : QCoreApplication::translate("brimora::FillsReport", "; the batch fails the inspector's criteria");
        // Shows the scale's interval beside a fifth of the TNE, the two figures behind the remark:
        // a TNE of 15 puts 3 beside the interval. The decision itself comes ready in ScaleOk and
        // is not worked out again here.
        line += t.ScaleOk ? QCoreApplication::translate("brimora::FillsReport", "; scale fit (interval %1 %3, TNE/5 %2 %3)")
                                .arg(Fixed(t.ScaleInterval, 3), Fixed(t.Tne / 5, 3), unit)
                          : QCoreApplication::translate("brimora::FillsReport", "; the machine's scale cannot serve as the instrument for this nominal (interval %1 %3, "
                               "TNE/5 %2 %3): an indication only")
                                .arg(Fixed(t.ScaleInterval, 3), Fixed(t.Tne / 5, 3), unit);
        out.Targets << line;
        // Each entry adds one line to Pull and one to `pulled`, so the number in the heading is
        // the number of lines in the annex, over all targets.
        for (const PullEntry &p : t.Pull) {
            out.Pull << QCoreApplication::translate("brimora::FillsReport", "Container %1, %2, target %3 %4: %5 %6, short by %7 %6%8")
                            .arg(p.Container)
                            .arg(QString::fromStdString(p.EndTime))
                            .arg(t.Target)
                            .arg(QString::fromStdString(t.Units), Fixed(p.Quantity, 2), unit, Fixed(p.Shortfall, 2),
                                 p.BelowTwoTne ? QCoreApplication::translate("brimora::FillsReport", " (below nominal - 2 TNE)") : QCoreApplication::translate("brimora::FillsReport", " (below nominal - TNE)"));
            ++pulled;
        }
    }
    if (view.OverTenThousand())
        out.Targets << QCoreApplication::translate("brimora::FillsReport", "More than 10,000 fills: a batch checked other than at the end of the line is at most 10,000 "
                          "packages.");
    // Set even when nothing is to be pulled, so the heading then states zero.
    out.PullHeading = QCoreApplication::translate("brimora::FillsReport",
                                                  "%n fills to pull (no package more than 2 TNE short may bear the e-mark)",
                                                  nullptr, Count(pulled));
    return out;
}

// Tries three columns, then two, and settles for one whatever its width. Items run along the rows,
// so item i stands in column i % columns, and a column is as wide as its widest item. With widths
// 100, 200, 120, 60, 60, margins of 12 and spacing of 5, three columns need 442 and two need 337,
// so a chart 400 wide gets two.
void FitLegendColumns(QCustomPlot *chart) {
    QCPLegend *legend = chart->legend;
    std::vector<int> widths;
    for (int i = 0; i < legend->itemCount(); ++i)
        if (QCPAbstractLegendItem *item = legend->item(i))
            widths.push_back(item->minimumOuterSizeHint().width());
    int columns = 3;
    for (; columns > 1; --columns) {
        int total = legend->margins().left() + legend->margins().right() + legend->columnSpacing() * (columns - 1);
        for (int column = 0; column < columns; ++column) {
            int widest = 0;
            for (size_t i = size_t(column); i < widths.size(); i += size_t(columns))
                widest = std::max(widest, widths[i]);
            total += widest;
        }
        if (total <= chart->width())
            break;
    }
    // Rearranging is skipped when nothing changes. setWrap() alone does not move items already
    // placed; the `true` given to setFillOrder() does, so the two calls belong in this order.
    if (legend->wrap() != columns || legend->fillOrder() != QCPLayoutGrid::foColumnsFirst) {
        legend->setWrap(columns);
        legend->setFillOrder(QCPLayoutGrid::foColumnsFirst, true);
    }
}

// Can be called again on the same chart: the graphs are dropped and rebuilt, and the legend is
// moved only the first time. `tolerance` is in the fills' own unit; zero or less means 1 % of each
// fill's target.
void PlotDeviations(QCustomPlot *chart, const std::vector<FillRecord> &fills, int tolerance) {
    chart->clearGraphs();
    chart->setBackground(Qt::white);
    chart->xAxis->setLabel(QCoreApplication::translate("brimora::FillsReport", "Fill"));
    // Short enough to stay whole along a low plot.
    chart->yAxis->setLabel(QCoreApplication::translate("brimora::FillsReport", "Deviation (%1)").arg(AxisUnit(fills)));
    // A step of 1 that may only grow to multiples of 1 keeps the ticks on whole fill numbers, as
    // there is no fill 2.5.
    QSharedPointer<QCPAxisTickerFixed> whole(new QCPAxisTickerFixed);
    whole->setTickStep(1);
    whole->setScaleStrategy(QCPAxisTickerFixed::ssMultiples);
    chart->xAxis->setTicker(whole);

    // Set before the graphs are added: each legend item takes the font it finds.
    QFont small = chart->legend->font();
    small.setPointSize(8);
    chart->legend->setFont(small);
    QCPGraph *counted =
        AddGraph(chart, QCoreApplication::translate("brimora::FillsReport", "Fill"), QPen(QColor(0, 0, 255), 1),
                 QCPScatterStyle(QCPScatterStyle::ssCircle, 5), QCPGraph::lsLine);
    QCPGraph *others =
        AddGraph(chart, QCoreApplication::translate("brimora::FillsReport", "Aborted or interrupted"),
                 QPen(QColor(230, 120, 0), 2), QCPScatterStyle(QCPScatterStyle::ssCross, 8), QCPGraph::lsNone);
    const QPen band(QColor(0, 128, 0), 1, Qt::DashLine);
    QCPGraph *upper = AddGraph(chart, QCoreApplication::translate("brimora::FillsReport", "Tolerance band"), band,
                               QCPScatterStyle(), QCPGraph::lsStepCenter);
    // The band is two graphs with one meaning, so the lower one is taken out of the legend and the
    // upper one names both.
    QCPGraph *lower = AddGraph(chart, QString(), band, QCPScatterStyle(), QCPGraph::lsStepCenter);
    lower->removeFromLegend();
    QCPGraph *tne = AddGraph(chart, QCoreApplication::translate("brimora::FillsReport", "- TNE"),
                             QPen(QColor(200, 0, 0), 1, Qt::DotLine), QCPScatterStyle(), QCPGraph::lsStepCenter);
    QCPGraph *tne2 = AddGraph(chart, QCoreApplication::translate("brimora::FillsReport", "- 2 TNE"),
                              QPen(QColor(120, 0, 0), 1, Qt::DashDotLine), QCPScatterStyle(), QCPGraph::lsStepCenter);
    // Starting both at 0 keeps the zero line inside the plot and guarantees low <= high for the
    // clamp below, also when there are no fills.
    double low = 0, high = 0; // of the counted fills and the lines: what the plot is scaled to
    for (size_t i = 0; i < fills.size(); ++i) {
        const FillRecord &f = fills[i];
        const double x = double(i + 1);
        if (f.Counted()) {
            counted->addData(x, double(f.Deviation()));
            low = std::min(low, double(f.Deviation()));
            high = std::max(high, double(f.Deviation()));
        }
        // The limits are added per fill because targets may change within a batch: with no
        // tolerance set, a target of 500 gives 5 either way and a target of 1000 gives 10. The
        // step style then changes the line halfway between the two fills.
        const double width = tolerance > 0 ? double(tolerance) : std::abs(double(f.Target)) * 0.01;
        upper->addData(x, width);
        lower->addData(x, -width);
        high = std::max(high, width);
        low = std::min(low, -width);
        // The tolerable error is worked out in grams and divided back into the fill's unit for the
        // axis: at 1000 grams per unit, an error of 15 g is drawn at -0.015. An unknown unit, or a
        // weight that has no error defined, adds no point to the two TNE lines for that fill.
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
    // A second pass, because the edge is known only once the counted fills and limits have set low
    // and high. With low -30 and high 5 the margin is 35 * 0.08 + 1 = 3.8, the axis runs from
    // -33.8 to 8.8, and a fill at -400 is marked at -31.9, still inside the frame. The + 1 keeps
    // the axis from having no height when there are no fills.
    for (size_t i = 0; i < fills.size(); ++i)
        if (!fills[i].Counted())
            others->addData(double(i + 1),
                            std::clamp(double(fills[i].Deviation()), low - margin * 0.5, high + margin * 0.5));
    chart->legend->setVisible(true);
    // Above the plot, off the fills: in rows of three, or fewer when the plot is too narrow.
    if (chart->legend->layout() != chart->plotLayout()) {
        // The legend must leave the inset layout before it can join the plot's grid. The new row 0
        // pushes the plot down by one, and the tiny stretch factor keeps that row at the height
        // the legend needs.
        chart->axisRect()->insetLayout()->take(chart->legend);
        chart->plotLayout()->insertRow(0);
        chart->plotLayout()->addElement(0, 0, chart->legend);
        chart->plotLayout()->setRowStretchFactor(0, 0.001);
        chart->legend->setBorderPen(Qt::NoPen);
        chart->legend->setMargins(QMargins(6, 2, 6, 0));
    }
    FitLegendColumns(chart);
    // At least two positions wide, so that a single fill does not fill the plot's whole width; the
    // half on either side keeps the first and last marks off the frame.
    const double last = std::max<double>(2, double(fills.size()));
    chart->xAxis->setRange(0.5, last + 0.5);
    chart->yAxis->setRange(low - margin, high + margin);
}

// Lays out, then draws; nothing is painted until the loop over the pages near the end. An empty
// result means the file was written. QCustomPlot is a widget, so this must run in the GUI thread.
QString WriteFillsPdf(const QString &path, const ReportHeading &heading, const std::vector<FillRecord> &fills,
                      int tolerance, const ArticleRules &rules) {
    QPdfWriter writer(path);
    // Resolution and page layout come before painter.begin(), because the viewport and the font
    // metrics used for the layout follow from them. At 150 dots per inch, A4 less its margins is
    // 180 by 270 mm, or about 1063 by 1594 pixels.
    writer.setResolution(150);
    writer.setTitle(QCoreApplication::translate("brimora::FillsReport", "Fill report"));
    writer.setCreator(QStringLiteral("Brimora Data logger"));
    writer.setPageLayout(QPageLayout(QPageSize(ReportPageSize(QLocale::system())), QPageLayout::Portrait,
                                     QMarginsF(15, 15, 15, 12), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&writer))
        return QCoreApplication::translate("brimora::FillsReport", "%1 cannot be written").arg(path);
    const QFont footerFont = ReportFont(7.5);
    // Two text lines are set aside for the footer and taken off the height given to the pages, so
    // content that was given room does not run into it.
    const int footerHeight = QFontMetrics(footerFont, &writer).height() * 2;
    ReportPages pages(&writer, painter.viewport().width(), painter.viewport().height() - footerHeight);
    const int line = pages.LineHeight(ReportFont(10));
    const QDateTime made = heading.Made.isValid() ? heading.Made : QDateTime::currentDateTime();
    const QString madeText = made.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    const QString batch = heading.Batch.isEmpty() ? QStringLiteral("-") : heading.Batch;
    const std::vector<TargetReport> targets = ReportByTarget(fills);

    pages.Text(QCoreApplication::translate("brimora::FillsReport", "Fill report"), ReportFont(16, true));
    pages.Skip(line / 3);
    // Logs changed since they were written are said before anything read from them.
    int changed = 0;
    // A log that could not be read counts as changed too, since nothing can be shown about it.
    // This is the same test as `intact` further down, so the number in the band equals the number
    // of logs marked red under "Made from".
    for (const ReportSource &source : heading.Sources)
        changed += !source.Read || source.Chain.Result != ChainVerdict::State::Intact ? 1 : 0;
    if (changed > 0) {
        pages.Band(QCoreApplication::translate("brimora::FillsReport",
                                               "NOT INTACT: %1 of %2 logs are not as they were written, or cannot be "
                                               "shown to be (see \"Made from\")")
                       .arg(changed)
                       .arg(heading.Sources.size()),
                   ReportFont(11, true), QColor(200, 40, 40));
        pages.Skip(line / 3);
    }
    const QFont text = ReportFont(10);
    pages.Text(QCoreApplication::translate("brimora::FillsReport", "Batch: %1").arg(batch), text);
    pages.Text(QCoreApplication::translate("brimora::FillsReport", "Article: %1")
                   .arg(heading.Article.isEmpty() ? QStringLiteral("-") : heading.Article),
               text);
    if (!heading.MachineId.isEmpty())
        pages.Text(QCoreApplication::translate("brimora::FillsReport", "Machine: %1").arg(heading.MachineId), text);
    // front() and back() need at least one fill. The period is simply the first and last record's
    // end time, so it is right when the fills come in order of time.
    if (!fills.empty())
        pages.Text(
            QCoreApplication::translate("brimora::FillsReport", "Period: %1 to %2")
                .arg(QString::fromStdString(fills.front().EndTime), QString::fromStdString(fills.back().EndTime)),
            text);
    if (!heading.Operator.isEmpty())
        pages.Text(QCoreApplication::translate("brimora::FillsReport", "Operator: %1").arg(heading.Operator), text);
    pages.Text(QCoreApplication::translate("brimora::FillsReport", "Report made: %1 by Brimora Data logger %2")
                   .arg(madeText, QStringLiteral(BRIMORA_VERSION)),
               text);
    if (!heading.Sources.empty()) {
        pages.Skip(line / 3);
        pages.Text(QCoreApplication::translate("brimora::FillsReport", "Made from"), ReportFont(10, true));
        for (const ReportSource &source : heading.Sources) {
            const bool intact = source.Read && source.Chain.Result == ChainVerdict::State::Intact;
            pages.Text(QString::fromStdString(source.Path), ReportFont(8));
            pages.Text(QStringLiteral("SHA-256 %1: %2")
                           .arg(QString::fromStdString(source.Sha256),
                                QString::fromStdString(source.Read ? source.Chain.Text() : "cannot be read")),
                       ReportFont(8), intact ? QColor(Qt::black) : QColor(200, 40, 40));
        }
    }
    pages.Skip(line / 2);
    const BatchVerdict verdict = VerdictOfBatch(targets);
    pages.Band(verdict.Text, ReportFont(14, true), verdict.Colour);
    pages.Skip(line / 3);
    pages.Text(FillCountsText(fills), text);
    pages.Skip(line);

    // Asks for the heading together with some lines below it, so that the heading does not stay
    // behind alone at the foot of a page. The same is done for the later sections.
    pages.Room(line * 5);
    pages.Text(QCoreApplication::translate("brimora::FillsReport", "Per target"), ReportFont(12, true));
    std::vector<QStringList> rows;
    std::vector<QColor> colours;
    for (const TargetReport &t : targets) {
        rows.push_back(TargetCells(t));
        colours.push_back(VerdictColour(t));
    }
    pages.Table({{QCoreApplication::translate("brimora::FillsReport", "Target"), Qt::AlignLeft},
                 {QCoreApplication::translate("brimora::FillsReport", "Fills")},
                 {QCoreApplication::translate("brimora::FillsReport", "Not counted")},
                 {QCoreApplication::translate("brimora::FillsReport", "Mean")},
                 {QCoreApplication::translate("brimora::FillsReport", "SD")},
                 {QCoreApplication::translate("brimora::FillsReport", "Min")},
                 {QCoreApplication::translate("brimora::FillsReport", "Max")},
                 {QCoreApplication::translate("brimora::FillsReport", "TNE")},
                 {QCoreApplication::translate("brimora::FillsReport", "< -TNE")},
                 {QCoreApplication::translate("brimora::FillsReport", "< -2 TNE")},
                 {QCoreApplication::translate("brimora::FillsReport", "Cpk")},
                 {QCoreApplication::translate("brimora::FillsReport", "Verdict"), Qt::AlignLeft}},
                rows, ReportFont(8), colours);
    pages.Skip(line / 2);
    // Targets that pass with enough fills are left to their table row; the full line appears where
    // there is a failure to explain or few fills to point out.
    for (const TargetReport &t : targets)
        if (!t.Failures().empty() || t.FewFills())
            pages.Text(TargetLineText(t), ReportFont(8.5), VerdictColour(t));
    pages.Skip(line);
    const InspectionText inspection = InspectionTexts(fills, rules);
    if (!inspection.Targets.isEmpty()) {
        pages.Room(line * 4);
        pages.Text(QCoreApplication::translate("brimora::FillsReport", "As an inspector checks it"), ReportFont(12, true));
        for (const QString &l : inspection.Targets)
            pages.Text(l, ReportFont(8.5));
        pages.Text(inspection.PullHeading, ReportFont(8.5));
        pages.Skip(line);
    }

    // The plot, as drawn in the window: a picture of a window-sized plot keeps the sizes its
    // fonts and legend were laid out with.
    QCustomPlot chart;
    PlotDeviations(&chart, fills, tolerance);
    // Half the width, the same 2:1 shape as the 900 by 450 picture, so it is not distorted when
    // scaled into the box. The factor 2.0 makes it 1800 by 900 pixels, more than the roughly 1063
    // the width of an A4 page has here.
    const int plotHeight = pages.Width / 2;
    pages.Room(plotHeight);
    const QPixmap picture = chart.toPixmap(900, 450, 2.0);
    // Built after Room(), which may have moved Y to the top of a new page. Add() does not advance
    // Y, so that is done by hand just below.
    const QRect plotBox(0, pages.Y, pages.Width, plotHeight);
    pages.Add([=](QPainter &p) { p.drawPixmap(plotBox, picture); });
    pages.Y += plotHeight + line;

    pages.Room(line * 4);
    pages.Text(QCoreApplication::translate("brimora::FillsReport", "Fills"), ReportFont(12, true));
    // Reusing both lists is fine, as the drawings of the first table hold copies of their texts
    // and colours.
    rows.clear();
    colours.clear();
    for (size_t i = 0; i < fills.size(); ++i) {
        const FillRecord &f = fills[i];
        // Aborted wins when both flags are set, as the column has room for one state. Counted
        // fills get an empty text, so the orange set for the row is seen only on the others.
        const QString state = f.Aborted       ? QCoreApplication::translate("brimora::FillsReport", "aborted")
                              : f.Interrupted ? QCoreApplication::translate("brimora::FillsReport", "interrupted")
                                              : QString();
        // The number is the fill's place in the list starting from 1, the same as its position on
        // the plot's axis, so a mark on the plot can be looked up here.
        rows.push_back({QString::number(i + 1), QString::fromStdString(f.EndTime), QString::number(f.Container),
                        f.Automatic ? QCoreApplication::translate("brimora::FillsReport", "Automatic")
                                    : QCoreApplication::translate("brimora::FillsReport", "Manual"),
                        QString::number(f.Target) + QLatin1Char(' ') + QString::fromStdString(f.Units),
                        QString::number(f.FinalNet), QString::number(f.Deviation()), state});
        colours.push_back(QColor(230, 120, 0));
    }
    pages.Table({{QCoreApplication::translate("brimora::FillsReport", "No.")},
                 {QCoreApplication::translate("brimora::FillsReport", "End time"), Qt::AlignLeft},
                 {QCoreApplication::translate("brimora::FillsReport", "Container")},
                 {QCoreApplication::translate("brimora::FillsReport", "Kind"), Qt::AlignLeft},
                 {QCoreApplication::translate("brimora::FillsReport", "Target")},
                 {QCoreApplication::translate("brimora::FillsReport", "Final net")},
                 {QCoreApplication::translate("brimora::FillsReport", "Deviation")},
                 {QString(), Qt::AlignLeft}},
                rows, ReportFont(8), colours);
    pages.Skip(line);
    if (!inspection.Pull.isEmpty()) {
        pages.Room(line * 4);
        pages.Text(QCoreApplication::translate("brimora::FillsReport", "Annex: fills to pull"), ReportFont(12, true));
        for (const QString &l : inspection.Pull)
            pages.Text(l, ReportFont(8.5));
        pages.Skip(line);
    }
    pages.Text(QCoreApplication::translate("brimora::FillsReport",
                                           "An indication from the machine's own scale, not a legal verification."),
               ReportFont(8));

    // Where the person who checked the batch signs: kept together on one page.
    const QFont signFont = ReportFont(10);
    const int signRow = line * 3;
    // With a line of 30 a signing row is 90, so 330 is asked for, or 390 with a recorded release.
    // It covers the gap, the heading and the three rows in one request; asking row by row could
    // part the signature from its date.
    pages.Room(line * (heading.Release ? 4 : 2) + signRow * 3);
    pages.Skip(line);
    pages.Text(QCoreApplication::translate("brimora::FillsReport", "Checked and released"), ReportFont(12, true));
    if (heading.Release) {
        // As recorded in the audit trail; the ink lines stay for the signature.
        const ReleaseNote &r = *heading.Release;
        // Name and time go in with one call, which replaces both places in one pass, so a name
        // that itself contains "%2" stays as typed. The remark is filled in separately and
        // appended for the same reason.
        pages.Text(QCoreApplication::translate("brimora::FillsReport", "Recorded: checked and released by %1 at %2")
                           .arg(r.Name, r.Time) +
                       (r.Remark.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(r.Remark)),
                   signFont);
    }
    for (const QString &label : {QCoreApplication::translate("brimora::FillsReport", "Checked by"),
                                 QCoreApplication::translate("brimora::FillsReport", "Date"),
                                 QCoreApplication::translate("brimora::FillsReport", "Signature")}) {
        // With Y 100, a line of 30 and rows of 90, the ink line lies at 175 and the label between
        // 145 and 175, which leaves 45 above the label for handwriting.
        const int y = pages.Y + signRow - line / 2;
        // Measured once on "Signature: " and used for the three labels, so that the ink lines
        // start at the same place.
        const int labelWidth =
            pages.TextWidth(signFont, QCoreApplication::translate("brimora::FillsReport", "Signature: ")) + line;
        const int width = pages.Width;
        pages.Add([=](QPainter &p) {
            p.setFont(signFont);
            p.setPen(Qt::black);
            p.drawText(QRect(0, y - line, labelWidth, line), Qt::AlignLeft | Qt::AlignBottom, label + QLatin1Char(':'));
            p.setPen(QPen(Qt::black, 0));
            p.drawLine(labelWidth, y, width * 2 / 3, y);
        });
        pages.Y += signRow;
    }

    // Every page: what it belongs to, and "Page n of m".
    const int count = int(pages.Pages.size());
    const int footerTop = painter.viewport().height() - footerHeight + footerHeight / 4;
    for (int n = 0; n < count; ++n) {
        // begin() has already opened the first page, so a new one is started from the second on.
        if (n > 0)
            writer.newPage();
        for (const ReportPages::Drawing &drawing : pages.Pages[size_t(n)])
            drawing(painter);
        // The rule lies a quarter of the footer's height below the content area, and the text gets
        // the other three quarters: of 40 pixels, 10 are space and 30 are for the text.
        const QRect footer(0, footerTop, pages.Width, footerHeight - footerHeight / 4);
        // The drawings just run leave their own pen and font in the painter, so the footer sets
        // its own on every page.
        painter.setPen(QPen(Qt::gray, 0));
        painter.drawLine(0, footerTop, pages.Width, footerTop);
        painter.setFont(footerFont);
        painter.setPen(QColor(64, 64, 64));
        painter.drawText(
            footer, Qt::AlignLeft | Qt::AlignVCenter,
            QCoreApplication::translate("brimora::FillsReport", "Fill report, batch %1, made %2").arg(batch, madeText));
        painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter,
                         QCoreApplication::translate("brimora::FillsReport", "Page %1 of %2").arg(n + 1).arg(count));
    }
    // end() finishes the document, so the file can be judged only after it. The check that follows
    // looks at the disk itself and treats a missing or empty file as not written.
    if (!painter.end())
        return QCoreApplication::translate("brimora::FillsReport", "%1 could not be completed").arg(path);
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0)
        return QCoreApplication::translate("brimora::FillsReport", "%1 cannot be written").arg(path);
    return QString();
}

} // namespace brimora
