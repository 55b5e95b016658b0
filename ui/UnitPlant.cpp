#include "UnitPlant.h"
#include "ui_UnitPlant.h"

#include "DisplayMirror.h"
#include "FillsReport.h"
#include "UnitFills.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLockFile>
#include <QMessageBox>
#include <QSysInfo>
#include <QTableWidget>
#include <QTimer>

namespace brimora {

namespace {

const char *const Headers[] = {
    QT_TRANSLATE_NOOP("brimora::TFormPlant", "Machine"),    QT_TRANSLATE_NOOP("brimora::TFormPlant", "State"),
    QT_TRANSLATE_NOOP("brimora::TFormPlant", "Last frame"), QT_TRANSLATE_NOOP("brimora::TFormPlant", "Display"),
    QT_TRANSLATE_NOOP("brimora::TFormPlant", "Containers"), QT_TRANSLATE_NOOP("brimora::TFormPlant", "Batch"),
    QT_TRANSLATE_NOOP("brimora::TFormPlant", "Article"),    QT_TRANSLATE_NOOP("brimora::TFormPlant", "Fills"),
    QT_TRANSLATE_NOOP("brimora::TFormPlant", "Verdict"),    QT_TRANSLATE_NOOP("brimora::TFormPlant", "Last fill")};

} // namespace

TFormPlant::TFormPlant(MqttSubscriber::Config broker, const QString &database, QWidget *parent)
    : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::TFormPlant>()), Reader(broker, nullptr), History(database),
      TopicPrefix(broker.TopicPrefix) {
    ui->setupUi(this);
    Clock.start();
    ui->TablePlant->setColumnCount(Count);
    for (int c = 0; c < Count; ++c)
        ui->TablePlant->setHorizontalHeaderItem(c, new QTableWidgetItem(tr(Headers[c])));
    ui->TablePlant->verticalHeader()->setVisible(false);
    // Columns are fitted to their contents when machines come and every few seconds, not at each
    // change of a cell: fitting lays out the text of every cell again.
    ui->TablePlant->horizontalHeader()->setStretchLastSection(true);
    BrokerText = tr("Broker %1").arg(QString::fromStdString(broker.Address));
    if (!TopicPrefix.empty())
        BrokerText += tr(", topics under %1").arg(QString::fromStdString(TopicPrefix));
    // One view per history: a second one on the same history shows the plant but stores nothing,
    // and reads with a session of its own that the broker does not keep, so that it takes no
    // fills from the first.
    HistoryLock = std::make_unique<QLockFile>(database + QStringLiteral(".lock"));
    HistoryLock->setStaleLockTime(0); // only a lock whose view has gone is taken over
    const std::string host = "brimora-plant-" + QSysInfo::machineHostName().toStdString();
    if (HistoryLock->tryLock(0)) {
        // The history first: the batches received before, then what the broker hands over.
        if (History.Open())
            Loaded = History.Load(Plant);
        // A session per history: two views on one PC with histories of their own do not take each
        // other's; a history from before keeps the session it was read with.
        const QByteArray where = QFileInfo(database).absoluteFilePath().toUtf8();
        const std::string fresh =
            host + "-" + QCryptographicHash::hash(where, QCryptographicHash::Sha1).toHex().left(8).toStdString();
        std::string id = broker.ClientId;
        if (id.empty())
            id = History.SessionId(host, fresh);
        if (id.empty())
            id = fresh;
        // Fills wait beside the history from their arrival until it has them.
        Reader.SetSession(id, true, QFile::encodeName(database + QStringLiteral(".inbox")).toStdString());
    } else {
        qint64 pid = 0;
        QString hostName, application;
        HistoryLock->getLockInfo(&pid, &hostName, &application);
        ReadOnly = tr("History %1 is in use by another plant view (process %2 on %3): this view stores nothing")
                       .arg(database)
                       .arg(pid)
                       .arg(hostName);
        Reader.SetSession((broker.ClientId.empty() ? host : broker.ClientId) + "-view-" +
                              std::to_string(QCoreApplication::applicationPid()),
                          false, std::string());
    }
    const std::string error = Reader.Start();
    if (!error.empty())
        BrokerText += QStringLiteral(": %1").arg(QString::fromStdString(error));
    connect(ui->ButtonOpenMachine, &QPushButton::clicked, this, &TFormPlant::ButtonOpenMachineClick);
    connect(ui->ButtonExportBatch, &QPushButton::clicked, this, &TFormPlant::ButtonExportBatchClick);
    connect(ui->TablePlant, &QTableWidget::cellDoubleClicked, this, [this] { ButtonOpenMachineClick(); });
    connect(ui->TablePlant, &QTableWidget::currentCellChanged, this, [this] { FillBatchChoice(); });
    ui->ComboBatch->setEnabled(false); // until a machine with fills is selected
    auto *timer = new QTimer(this);
    timer->setInterval(250);
    connect(timer, &QTimer::timeout, this, &TFormPlant::Refresh);
    timer->start();
    Refresh();
}

