/*
 * Lists the fills of a batch and rebuilds the figures, verdicts and plot drawn from them. Two
 * models stand behind the one table: Model holds the current batch and grows through AddFill,
 * LogsModel holds a batch from opened logs or ShowBatch; ShownFills picks the one on show.
 * Changing the batch on show calls for ShowSource, which says where the fills come from, and
 * Refresh, which computes the rest. Logs are read on a second thread that hands its result back to
 * the window's own. Saved reports, releases, new batches and opened logs pass through Record to
 * the audit function.
 */
#include "ui/UnitFills.h"
#include "ui_UnitFills.h"

#include "core/FillsCommand.h"
#include "core/Sha256.h"
#include "core/Times.h"
#include "ui/FillsReport.h"
#include "ui/UiHelpers.h"
#include "ui/UnitAudit.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <QComboBox>
#include <QDateTime>
#include <QDoubleSpinBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QShowEvent>
#include <QThread>

#include "ui/Chart.h"

#include <cmath>
#include <memory>
#include <sstream>

namespace brimora {

namespace {

// Captions as in the fills file; the window shows them in the user's language, the file never.
const char *const Columns[] = {QT_TRANSLATE_NOOP("brimora::FillsTableModel", "END TIME"),
                               QT_TRANSLATE_NOOP("brimora::FillsTableModel", "CONTAINER NUMBER"),
                               QT_TRANSLATE_NOOP("brimora::FillsTableModel", "KIND"),
                               QT_TRANSLATE_NOOP("brimora::FillsTableModel", "TARGET"),
                               QT_TRANSLATE_NOOP("brimora::FillsTableModel", "DURATION"),
                               QT_TRANSLATE_NOOP("brimora::FillsTableModel", "NET AT STOP"),
                               QT_TRANSLATE_NOOP("brimora::FillsTableModel", "FINAL NET"),
                               QT_TRANSLATE_NOOP("brimora::FillsTableModel", "DEVIATION"),
                               QT_TRANSLATE_NOOP("brimora::FillsTableModel", "ABORTED"),
                               QT_TRANSLATE_NOOP("brimora::FillsTableModel", "INTERRUPTED"),
                               QT_TRANSLATE_NOOP("brimora::FillsTableModel", "BATCH"),
                               QT_TRANSLATE_NOOP("brimora::FillsTableModel", "ARTICLE")};
// Refresh puts the cells of TargetCells under these captions by position and treats the last one,
// the verdict, apart from the others.
const char *const TargetColumns[] = {
    QT_TRANSLATE_NOOP("brimora::TFormFills", "Target"),      QT_TRANSLATE_NOOP("brimora::TFormFills", "Fills"),
    QT_TRANSLATE_NOOP("brimora::TFormFills", "Not counted"), QT_TRANSLATE_NOOP("brimora::TFormFills", "Mean"),
    QT_TRANSLATE_NOOP("brimora::TFormFills", "SD"),          QT_TRANSLATE_NOOP("brimora::TFormFills", "Min"),
    QT_TRANSLATE_NOOP("brimora::TFormFills", "Max"),         QT_TRANSLATE_NOOP("brimora::TFormFills", "TNE"),
    QT_TRANSLATE_NOOP("brimora::TFormFills", "< -TNE"),      QT_TRANSLATE_NOOP("brimora::TFormFills", "< -2 TNE"),
    QT_TRANSLATE_NOOP("brimora::TFormFills", "Cpk"),         QT_TRANSLATE_NOOP("brimora::TFormFills", "Verdict")};
// Read by the same index as TargetColumns: the constructor runs over that array's length here too,
// so the two must have equally many entries in the same order.
const char *const TargetColumnMeanings[] = {
    QT_TRANSLATE_NOOP("brimora::TFormFills", "The target and the machine's unit"),
    QT_TRANSLATE_NOOP("brimora::TFormFills", "Fills counted"),
    QT_TRANSLATE_NOOP("brimora::TFormFills", "Fills aborted or interrupted, not counted"),
    QT_TRANSLATE_NOOP("brimora::TFormFills", "Mean final net weight, in the unit"),
    QT_TRANSLATE_NOOP("brimora::TFormFills", "Standard deviation of the final net weights"),
    QT_TRANSLATE_NOOP("brimora::TFormFills", "Smallest final net weight"),
    QT_TRANSLATE_NOOP("brimora::TFormFills", "Largest final net weight"),
    QT_TRANSLATE_NOOP("brimora::TFormFills", "Tolerable negative error of the target"),
    QT_TRANSLATE_NOOP("brimora::TFormFills", "Fills below nominal - TNE"),
    QT_TRANSLATE_NOOP("brimora::TFormFills", "Fills below nominal - 2 TNE"),
    QT_TRANSLATE_NOOP("brimora::TFormFills", "Capability: (mean - (nominal - TNE)) / 3 SD"),
    QT_TRANSLATE_NOOP("brimora::TFormFills", "The prepackage check's verdict")};

// A batch's name until the user gives one, when no clock is set: when it started.
QString NewBatchName() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HH-mm-ss")); }
// The header follows Columns by itself; the switch in data does not, and a caption added without a
// case there would show the article.
constexpr int ColumnCount = int(sizeof Columns / sizeof *Columns);

} // namespace

// A table has no children: only the invalid root index has rows and columns.
int FillsTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(Fills.size()); }

int FillsTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant FillsTableModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= int(Fills.size()))
        return QVariant();
    const FillRecord &r = Fills[size_t(index.row())];
    // The end time and the kind, columns 0 and 2, keep the view's default alignment; the other
    // columns go to the right.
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
        return r.Automatic ? tr("Automatic") : tr("Manual");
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
        return r.Aborted ? tr("aborted") : QString();
    case 9:
        return r.Interrupted ? tr("interrupted") : QString();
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
        return tr(Columns[section]);
    // Rows are numbered from 1 for the reader, so row 0 gives 1.
    return orientation == Qt::Vertical ? QVariant(section + 1) : QVariant();
}

void FillsTableModel::Append(const FillRecord &record) {
    // The views must hear of the row before it exists: first and last are both the index it will
    // get, 5 when there are 5 fills so far.
    beginInsertRows(QModelIndex(), int(Fills.size()), int(Fills.size()));
    Fills.push_back(record);
    endInsertRows();
}

void FillsTableModel::Replace(std::vector<FillRecord> records) {
    beginResetModel();
    Fills = std::move(records);
    endResetModel();
}

void FillsTableModel::Clear() {
    beginResetModel();
    Fills.clear();
    endResetModel();
}

TFormFills::TFormFills(QWidget *parent) : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::TFormFills>()) {
    ui->setupUi(this);
    // Both models belong to the window for its whole life, so the table can change between them
    // without losing the current batch's fills.
    Model = new FillsTableModel(this);
    LogsModel = new FillsTableModel(this);
    ui->TableFills->setModel(Model);
    ui->TableFills->verticalHeader()->setVisible(false);
    ui->TableFills->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // An empty set of interactions: the plot can be neither dragged nor zoomed.
    ui->ChartFills->setInteractions(QCP::Interactions());
    // Lets eventFilter see the plot's resizes and fit the legend's columns to the new width.
    ui->ChartFills->installEventFilter(this);
    // Rows as high as their text: the list shows as many fills as the window's height allows.
    ui->TableFills->verticalHeader()->setDefaultSectionSize(ui->TableFills->fontMetrics().height() + 6);
    ui->SplitterFills->setStretchFactor(0, 1);
    ui->SplitterFills->setStretchFactor(1, 1);
    ui->TableTargets->setColumnCount(int(sizeof TargetColumns / sizeof *TargetColumns));
    for (int i = 0; i < ui->TableTargets->columnCount(); ++i)
        ui->TableTargets->setHorizontalHeaderItem(i, new QTableWidgetItem(tr(TargetColumns[i])));
    ui->TableTargets->verticalHeader()->setVisible(false);
    ui->TableTargets->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui->TableTargets->horizontalHeader()->setStretchLastSection(true);
    QFont large = ui->LabelOverall->font();
    large.setPointSizeF(large.pointSizeF() * 1.6);
    large.setBold(true);
    ui->LabelOverall->setFont(large);
    // Without this the label would not paint the verdict's colour that Refresh puts in its
    // palette.
    ui->LabelOverall->setAutoFillBackground(true);
    ui->EditBatch->setText(NewBatchName());
    connect(ui->ButtonNewBatch, &QPushButton::clicked, this, &TFormFills::ButtonNewBatchClick);
    connect(ui->ButtonSaveReport, &QPushButton::clicked, this, &TFormFills::ButtonSaveReportClick);
    connect(ui->ButtonOpenLogs, &QPushButton::clicked, this, &TFormFills::ButtonOpenLogsClick);
    connect(ui->ButtonCurrentBatch, &QPushButton::clicked, this, &TFormFills::ButtonCurrentBatchClick);
    // The batch's release and the bench's trail under one button: the batch row keeps its width.
    auto *records = new QMenu(ui->ButtonRecords);
    records->setObjectName(QStringLiteral("MenuRecords"));
    QAction *release = records->addAction(tr("&Release..."), this, &TFormFills::ButtonReleaseClick);
    release->setObjectName(QStringLiteral("ActionRelease"));
    release->setToolTip(tr("Record that the batch was checked and released: in the audit trail and on the report"));
    QAction *trail = records->addAction(tr("Audit &trail..."), this, &TFormFills::ButtonAuditTrailClick);
    trail->setObjectName(QStringLiteral("ActionAuditTrail"));
    ui->ButtonRecords->setMenu(records);
    // Passing Operator() takes the surrounding blanks off the name before SetOperator writes it
    // back to the field.
    connect(ui->EditOperator, &QLineEdit::editingFinished, this, [this] { SetOperator(Operator()); });
    // Short headers: the verdict gets the width; the whole meaning is in each header's tooltip.
    for (int i = 0; i < ui->TableTargets->columnCount(); ++i)
        ui->TableTargets->horizontalHeaderItem(i)->setToolTip(tr(TargetColumnMeanings[i]));
    ShowSource();
    connect(ui->EditBatch, &QLineEdit::editingFinished, this, &TFormFills::BatchEdited);
    // The article's rules: the report follows them at once, the next fills' messages say them.
    auto rulesEdited = [this] {
        Refresh();
        emit RulesChanged();
    };
    // The single sample is the UK's plan: choosing it chooses the UK's rules, and the EU's leave it.
    connect(ui->ComboRulebook, &QComboBox::currentIndexChanged, this, [this](int book) {
        // Index 0 of the rulebook is the EU and index 2 of the inspection the single sample, as in
        // Rules. The two handlers cannot chase each other: choosing the single sample under the EU
        // moves the rulebook to 1, for which this one does nothing.
        if (book == 0 && ui->ComboInspection->currentIndex() == 2)
            ui->ComboInspection->setCurrentIndex(0);
    });
    connect(ui->ComboInspection, &QComboBox::currentIndexChanged, this, [this](int kind) {
        if (kind == 2 && ui->ComboRulebook->currentIndex() == 0)
            ui->ComboRulebook->setCurrentIndex(1);
    });
    // Connected after the two handlers above, as slots run in the order of their connection: by
    // the time rulesEdited reads the boxes, rulebook and inspection agree again. A choice that
    // moves the other box runs it twice, once for each box.
    connect(ui->ComboRulebook, &QComboBox::currentIndexChanged, this, rulesEdited);
    connect(ui->ComboInspection, &QComboBox::currentIndexChanged, this, rulesEdited);
    connect(ui->SpinDensity, &QDoubleSpinBox::valueChanged, this, rulesEdited);
    connect(ui->SpinScaleInterval, &QDoubleSpinBox::valueChanged, this, rulesEdited);
    connect(ui->EditArticle, &QLineEdit::editingFinished, this, &TFormFills::BatchEdited);
    // The tolerance is not part of the article's rules, so a change refreshes the figures without
    // emitting RulesChanged.
    connect(ui->SpinEditTolerance, &QSpinBox::valueChanged, this, &TFormFills::SpinEditToleranceChange);
    Refresh();
}

