#include "UnitFills.h"
#include "ui_UnitFills.h"

#include "FillsReport.h"
#include "UiHelpers.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QRegularExpression>
#include <QShowEvent>

#include "Chart.h"

#include <cmath>

namespace brimora {

namespace {

const char *const Columns[] = {"END TIME",  "CONTAINER NUMBER", "KIND",    "TARGET",      "DURATION", "NET AT STOP",
                               "FINAL NET", "DEVIATION",        "ABORTED", "INTERRUPTED", "BATCH",    "ARTICLE"};
const char *const TargetColumns[] = {"Target",
                                     "Fills",
                                     "Aborted or interrupted",
                                     "Mean",
                                     "SD",
                                     "Min",
                                     "Max",
                                     "TNE",
                                     "Below nominal - TNE",
                                     "Below nominal - 2 TNE",
                                     "Cpk",
                                     "Verdict"};

// A batch's name until the user gives one: when it started.
QString NewBatchName() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HH-mm-ss")); }
constexpr int ColumnCount = int(sizeof Columns / sizeof *Columns);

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
    case 9:
        return r.Interrupted ? QStringLiteral("interrupted") : QString();
    case 10:
        return QString::fromStdString(r.Batch);
    default:
        return QString::fromStdString(r.Article);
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
    ui->ChartFills->setInteractions(QCP::Interactions());
    ui->SplitterFills->setStretchFactor(0, 2);
    ui->SplitterFills->setStretchFactor(1, 3);
    ui->TableTargets->setColumnCount(int(sizeof TargetColumns / sizeof *TargetColumns));
    for (int i = 0; i < ui->TableTargets->columnCount(); ++i)
        ui->TableTargets->setHorizontalHeaderItem(i, new QTableWidgetItem(QString::fromLatin1(TargetColumns[i])));
    ui->TableTargets->verticalHeader()->setVisible(false);
    ui->TableTargets->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui->TableTargets->horizontalHeader()->setStretchLastSection(true);
    QFont large = ui->LabelOverall->font();
    large.setPointSizeF(large.pointSizeF() * 1.6);
    large.setBold(true);
    ui->LabelOverall->setFont(large);
    ui->LabelOverall->setAutoFillBackground(true);
    ui->EditBatch->setText(NewBatchName());
    connect(ui->ButtonNewBatch, &QPushButton::clicked, this, &TFormFills::ButtonNewBatchClick);
    connect(ui->ButtonSaveReport, &QPushButton::clicked, this, &TFormFills::ButtonSaveReportClick);
    connect(ui->EditBatch, &QLineEdit::editingFinished, this, &TFormFills::BatchEdited);
    connect(ui->EditArticle, &QLineEdit::editingFinished, this, &TFormFills::BatchEdited);
    connect(ui->SpinEditTolerance, &QSpinBox::valueChanged, this, &TFormFills::SpinEditToleranceChange);
    Refresh();
}

TFormFills::~TFormFills() {
    // A line edit that loses the focus while the window is taken down says editingFinished: by
    // then this object is only half there.
    ui->EditBatch->disconnect(this);
    ui->EditArticle->disconnect(this);
}

QString TFormFills::Batch() const { return ui->EditBatch->text(); }

QString TFormFills::Article() const { return ui->EditArticle->text(); }

void TFormFills::BatchEdited() { emit BatchChanged(Batch(), Article()); }

void TFormFills::ButtonNewBatchClick() {
    // The article usually stays: the next lot of the same product.
    ui->EditBatch->setText(NewBatchName());
    Model->Clear();
    Refresh();
    emit BatchChanged(Batch(), Article());
}

QString TFormFills::SaveReport(const QString &path) const {
    return WriteFillsPdf(path, {Batch(), Article(), MachineId}, Model->Records(), ui->SpinEditTolerance->value());
}

void TFormFills::ButtonSaveReportClick() {
    QString name = Batch();
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save report"),
                                                      QDir::home().filePath(name + QStringLiteral("-report.pdf")),
                                                      QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    const QString error = SaveReport(path);
    if (!error.isEmpty())
        QMessageBox::warning(this, QStringLiteral("Save report"),
                             QStringLiteral("The report was not saved: %1").arg(error));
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
    if (!Shown) {
        // The plot gets the larger share: the table scrolls, the plot should not be squeezed.
        Shown = true;
        const int height = ui->SplitterFills->height();
        ui->SplitterFills->setSizes({height * 2 / 5, height - height * 2 / 5});
    }
    if (Dirty)
        Refresh();
}

QString TFormFills::StatisticsText() const { return ui->LabelStatistics->text(); }

QString TFormFills::VerdictText() const { return ui->LabelVerdict->text(); }

QString TFormFills::OverallText() const { return ui->LabelOverall->text(); }

void TFormFills::Refresh() {
    Dirty = false;
    const std::vector<FillRecord> &fills = Model->Records();
    const int tolerance = ui->SpinEditTolerance->value();
    const FillStatistics st =
        ComputeStatistics(fills, tolerance > 0 ? std::optional<double>(tolerance) : std::optional<double>());
    QString text = QString::fromStdString(FillCountsLine(fills));
    // Weights of different targets are never pooled: only the deviations from each fill's own
    // target are summed up over the batch; the rest is per target below.
    if (!fills.empty())
        text += QStringLiteral("\nPeriod: %1 to %2")
                    .arg(QString::fromStdString(fills.front().EndTime), QString::fromStdString(fills.back().EndTime));
    if (st.Count > 0)
        text += QStringLiteral("\nMean deviation from the target: %1   Within tolerance: %2 %")
                    .arg(Fixed(st.MeanDeviation, 2), Fixed(st.ShareWithinTolerance * 100, 1));
    ui->LabelStatistics->setText(text);

    const std::vector<TargetReport> targets = ReportByTarget(fills);
    QStringList lines, failing;
    bool anyChecked = false;
    ui->TableTargets->setRowCount(int(targets.size()));
    for (size_t row = 0; row < targets.size(); ++row) {
        const TargetReport &t = targets[row];
        lines << QString::fromStdString(t.Line());
        anyChecked = anyChecked || (t.Check && t.Count > 0);
        if (!t.Failures().empty())
            failing << QStringLiteral("%1 %2").arg(t.Target).arg(QString::fromStdString(t.Units));
        const QStringList cells = TargetCells(t);
        for (int column = 0; column < cells.size(); ++column) {
            auto *item = new QTableWidgetItem(cells[column]);
            if (column > 0 && column < cells.size() - 1)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (column == cells.size() - 1) {
                item->setBackground(VerdictColour(t));
                item->setForeground(Qt::white);
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            ui->TableTargets->setItem(int(row), column, item);
        }
    }
    if (lines.isEmpty())
        lines << QStringLiteral("Prepackage check: no fills with a target between 5 g and 10 kg.");
    ui->LabelVerdict->setText(lines.join(QLatin1Char('\n')));
    // The batch's verdict in one line, readable from across the room.
    QString overall;
    QColor colour(96, 96, 96);
    if (!failing.isEmpty()) {
        overall = QStringLiteral("FAILS: target %1").arg(failing.join(QStringLiteral(", ")));
        colour = QColor(190, 0, 0);
    } else if (anyChecked) {
        overall = targets.size() == 1 ? QStringLiteral("PASSES") : QStringLiteral("ALL TARGETS PASS");
        colour = QColor(0, 120, 0);
    } else {
        overall = QStringLiteral("No verdict yet");
    }
    ui->LabelOverall->setText(overall);
    QPalette palette = ui->LabelOverall->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::WindowText, Qt::white);
    ui->LabelOverall->setPalette(palette);

    PlotDeviations(ui->ChartFills, fills, tolerance);
    if (isVisible())
        ui->ChartFills->replot(QCustomPlot::rpQueuedReplot);
}

} // namespace brimora

// The meta-object code in this file's unit: compiled with the headers already read here.
#include "moc_UnitFills.cpp"
