#include "UnitFills.h"
#include "ui_UnitFills.h"

#include <QHeaderView>
#include <QShowEvent>

#include <qcustomplot.h>

#include <cmath>

namespace brimora {

namespace {

const char *const Columns[] = {"END TIME",  "CONTAINER NUMBER", "KIND",      "TARGET",  "DURATION",
                               "NET AT STOP", "FINAL NET",      "DEVIATION", "ABORTED", "INTERRUPTED"};
constexpr int ColumnCount = int(sizeof Columns / sizeof *Columns);

QString Fixed(double value, int decimals) { return QString::number(value, 'f', decimals); }

} // namespace

int FillsTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(Fills.size()); }

int FillsTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant FillsTableModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= int(Fills.size()))
        return QVariant();
    const FillRecord &r = Fills[size_t(index.row())];
    if (role == Qt::TextAlignmentRole)
        return index.column() == 0 || index.column() == 2 ? QVariant() : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
    case 0:
        return QString::fromStdString(r.EndTime);
    case 1:
        return QString::number(r.Container);
    case 2:
        return r.Automatic ? QStringLiteral("Automatic") : QStringLiteral("Manual");
    case 3:
        return QString::number(r.Target);
    case 4:
        return QString::number(r.Duration);
    case 5:
        return QString::number(r.NetAtStop);
    case 6:
        return QString::number(r.FinalNet);
    case 7:
        return QString::number(r.Deviation());
    case 8:
        return r.Aborted ? QStringLiteral("aborted") : QString();
    default:
        return r.Interrupted ? QStringLiteral("interrupted") : QString();
    }
}

QVariant FillsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal && section >= 0 && section < ColumnCount)
        return QString::fromLatin1(Columns[section]);
    return orientation == Qt::Vertical ? QVariant(section + 1) : QVariant();
}

void FillsTableModel::Append(const FillRecord &record) {
    beginInsertRows(QModelIndex(), int(Fills.size()), int(Fills.size()));
    Fills.push_back(record);
    endInsertRows();
}

void FillsTableModel::Clear() {
    beginResetModel();
    Fills.clear();
    endResetModel();
}

TFormFills::TFormFills(QWidget *parent) : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::TFormFills>()) {
    ui->setupUi(this);
    Model = new FillsTableModel(this);
    ui->TableFills->setModel(Model);
    ui->TableFills->verticalHeader()->setVisible(false);
    ui->TableFills->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    QCustomPlot *chart = ui->ChartFills;
    chart->setBackground(Qt::white);
    chart->setInteractions(QCP::Interactions());
    chart->xAxis->setLabel(QStringLiteral("Fill"));
    chart->yAxis->setLabel(QStringLiteral("Final net weight"));
    // Graph 0: the fills; 1: the target; 2 and 3: the tolerance band; 4: nominal - TNE.
    QCPGraph *fills = chart->addGraph();
    fills->setPen(QPen(QColor(0, 0, 255), 1));
    fills->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, 5));
    const QPen target(QColor(0, 128, 0), 1);
    const QPen band(QColor(0, 128, 0), 1, Qt::DashLine);
    const QPen tne(QColor(200, 0, 0), 1, Qt::DotLine);
    for (const QPen &pen : {target, band, band, tne})
        chart->addGraph()->setPen(pen);
    connect(ui->SpinEditTolerance, &QSpinBox::valueChanged, this, &TFormFills::SpinEditToleranceChange);
    Refresh();
}

TFormFills::~TFormFills() = default;

void TFormFills::StartConnection(const QString &units) {
    Units = units;
    Model->Clear();
    Refresh();
}

void TFormFills::AddFill(const FillRecord &record) {
    Model->Append(record);
    ui->TableFills->scrollToBottom();
    // Fills come a few a minute: the summary and plot are rebuilt at once when shown, else later.
    if (isVisible())
        Refresh();
    else
        Dirty = true;
}

void TFormFills::SpinEditToleranceChange() { Refresh(); }

void TFormFills::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (Dirty)
        Refresh();
}