TFormPlant::~TFormPlant() {
    // What arrived since the last refresh is the broker's no longer: it is stored before the end
    // (and stays in the inbox on disk until it is).
    Reader.Stop();
    if (!ReadOnly.isEmpty())
        return;
    TakeArrived(Now());
    if (History.Retry())
        Reader.Settled();
}

QString TFormPlant::HistoryText() const { return ui->LabelHistory->text(); }

void TFormPlant::TakeArrived(double now) {
    for (MqttSubscriber::Message &m : Reader.Take()) {
        const auto topic = SplitPlantTopic(m.Topic, TopicPrefix);
        if (!topic)
            continue;
        const auto &[machine, leaf] = *topic;
        if (!Plant.Takes(machine)) {
            // Beyond the machines a view holds: counted and said; a fill still goes to the history.
            Plant.Refuse();
            PlantFill fill;
            if (leaf == "fill" && ReadOnly.isEmpty() && ReadFillMessage(m.Payload, fill).empty())
                History.Keep(machine, fill);
            continue;
        }
        if (leaf == "status") {
            Plant.SetStatus(machine, m.Payload == StatusOnline);
        } else if (leaf == "frame") {
            PlantFrame frame;
            if (ReadFrameMessage(m.Payload, frame).empty())
                Plant.AddFrame(machine, std::move(frame), now);
        } else if (leaf == "state") {
            MachineState state;
            if (ReadStateMessage(m.Payload, state).empty())
                Plant.SetState(machine, std::move(state));
        } else if (leaf == "fill") {
            PlantFill fill;
            if (ReadFillMessage(m.Payload, fill).empty() && Plant.AddFill(machine, fill) && ReadOnly.isEmpty())
                History.Keep(machine, fill);
        }
    }
}