TFormFills::~TFormFills() {
    // A log being read hands its fills to this window: it is waited for (reading is bounded by
    // the files, a fraction of a second per million rows).
    if (Reader)
        Reader->wait();
    // A line edit that loses the focus while the window is taken down says editingFinished: by
    // then this object is only half there.
    ui->EditBatch->disconnect(this);
    ui->EditArticle->disconnect(this);
    ui->EditOperator->disconnect(this);
}

QString TFormFills::Batch() const { return ui->EditBatch->text(); }

QString TFormFills::Article() const { return ui->EditArticle->text(); }

// Can be emitted with both texts unchanged, as after a second Return in a field; receivers must
// bear repeats.
void TFormFills::BatchEdited() { emit BatchChanged(Batch(), Article()); }

void TFormFills::Record(const std::string &event, const std::string &detail, const std::string &oldValue,
                        const std::string &newValue) const {
    // Without an audit function set, events are dropped and the callers need not ask.
    if (Audit)
        Audit(event, detail, oldValue, newValue);
}

QString TFormFills::Operator() const { return ui->EditOperator->text().trimmed(); }

// The two tests are separate: the field is rewritten when its text differs, say by a trailing
// blank, while OperatorChanged is emitted only for a name that differs from the last one. A second
// Return in the field thus sends nothing, and setText does not set off editingFinished, so there
// is no loop.
void TFormFills::SetOperator(const QString &name) {
    if (ui->EditOperator->text() != name)
        ui->EditOperator->setText(name);
    if (name == OperatorName)
        return;
    OperatorName = name;
    emit OperatorChanged(name);
}