QString TFormFills::StatisticsText() const { return ui->LabelStatistics->text(); }

QString TFormFills::VerdictText() const { return ui->LabelVerdict->text(); }

void TFormFills::Refresh() {
    Dirty = false;
    const std::vector<FillRecord> &fills = Model->Records();
    const int tolerance = ui->SpinEditTolerance->value();
    const FillStatistics st =
        ComputeStatistics(fills, tolerance > 0 ? std::optional<double>(tolerance) : std::optional<double>());
    size_t aborted = 0, interrupted = 0;
    for (const FillRecord &f : fills) {
        aborted += f.Aborted ? 1 : 0;
        interrupted += f.Interrupted ? 1 : 0;
    }
    QString text =
        QStringLiteral("Fills: %1 (%2 aborted, %3 interrupted, not counted)").arg(st.Count).arg(aborted).arg(interrupted);
    if (st.Count > 0)
        text += QStringLiteral("\nMean: %1 %2   Standard deviation: %3\nMinimum: %4   Maximum: %5\n"
                               "Mean deviation: %6 %2   Within tolerance: %7 %")
                    .arg(Fixed(st.Mean, 2), Units, Fixed(st.StdDev, 2), Fixed(st.Min, 0), Fixed(st.Max, 0),
                         Fixed(st.MeanDeviation, 2), Fixed(st.ShareWithinTolerance * 100, 1));
    ui->LabelStatistics->setText(text);

    QStringList verdicts;
    const std::vector<PrepackageCheck> checks = CheckPrepackages(fills);
    for (const PrepackageCheck &c : checks)
        verdicts << QStringLiteral("Target %1 %2: TNE %3 g; mean %4 g; %5 of %6 below nominal - TNE, %7 below nominal "
                                   "- 2 TNE: %8")
                        .arg(c.Target)
                        .arg(QString::fromStdString(c.Units), Fixed(c.TneGrams, 1), Fixed(c.MeanGrams, 2))
                        .arg(c.T1)
                        .arg(c.Count)
                        .arg(c.T2)
                        .arg(c.Passed() ? QStringLiteral("passes") : QStringLiteral("fails"));
    if (verdicts.isEmpty())
        verdicts << QStringLiteral("Prepackage check: no fills with a target between 5 g and 10 kg.");
    ui->LabelVerdict->setText(verdicts.join(QLatin1Char('\n')));

    QCustomPlot *chart = ui->ChartFills;
    QVector<double> x, y;
    for (size_t i = 0; i < fills.size(); ++i) {
        if (!fills[i].Counted())
            continue;
        x << double(i + 1);
        y << double(fills[i].FinalNet);
    }
    chart->graph(0)->setData(x, y, true);
    // The lines of the latest target, across the whole plot.
    const double last = std::max<double>(2, double(fills.size()));
    auto line = [&](int graph, std::optional<double> level) {
        if (level)
            chart->graph(graph)->setData({1, last}, {*level, *level}, true);
        else
            chart->graph(graph)->data()->clear();
    };
    const std::optional<double> target = fills.empty() ? std::nullopt : std::optional<double>(fills.back().Target);
    const double band = target ? (tolerance > 0 ? double(tolerance) : std::abs(*target) * 0.01) : 0;
    line(1, target);
    line(2, target ? std::optional<double>(*target + band) : std::nullopt);
    line(3, target ? std::optional<double>(*target - band) : std::nullopt);
    std::optional<double> lowest;
    const std::optional<double> grams = GramsPerUnit(Units.toStdString());
    if (target && grams)
        if (const std::optional<double> tne = TolerableNegativeError(*target * *grams))
            lowest = *target - *tne / *grams;
    line(4, lowest);
    chart->rescaleAxes();
    chart->xAxis->setRange(0, last + 1);
    const QCPRange r = chart->yAxis->range();
    chart->yAxis->setRange(r.lower - 1 - r.size() * 0.05, r.upper + 1 + r.size() * 0.05);
    if (isVisible())
        chart->replot(QCustomPlot::rpQueuedReplot);
}

} // namespace brimora