void TFormPlant::Refresh() {
    const double now = Now();
    TakeArrived(now);
    if (History.Held() > 0)
        History.Retry();
    // A history that could not be read at the start (locked, not there yet) is read once it can be.
    if (!Loaded && ReadOnly.isEmpty() && (History.Held() == 0 || History.Retry()))
        Loaded = History.Load(Plant);
    if (History.Held() == 0 && ReadOnly.isEmpty())
        Reader.Settled();
    ui->LabelBroker->setText(
        BrokerText + (Reader.Connected() ? tr(" (connected)") : tr(" (not connected)")) +
        (Plant.Refused() > 0
             ? tr("; more than %1 machines: %2 messages of the others not shown").arg(PlantBook::MaxMachines).arg(Plant.Refused())
             : QString()));
    ui->LabelHistory->setText(
        !ReadOnly.isEmpty()           ? ReadOnly
        : History.Problem().isEmpty()
            ? tr("History: %1").arg(History.Path())
            : tr("History NOT SAVED (%1); %2 fills wait in memory").arg(History.Problem()).arg(History.Held()));

    const std::vector<std::string> machines = Plant.Machines();
    const bool fit = int(machines.size()) != ui->TablePlant->rowCount() || ++RefreshesSinceFit >= 20;
    ui->TablePlant->setRowCount(int(machines.size()));
    for (size_t row = 0; row < machines.size(); ++row) {
        const PlantMachine &m = *Plant.Machine(machines[row]);
        const bool stale = Plant.Stale(m.Id, now);
        // What the broker said last is not known while the view cannot reach it.
        const bool unknown = !Reader.Connected();
        const std::string line = m.State ? m.State->Line : std::string();
        const bool lineDown = m.Online && !line.empty() && line != LineConnected;
        QString state = m.Online ? tr("online") : tr("offline");
        if (unknown)
            state = tr("unknown");
        else if (lineDown)
            state = line == LineLost      ? tr("device lost")
                    : line == LineWaiting ? tr("waiting for the device")
                                          : tr("disconnected");
        else if (stale)
            state = tr("online, no frame for %1 s").arg(int(m.LastFrameAt ? now - *m.LastFrameAt : 0));
        QString display, containers, lastFrame;
        if (m.State && !m.State->Display1.empty()) {
            // As the machine's own logger shows it, the key inferred across its frames.
            QStringList lines{Bounded(m.State->Display1), Bounded(m.State->Display2)};
            lines.removeAll(QString());
            display = lines.join(QStringLiteral(" | ")).trimmed();
            if (m.LastFrame)
                containers = QString::number(m.LastFrame->Status.ContainerNumber);
        } else if (m.LastFrame) {
            const std::string text = MirrorDisplay(m.LastFrame->Status, m.LastFrame->Units, 0, false).Text;
            // The display's two lines on one.
            QStringList lines = QString::fromStdString(text).split(QStringLiteral("\r\n")).mid(0, 2);
            lines.removeAll(QString());
            display = lines.join(QStringLiteral(" | ")).trimmed();
            containers = QString::number(m.LastFrame->Status.ContainerNumber);
        }
        // In whole seconds: the cell then changes once a second, not at every refresh.
        if (m.LastFrameAt) {
            const int ago = int(now - *m.LastFrameAt);
            lastFrame = ago < 1 ? tr("now") : tr("%1 s ago").arg(ago);
        }
        const std::vector<TargetReport> report = Plant.BatchReport(m.Id, m.Batch);
        const BatchVerdict verdict = VerdictOfBatch(report);
        const QString cells[Count] = {QString::fromStdString(m.Id),
                                      state,
                                      lastFrame,
                                      display,
                                      containers,
                                      Bounded(m.Batch),
                                      Bounded(m.Article),
                                      m.Missing > 0 ? tr("%1 (%2 missing)").arg(m.Fills).arg(m.Missing)
                                                    : QString::number(m.Fills),
                                      m.Fills > 0 ? verdict.Text : QString(),
                                      Bounded(m.LastFillTime)};
        for (int c = 0; c < Count; ++c) {
            QTableWidgetItem *item = ui->TablePlant->item(int(row), c);
            if (!item) {
                item = new QTableWidgetItem;
                ui->TablePlant->setItem(int(row), c, item);
            }
            if (item->text() != cells[c]) {
                item->setText(cells[c]);
                if (c != Fills)
                    item->setToolTip(cells[c].endsWith(QChar(0x2026)) ? tr("cut: the text is longer") : QString());
            }
        }
        // The gaps by their sequence numbers, worked out only when their count changes.
        QTableWidgetItem *fillsItem = ui->TablePlant->item(int(row), Fills);
        if (MissingShown[m.Id] != m.Missing) {
            MissingShown[m.Id] = m.Missing;
            fillsItem->setToolTip(m.Missing > 0 ? MissingDescription(Plant.Missing(m.Id)) : QString());
            fillsItem->setForeground(m.Missing > 0 ? QColor(190, 0, 0) : QColor(Qt::black));
        }
        QTableWidgetItem *verdictItem = ui->TablePlant->item(int(row), Verdict);
        verdictItem->setBackground(m.Fills > 0 ? verdict.Colour : QColor(Qt::transparent));
        verdictItem->setForeground(m.Fills > 0 ? QColor(Qt::white) : QColor(Qt::black));
        ui->TablePlant->item(int(row), State)
            ->setForeground(unknown                ? QColor(110, 110, 110)
                            : !m.Online || lineDown ? QColor(190, 0, 0)
                            : stale                 ? QColor(200, 120, 0)
                                                    : QColor(0, 120, 0));
    }
    if (fit) {
        RefreshesSinceFit = 0;
        ui->TablePlant->resizeColumnsToContents();
    }
    FillBatchChoice();
}

void TFormPlant::FillBatchChoice() {
    const QString machine = SelectedMachine();
    const std::vector<std::string> batches = Plant.Batches(machine.toStdString());
    if (machine == BatchesOf && batches.size() == BatchesListed)
        return;
    const QString chosen = ChosenBatch();
    const bool wasCurrent = ui->ComboBatch->currentIndex() <= 0;
    BatchesOf = machine;
    BatchesListed = batches.size();
    ui->ComboBatch->clear();
    // The current batch is the last one that began; the earlier ones follow, newest first.
    for (auto b = batches.rbegin(); b != batches.rend(); ++b) {
        const QString batch = QString::fromStdString(*b);
        ui->ComboBatch->addItem(b == batches.rbegin() ? tr("%1 (current)").arg(batch) : batch, batch);
    }
    const int again = ui->ComboBatch->findData(chosen);
    ui->ComboBatch->setCurrentIndex(wasCurrent || again < 0 ? 0 : again);
    ui->ComboBatch->setEnabled(!batches.empty());
}

