/*
 * Shows an audit trail one day at a time, with a verdict on the day's file from its record chain.
 * Data runs one way: Reload lists the days, ShowDay reads and checks the chosen one into Day, and
 * ShowKind copies the events of the chosen kind into Shown and the table. Reload and ShowDay end
 * by calling the next step, so a change of day or kind enters the path at its own step. ExportTo
 * writes Shown, which makes the export match the table.
 */
#include "ui/UnitAudit.h"
#include "ui_UnitAudit.h"

#include "core/FileWrite.h"
#include "core/RecordChain.h"
#include "ui/Dialogs.h"
#include "ui/UiHelpers.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include <set>

namespace brimora {

namespace {

// The table's columns, the trail's own, in its order.
const char *const AuditColumns[] = {
    QT_TRANSLATE_NOOP("brimora::TFormAudit", "Time"),      QT_TRANSLATE_NOOP("brimora::TFormAudit", "Event"),
    QT_TRANSLATE_NOOP("brimora::TFormAudit", "Detail"),    QT_TRANSLATE_NOOP("brimora::TFormAudit", "Old value"),
    QT_TRANSLATE_NOOP("brimora::TFormAudit", "New value"), QT_TRANSLATE_NOOP("brimora::TFormAudit", "User"),
    QT_TRANSLATE_NOOP("brimora::TFormAudit", "Machine"),   QT_TRANSLATE_NOOP("brimora::TFormAudit", "Version")};

// A file that cannot be opened gives the same empty bytes as an empty one.
QByteArray ReadAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TFormAudit::TFormAudit(QWidget *parent) : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::TFormAudit>()) {
    ui->setupUi(this);
    // The count follows AuditColumns; ShowKind fills the cells in that same order, so a new column
    // has to be added in both places.
    ui->TableAudit->setColumnCount(int(std::size(AuditColumns)));
    for (int i = 0; i < ui->TableAudit->columnCount(); ++i)
        ui->TableAudit->setHorizontalHeaderItem(i, new QTableWidgetItem(tr(AuditColumns[i])));
    ui->TableAudit->verticalHeader()->setVisible(false);
    ui->TableAudit->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui->TableAudit->horizontalHeader()->setStretchLastSection(true);
    connect(ui->ComboAuditDay, &QComboBox::currentIndexChanged, this, &TFormAudit::ComboAuditDayChange);
    connect(ui->ComboAuditKind, &QComboBox::currentIndexChanged, this, &TFormAudit::ComboAuditKindChange);
    connect(ui->ButtonAuditExport, &QPushButton::clicked, this, &TFormAudit::ButtonAuditExportClick);
}

// Defined here because the header only declares Ui::TFormAudit, and the unique_ptr needs the whole
// type to delete it.
TFormAudit::~TFormAudit() = default;

void TFormAudit::showEvent(QShowEvent *event) {
    Reload();
    QWidget::showEvent(event);
}

void TFormAudit::Reload() {
    const QString chosen = ui->ComboAuditDay->currentData().toString();
    // The names come sorted upwards, so putting each in front turns the order round; mid(6, 10)
    // skips the six characters of "audit-" and takes the ten of the day.
    QStringList days;
    if (Folder)
        for (const QString &name :
             QDir(Folder()).entryList({QStringLiteral("audit-\?\?\?\?-\?\?-\?\?.csv")}, QDir::Files, QDir::Name))
            days.prepend(name.mid(6, 10)); // newest first
    // Without the blocker, clearing and refilling the box would run ShowDay for days nobody chose;
    // it is called once below.
    const QSignalBlocker quiet(ui->ComboAuditDay);
    ui->ComboAuditDay->clear();
    for (const QString &day : days)
        ui->ComboAuditDay->addItem(day, day);
    // findData gives -1 when the earlier day is gone, and index 0 is then the newest. With no days
    // the box has no current entry, and ShowDay says that there is no trail.
    const int again = ui->ComboAuditDay->findData(chosen);
    ui->ComboAuditDay->setCurrentIndex(again >= 0 ? again : 0);
    ShowDay();
}

void TFormAudit::ComboAuditDayChange() { ShowDay(); }

void TFormAudit::ComboAuditKindChange() { ShowKind(); }

QString TFormAudit::ChainText() const { return ui->LabelAuditChain->text(); }

void TFormAudit::ShowDay() {
    Day.clear();
    const QString day = ui->ComboAuditDay->currentData().toString();
    QString chain;
    if (!day.isEmpty() && Folder) {
        const std::string path = AuditFileName(ToStd(Folder()), ToStd(day));
        // Events and verdict come from the same bytes, read once, so both describe the same state
        // of the file.
        const QByteArray text = ReadAll(QString::fromStdString(path));
        Day = ReadAuditText(std::string_view(text.constData(), size_t(text.size())));
        const ChainVerdict verdict =
            VerifyChain(std::string_view(text.constData(), size_t(text.size())), ReadChainOf(path));
        chain = verdict.Result == ChainVerdict::State::Intact
                    ? tr("Intact by its record chain (%n saves).", nullptr, int(verdict.Saves))
                    : tr("NOT INTACT: %1").arg(QString::fromStdString(verdict.Text()));
    } else {
        chain = tr("No audit trail in %1 yet.").arg(Folder ? Folder() : QString());
    }
    ui->LabelAuditChain->setText(chain);
    // The kinds the day holds, in the order they first happened.
    const QString kind = ui->ComboAuditKind->currentData().toString();
    const QSignalBlocker quiet(ui->ComboAuditKind);
    ui->ComboAuditKind->clear();
    ui->ComboAuditKind->addItem(tr("Every kind"), QString());
    std::set<std::string> seen;
    for (const AuditEvent &e : Day)
        if (seen.insert(e.Event).second)
            ui->ComboAuditKind->addItem(QString::fromStdString(e.Event), QString::fromStdString(e.Event));
    // The kind chosen for the last day is kept when this day has it too; otherwise it is back to
    // "Every kind".
    const int again = ui->ComboAuditKind->findData(kind);
    ui->ComboAuditKind->setCurrentIndex(again >= 0 ? again : 0);
    ShowKind();
}

void TFormAudit::ShowKind() {
    // "Every kind" has empty data, which lets each event through.
    const std::string kind = ToStd(ui->ComboAuditKind->currentData().toString());
    Shown.clear();
    for (const AuditEvent &e : Day)
        if (kind.empty() || e.Event == kind)
            Shown.push_back(e);
    // Surplus rows of an earlier, longer list are removed here; setItem below replaces the cells
    // that remain.
    ui->TableAudit->setRowCount(int(Shown.size()));
    for (int row = 0; row < int(Shown.size()); ++row) {
        const AuditEvent &e = Shown[size_t(row)];
        int column = 0;
        for (const std::string *field : {&e.Time, &e.Event, &e.Detail, &e.Old, &e.New, &e.User, &e.Machine, &e.Version})
            ui->TableAudit->setItem(row, column++, new QTableWidgetItem(QString::fromStdString(*field)));
    }
    ui->TableAudit->scrollToBottom();
}

QString TFormAudit::ExportTo(const QString &path) const {
    std::string text = AuditHeaderLine();
    for (const AuditEvent &e : Shown)
        text += AuditLine(e);
    const WriteOutcome written = WriteToFile(ToStd(path), "wb", text, true);
    return written.Error == 0 ? QString() : FromLocal(SystemReason(written.Error));
}

void TFormAudit::ButtonAuditExportClick() {
    const QString day = ui->ComboAuditDay->currentData().toString();
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Export the audit trail"),
        QDir(Folder ? Folder() : QString()).filePath(QStringLiteral("audit-%1-export.csv").arg(day)),
        tr("CSV files (*.csv)"));
    // Empty when the dialog was cancelled.
    if (path.isEmpty())
        return;
    if (const QString error = ExportTo(path); !error.isEmpty())
        ShowMessage(this, tr("The audit trail could not be exported to %1: %2").arg(path, error));
}

} // namespace brimora

// The meta-object code in this file's unit: compiled with the headers already read here.
#include "moc_UnitAudit.cpp"