void TFormFills::ButtonNewBatchClick() {
    // A new batch would empty the current one while the window shows other fills; ShowSource
    // disables the button for that time too.
    if (ShowsLogs())
        return;
    const QString before = Batch();
    // The article usually stays: the next lot of the same product.
    ui->EditBatch->setText(Stamp ? Stamp() : NewBatchName());
    Record("new batch", ToStd(Article()), ToStd(before), ToStd(Batch()));
    ShowSource();
    Model->Clear();
    Refresh();
    emit BatchChanged(Batch(), Article());
}

ReportHeading TFormFills::Heading() const {
    // The operator's field belongs to the current batch, so the heading of opened logs is left
    // without one.
    ReportHeading heading;
    if (ShowsLogs()) {
        heading.Batch = OtherBatch;
        heading.Article = OtherArticle;
        heading.MachineId = OtherMachine;
        heading.Sources = Sources;
    } else {
        heading.Batch = Batch();
        heading.Article = Article();
        heading.MachineId = MachineId;
        heading.Operator = Operator();
    }
    if (const auto r = Releases.find(ShownBatch()); r != Releases.end())
        heading.Release = r->second;
    return heading;
}

QString TFormFills::SaveReport(const QString &path) const {
    // The PDF gets the fills on show with the tolerance and rules as set now, the same inputs
    // Refresh uses for the screen.
    const QString error = WriteFillsPdf(path, Heading(), ShownFills(), ui->SpinEditTolerance->value(), Rules());
    if (error.isEmpty()) {
        // The report's own digest: the trail tells this file from any other of the same name.
        QFile saved(path);
        // Hashed from the file on disk after the writing, in blocks of up to 65536 bytes (1 <<
        // 16), so the whole report need not be in memory.
        Sha256 digest;
        if (saved.open(QIODevice::ReadOnly))
            while (!saved.atEnd()) {
                const QByteArray block = saved.read(1 << 16);
                digest.Update(std::string_view(block.constData(), size_t(block.size())));
            }
        Record("report saved", ToStd(path), ToStd(ShownBatch()), "SHA-256 " + HexDigest(digest.Final()));
    }
    return error;
}