QString TFormPlant::ChosenBatch() const {
    return ui->ComboBatch->currentIndex() > 0 ? ui->ComboBatch->currentData().toString() : QString();
}

QString TFormPlant::SelectedMachine() const {
    const int row = ui->TablePlant->currentRow();
    const QTableWidgetItem *item = row >= 0 ? ui->TablePlant->item(row, Machine) : nullptr;
    return item ? item->text() : QString();
}

QString TFormPlant::Bounded(const std::string &text) {
    // A text of any length may come from the broker: only its start is converted and shown.
    constexpr size_t MaxBytes = 4 * MaxCellText;
    QString shown = QString::fromUtf8(text.data(), qsizetype(std::min(text.size(), MaxBytes)));
    if (shown.size() > MaxCellText || text.size() > MaxBytes)
        shown = shown.left(MaxCellText - 1) + QChar(0x2026);
    return shown;
}

QString TFormPlant::MissingDescription(const std::vector<MissingFills> &missing) {
    QStringList parts;
    for (const MissingFills &m : missing) {
        QStringList runs;
        for (size_t i = 0; i < m.Runs.size() && i < 8; ++i)
            runs << (m.Runs[i].second > m.Runs[i].first
                         ? QStringLiteral("%1-%2").arg(m.Runs[i].first).arg(m.Runs[i].second)
                         : QString::number(m.Runs[i].first));
        if (m.Runs.size() > 8)
            runs << QStringLiteral("...");
        parts << tr("Fills missing: %1, seq %2 (connection %3)")
                     .arg(m.Count)
                     .arg(runs.join(QStringLiteral(", ")), QString::fromStdString(m.Connection));
    }
    return parts.join(QStringLiteral("; "));
}

TFormFills *TFormPlant::OpenMachine(const QString &machine, const QString &batch) {
    const PlantMachine *m = Plant.Machine(machine.toStdString());
    if (!m)
        return nullptr;
    const std::string shown = batch.isEmpty() ? m->Batch : batch.toStdString();
    const std::vector<FillRecord> *fills = Plant.BatchFills(m->Id, shown);
    // An earlier batch's article is that of its own fills.
    const std::string article = batch.isEmpty() || !fills || fills->empty() ? m->Article : fills->back().Article;
    auto *report = new TFormFills(this);
    report->setAttribute(Qt::WA_DeleteOnClose);
    report->ReportOnly();
    report->setWindowTitle(tr("Fills of %1").arg(machine));
    QString source =
        tr("Batch %1 of machine %2, from the plant's broker and history.").arg(QString::fromStdString(shown), machine);
    // Fills the view never received are said where the report is read, not only on the row.
    if (m->Missing > 0)
        source += QLatin1Char(' ') + MissingDescription(Plant.Missing(m->Id));
    report->ShowBatch(QString::fromStdString(shown), QString::fromStdString(article), machine, source,
                      fills ? *fills : std::vector<FillRecord>());
    report->show();
    return report;
}

void TFormPlant::ButtonOpenMachineClick() {
    const QString machine = SelectedMachine();
    if (!machine.isEmpty())
        OpenMachine(machine, ChosenBatch());
}

QString TFormPlant::ExportBatch(const QString &machine, const QString &path, const QString &batch) const {
    const PlantMachine *m = Plant.Machine(machine.toStdString());
    const std::vector<FillRecord> *fills =
        m ? Plant.BatchFills(m->Id, batch.isEmpty() ? m->Batch : batch.toStdString()) : nullptr;
    if (!fills)
        return batch.isEmpty() ? tr("no batch of %1 is known").arg(machine)
                               : tr("no batch %1 of %2 is known").arg(batch, machine);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("%1: %2").arg(path, file.errorString());
    const std::string text = FillsTable(*fills);
    if (file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.flush())
        return QStringLiteral("%1: %2").arg(path, file.errorString());
    return QString();
}

void TFormPlant::ButtonExportBatchClick() {
    const QString machine = SelectedMachine();
    if (machine.isEmpty())
        return;
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Export batch"), QDir::home().filePath(machine + QStringLiteral("-fills.csv")), tr("CSV (*.csv)"));
    if (path.isEmpty())
        return;
    const QString error = ExportBatch(machine, path, ChosenBatch());
    if (!error.isEmpty())
        QMessageBox::warning(this, tr("Export batch"), tr("The batch was not exported: %1").arg(error));
}

} // namespace brimora

// The meta-object code in this file's unit: compiled with the headers already read here.
#include "moc_UnitPlant.cpp"