void TFormFills::ButtonReleaseClick() {
    // Not modal for the program: the console and the line go on while it is open.
    auto *dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("DialogRelease"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(tr("Release batch %1").arg(ShownBatch()));
    auto *form = new QFormLayout(dialog);
    // The operator is offered as the name, or the system's user when the field is empty; either
    // can be overwritten.
    auto *name = new QLineEdit(Operator().isEmpty() ? QString::fromStdString(SystemUserName()) : Operator(), dialog);
    name->setObjectName(QStringLiteral("EditReleaseName"));
    name->setMaxLength(64);
    auto *remark = new QLineEdit(dialog);
    remark->setObjectName(QStringLiteral("EditReleaseRemark"));
    remark->setMaxLength(256);
    form->addRow(tr("&Name"), name);
    form->addRow(tr("Meaning"), new QLabel(tr("checked and released"), dialog));
    form->addRow(tr("&Remark"), remark);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Release"));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // Connected to a check rather than straight to accept: a name of blanks alone leaves the
    // dialog open with the name field focused, and nothing is recorded.
    connect(buttons, &QDialogButtonBox::accepted, dialog, [this, dialog, name, remark] {
        if (name->text().trimmed().isEmpty()) {
            name->setFocus();
            return; // a release names who made it
        }
        RecordRelease(name->text().trimmed(), remark->text().trimmed());
        dialog->accept();
    });
    dialog->open();
}

void TFormFills::RecordRelease(const QString &name, const QString &remark) {
    const ReleaseNote note{name, remark, QString::fromStdString(NowIsoTime())};
    // A second release of the same batch name replaces the first here, while Record is called for
    // both.
    Releases[ShownBatch()] = note;
    Record("release", ToStd(ShownBatch()), std::string(),
           "checked and released by " + ToStd(name) + (remark.isEmpty() ? std::string() : ": " + ToStd(remark)));
    ShowSource();
}

QString TFormFills::ReleaseShown() const {
    const auto r = Releases.find(ShownBatch());
    return r == Releases.end() ? QString() : tr("Released by %1 at %2.").arg(r->second.Name, r->second.Time);
}

void TFormFills::ButtonAuditTrailClick() {
    // Made at the first click and kept for the later ones; closing it only hides it.
    if (!FormAudit) {
        FormAudit = new TFormAudit(this);
        FormAudit->setObjectName(QStringLiteral("FormAudit"));
        // Asks StartFolder at each reading, so the trail follows the folder when it changes.
        FormAudit->SetFolder([this] { return StartFolder(); });
    }
    ShowAndRaise(FormAudit);
    // Showing a window that is already open brings no showEvent, so the days are read again here.
    FormAudit->Reload();
}

void TFormFills::ReportOnly() {
    // ShowSource runs again with each batch shown and would bring ButtonCurrentBatch back; this
    // flag keeps it hidden.
    Reporting = true;
    for (QWidget *w : {static_cast<QWidget *>(ui->LabelBatch), static_cast<QWidget *>(ui->EditBatch),
                       static_cast<QWidget *>(ui->LabelArticle), static_cast<QWidget *>(ui->EditArticle),
                       static_cast<QWidget *>(ui->ButtonNewBatch), static_cast<QWidget *>(ui->ButtonOpenLogs),
                       static_cast<QWidget *>(ui->ButtonCurrentBatch), static_cast<QWidget *>(ui->LabelOperator),
                       static_cast<QWidget *>(ui->EditOperator), static_cast<QWidget *>(ui->ButtonRecords)})
        w->hide();
}

void TFormFills::ShowBatch(const QString &batch, const QString &article, const QString &machine, const QString &source,
                           std::vector<FillRecord> fills) {
    // Leftovers of opened logs must go first, or ShowSource would report their problems and chains
    // for this batch.
    LogFiles.clear();
    LogProblems.clear();
    Sources.clear();
    OtherBatch = batch.isEmpty() ? QStringLiteral("-") : batch;
    OtherArticle = article;
    OtherMachine = machine;
    OtherSource = source;
    LogsModel->Replace(std::move(fills));
    ui->TableFills->setModel(LogsModel);
    ShowSource();
    Refresh();
}

const std::vector<FillRecord> &TFormFills::ShownFills() const {
    return ShowsLogs() ? LogsModel->Records() : Model->Records();
}

void TFormFills::ButtonOpenLogsClick() {
    const QStringList files = QFileDialog::getOpenFileNames(this, tr("Open logs"), StartFolder(),
                                                            tr("CSV logs (*.csv);;All files (*)"));
    if (!files.isEmpty())
        OpenLogs(files);
}

void TFormFills::OpenLogs(const QStringList &files) {
    // One reading at a time: Reader is set until the finished handler clears it.
    if (Reader || files.isEmpty())
        return;
    struct Result {
        std::vector<FillRecord> Fills;
        std::vector<ReportSource> Sources;
        std::string Problems;
        bool Read = false;
    };
    // Shared by the thread, which fills it, and the finished handler, which empties it; the last
    // of the two to let go frees it.
    auto result = std::make_shared<Result>();
    std::vector<std::string> names;
    for (const QString &file : files)
        names.push_back(file.toStdString());
    ui->ButtonOpenLogs->setEnabled(false);
    ui->LabelSource->setText(tr("Reading %1...").arg(LogsBatchName(files)));
    ui->LabelSource->setVisible(true);
    // The thread works on its own copy of the names and on result and touches no widget, as those
    // belong to the window's thread.
    Reader = QThread::create([result, names] {
        std::ostringstream problems;
        result->Read = ReadFillsOfLogs(
            names, problems, [&](FillRecord &&f) { result->Fills.push_back(std::move(f)); }, &result->Sources);
        result->Problems = problems.str();
    });
    // With this window as the receiver, the handler runs in the window's thread after the reading
    // has ended, so result needs no lock. It is also dropped if the window is gone by then.
    connect(Reader, &QThread::finished, this, [this, result, files] {
        Reader->deleteLater();
        Reader = nullptr;
        ui->ButtonOpenLogs->setEnabled(true);
        // Trimmed so that ShowSource can count the lines by their line breaks.
        LogProblems = QString::fromStdString(result->Problems).trimmed();
        Sources = std::move(result->Sources);
        // Both texts join the logs with "; " in the same order, so the second verdict belongs to
        // the second path. The event is recorded even when the reading failed.
        std::string opened, verdicts;
        for (const ReportSource &source : Sources) {
            opened += (opened.empty() ? "" : "; ") + source.Path;
            verdicts += (verdicts.empty() ? "" : "; ") + source.Text();
        }
        Record("logs opened", opened, std::string(), verdicts);
        if (result->Read) {
            LogFiles = files;
            OtherBatch = LogsBatchName(files);
            OtherArticle.clear();
            OtherMachine.clear();
            OtherSource = tr("Report of %1 (%2); the current batch goes on meanwhile.")
                              .arg(OtherBatch, QFileInfo(files.front()).absolutePath());
            LogsModel->Replace(std::move(result->Fills));
            ui->TableFills->setModel(LogsModel);
            Refresh();
        } else {
            LogFiles.clear();
            OtherBatch.clear();
        }
        // Writes the label anew, which is why the failure text is set after it.
        ShowSource();
        if (!result->Read)
            ui->LabelSource->setText(tr("The logs could not be read: %1").arg(LogProblems));
        // Sent after success and failure alike, when the window's texts are already up to date.
        emit LogsRead();
    });
    Reader->start();
}

void TFormFills::ButtonCurrentBatchClick() {
    LogFiles.clear();
    OtherBatch.clear();
    LogProblems.clear();
    Sources.clear();
    LogsModel->Clear();
    // Model went on growing while the logs were shown, so the table goes to its end and Refresh
    // works out the figures with the fills added meanwhile.
    ui->TableFills->setModel(Model);
    ui->TableFills->scrollToBottom();
    ShowSource();
    Refresh();
}

void TFormFills::ShowSource() {
    const bool logs = ShowsLogs();
    ui->ButtonCurrentBatch->setVisible(logs && !Reporting);
    // The current batch's name and article stay what the next fills are saved with; they are
    // not the opened logs'.
    for (QWidget *w : {static_cast<QWidget *>(ui->EditBatch), static_cast<QWidget *>(ui->EditArticle),
                       static_cast<QWidget *>(ui->ButtonNewBatch)})
        w->setEnabled(!logs);
    QString text;
    QStringList chains;
    if (logs) {
        text = OtherSource;
        if (!LogProblems.isEmpty()) {
            // The text is trimmed, so the lines are one more than the breaks: three lines have two
            // breaks and count as 3.
            const int count = int(LogProblems.count(QLatin1Char('\n'))) + 1;
            text += tr(" %n lines of the logs not used (see the tooltip).", nullptr, count);
        }
        // What each log is against its record chain: a changed one is named here, not only in the tooltip.
        QStringList notIntact;
        // A log that could not be read counts as not intact too. With no sources, as after
        // ShowBatch, nothing is said about chains.
        for (const ReportSource &source : Sources) {
            chains << QString::fromStdString(source.Text());
            if (!source.Read || source.Chain.Result != ChainVerdict::State::Intact)
                notIntact << QFileInfo(QString::fromStdString(source.Path)).fileName() + QStringLiteral(": ") +
                                 QString::fromStdString(source.Read ? source.Chain.Text() : "cannot be read");
        }
        if (!Sources.empty())
            text += notIntact.isEmpty() ? tr(" Every log is intact by its record chain.")
                                        : tr(" NOT INTACT: %1.").arg(notIntact.join(QStringLiteral("; ")));
    }
    // A release recorded for what is shown, said with it.
    if (const QString release = ReleaseShown(); !release.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + release;
    ui->LabelSource->setText(text);
    ui->LabelSource->setToolTip((QStringList{LogProblems} + chains).join(QLatin1Char('\n')).trimmed());
    ui->LabelSource->setVisible(!text.isEmpty());
}

QString TFormFills::SourceText() const { return ui->LabelSource->text(); }

QString TFormFills::StartFolder() const {
    // Falls back to the working directory when no folder function is set, or its folder is empty
    // or missing.
    const QString folder = Folder ? Folder() : QString();
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QDir::currentPath();
}

void TFormFills::ButtonSaveReportClick() {
    QString name = Batch();
    // Keeps the proposed file name free of characters a file system may refuse: "Lot 7/B" becomes
    // "Lot_7_B".
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Save report"), QDir(StartFolder()).filePath(name + QStringLiteral("-report.pdf")), tr("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    const QString error = SaveReport(path);
    if (!error.isEmpty())
        QMessageBox::warning(this, tr("Save report"), tr("The report was not saved: %1").arg(error));
}

void TFormFills::AddFill(const FillRecord &record) {
    // Goes to the current batch's model even while logs are shown, so the batch stays complete.
    Model->Append(record);
    if (ShowsLogs())
        return; // shown when the current batch is
    ui->TableFills->scrollToBottom();
    // Fills come a few a minute: the summary and plot are rebuilt at once when shown, else later.
    if (isVisible())
        Refresh();
    else
        Dirty = true;
}

void TFormFills::SpinEditToleranceChange() { Refresh(); }

bool TFormFills::eventFilter(QObject *watched, QEvent *event) {
    // A hidden legend needs no fitting. The event goes on to the base class in either case, so the
    // plot still handles its resize.
    if (watched == ui->ChartFills && event->type() == QEvent::Resize && ui->ChartFills->legend->visible()) {
        FitLegendColumns(ui->ChartFills);
        ui->ChartFills->replot(QCustomPlot::rpQueuedReplot);
    }
    return QWidget::eventFilter(watched, event);
}

void TFormFills::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (!Shown) {
        // The list and the plot side by side, each with the whole height below the figures.
        Shown = true;
        // The splitter's laid-out width is taken at the first showing. The second half gets the
        // remainder of an odd width: 901 gives 450 and 451.
        const int width = ui->SplitterFills->width();
        ui->SplitterFills->setSizes({width / 2, width - width / 2});
    }
    // Catches up on fills that AddFill took in while the window was hidden.
    if (Dirty)
        Refresh();
}

QString TFormFills::StatisticsText() const { return ui->LabelStatistics->text(); }

QString TFormFills::VerdictText() const { return ui->LabelVerdict->text(); }

QString TFormFills::OverallText() const { return ui->LabelOverall->text(); }

ArticleRules TFormFills::Rules() const {
    ArticleRules rules;
    // The boxes' positions carry the meaning here and in SetRules, and the constructor's handlers
    // rely on them as well; an entry moved in the form must be moved in all three.
    rules.Book = ui->ComboRulebook->currentIndex() == 1 ? Rulebook::Uk : Rulebook::Eu;
    const int kind = ui->ComboInspection->currentIndex();
    rules.Kind = kind == 1 ? InspectionKind::Destructive : kind == 2 ? InspectionKind::Single : InspectionKind::NonDestructive;
    // 0 is the spin boxes' "by mass" and "the unit's"; a density below the least a liquid has is none.
    if (ui->SpinDensity->value() >= ArticleRules::MinDensity)
        rules.Density = ui->SpinDensity->value();
    if (ui->SpinScaleInterval->value() > 0)
        rules.ScaleInterval = ui->SpinScaleInterval->value();
    return rules;
}

void TFormFills::SetRules(const ArticleRules &rules) {
    // The blockers hold back the handlers that couple the two boxes and the refresh at each value,
    // so the rules arrive as given and Refresh runs once. RulesChanged is not emitted for rules
    // set this way.
    const QSignalBlocker a(ui->ComboRulebook), b(ui->ComboInspection), c(ui->SpinDensity), d(ui->SpinScaleInterval);
    ui->ComboRulebook->setCurrentIndex(rules.Book == Rulebook::Uk ? 1 : 0);
    ui->ComboInspection->setCurrentIndex(rules.Kind == InspectionKind::Destructive ? 1
                                         : rules.Kind == InspectionKind::Single    ? 2
                                                                                   : 0);
    // A value left out becomes 0, which Rules reads back as left out.
    ui->SpinDensity->setValue(rules.Density.value_or(0));
    ui->SpinScaleInterval->setValue(rules.ScaleInterval.value_or(0));
    Dirty = true;
    Refresh();
}

QString TFormFills::InspectionShown() const {
    // isVisible is also false while the window itself is hidden, and the result is then empty.
    return ui->LabelInspection->isVisible() ? ui->LabelInspection->text() : QString();
}

QString TFormFills::PullShown() const { return ui->LabelInspection->toolTip(); }

// Works everything out anew from the fills on show and adds nothing to the last run's results, so
// calling it again does no harm. Its cost grows with the batch, which AddFill avoids while the
// window is hidden.
void TFormFills::Refresh() {
    Dirty = false;
    const std::vector<FillRecord> &fills = ShownFills();
    const int tolerance = ui->SpinEditTolerance->value();
    // A tolerance of 0 means none is set, and the statistics get an empty optional rather than a
    // limit of 0.
    const FillStatistics st =
        ComputeStatistics(fills, tolerance > 0 ? std::optional<double>(tolerance) : std::optional<double>());
    QString text = FillCountsText(fills);
    // Weights of different targets are never pooled: only the deviations from each fill's own
    // target are summed up over the batch; the rest is per target below.
    if (!fills.empty())
        text += tr("\nPeriod: %1 to %2")
                    .arg(QString::fromStdString(fills.front().EndTime), QString::fromStdString(fills.back().EndTime));
    // The share is a fraction: 0.953 is shown as 95.3 %, with the decimal separator of the user's
    // language.
    if (st.Count > 0)
        text += tr("\nMean deviation from the target: %1   Within tolerance: %2 %")
                    .arg(Fixed(st.MeanDeviation, 2), Fixed(st.ShareWithinTolerance * 100, 1));
    ui->LabelStatistics->setText(text);

    const std::vector<TargetReport> targets = ReportByTarget(fills);
    QStringList lines;
    // Rows beyond the new count are dropped; the others get new items, and setItem deletes the old
    // ones.
    ui->TableTargets->setRowCount(int(targets.size()));
    for (size_t row = 0; row < targets.size(); ++row) {
        const TargetReport &t = targets[row];
        lines << TargetLineText(t);
        const QStringList cells = TargetCells(t);
        for (int column = 0; column < cells.size(); ++column) {
            auto *item = new QTableWidgetItem(cells[column]);
            // The first column is the target and the last the verdict; the figures between them
            // align to the right.
            if (column > 0 && column < cells.size() - 1)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (column == cells.size() - 1) {
                item->setBackground(VerdictColour(t));
                item->setForeground(Qt::white);
                item->setToolTip(cells[column]); // whole, however narrow the column
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            if (column < cells.size() - 1)
                item->setToolTip(lines.back()); // every figure of the target in one line
            ui->TableTargets->setItem(int(row), column, item);
        }
    }
    ui->TableTargets->resizeRowsToContents();
    if (lines.isEmpty())
        lines << tr("Prepackage check: no fills with a target between 5 g and 10 kg.");
    ui->LabelVerdict->setText(lines.join(QLatin1Char('\n')));
    // The batch's verdict in one line, readable from across the room.
    const BatchVerdict verdict = VerdictOfBatch(targets);
    const QString overall = verdict.Text;
    const QColor colour = verdict.Colour;
    ui->LabelOverall->setText(overall);
    QPalette palette = ui->LabelOverall->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::WindowText, Qt::white);
    ui->LabelOverall->setPalette(palette);

    // What an inspector's sample would make of the batch, and the fills no marked package may hold.
    const InspectionText inspection = InspectionTexts(fills, Rules());
    // Hidden when no target has an inspection text; PullHeading is then not seen either.
    ui->LabelInspection->setVisible(!inspection.Targets.isEmpty());
    ui->LabelInspection->setText((inspection.Targets + QStringList{inspection.PullHeading}).join(QLatin1Char('\n')));
    // The tooltip is kept to 40 entries: 41 give the first 40 and a line of "...".
    ui->LabelInspection->setToolTip(inspection.Pull.mid(0, 40).join(QLatin1Char('\n')) +
                                    (inspection.Pull.size() > 40 ? QStringLiteral("\n...") : QString()));
    PlotDeviations(ui->ChartFills, fills, tolerance);
    if (isVisible())
        ui->ChartFills->replot(QCustomPlot::rpQueuedReplot);
}

} // namespace brimora

// The meta-object code in this file's unit: compiled with the headers already read here.
#include "moc_UnitFills.cpp"
