#include "ui/UnitPlant.h"
#include "ui_UnitPlant.h"

#include "core/DisplayMirror.h"
#include "core/FillsFile.h"
#include "ui/FillsReport.h"
#include "ui/UnitFills.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QLockFile>
#include <QMessageBox>
#include <QSpinBox>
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
    : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::TFormPlant>()), Reader(broker, nullptr),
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
    ui->TablePlant->horizontalHeader()->setSortIndicatorShown(true);
    ui->TablePlant->horizontalHeader()->setSortIndicator(Machine, Qt::AscendingOrder);
    ui->TablePlant->horizontalHeader()->setSectionsClickable(true);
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
        Keeper = std::make_unique<HistoryKeeper>(database, true);
        // A session per history: two views on one PC with histories of their own do not take each
        // other's; a history from before keeps the session it was read with.
        const QByteArray where = QFileInfo(database).absoluteFilePath().toUtf8();
        const std::string fresh =
            host + "-" + QCryptographicHash::hash(where, QCryptographicHash::Sha1).toHex().left(8).toStdString();
        std::string id = broker.ClientId;
        if (id.empty())
            id = Keeper->SessionId(host, fresh);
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
        // It still reads what the other view stores, for the batches of the past.
        Keeper = std::make_unique<HistoryKeeper>(database, false);
        Reader.SetSession((broker.ClientId.empty() ? host : broker.ClientId) + "-view-" +
                              std::to_string(QCoreApplication::applicationPid()),
                          false, std::string());
    }
    // The batches received before, then what the broker hands over.
    Keeper->Start();
    const std::string error = Reader.Start();
    if (!error.empty())
        BrokerText += QStringLiteral(": %1").arg(QString::fromStdString(error));
    connect(ui->ButtonOpenMachine, &QPushButton::clicked, this, &TFormPlant::ButtonOpenMachineClick);
    connect(ui->ButtonExportBatch, &QPushButton::clicked, this, &TFormPlant::ButtonExportBatchClick);
    connect(ui->ButtonRemoveMachine, &QPushButton::clicked, this, &TFormPlant::ButtonRemoveMachineClick);
    connect(ui->TablePlant, &QTableWidget::cellDoubleClicked, this, [this] { ButtonOpenMachineClick(); });
    connect(ui->TablePlant, &QTableWidget::currentCellChanged, this, [this] { FillBatchChoice(); });
    connect(ui->TablePlant->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFormPlant::HeaderClick);
    connect(ui->EditFilter, &QLineEdit::textChanged, this, [this] { Refresh(); });
    connect(ui->CheckHideOffline, &QCheckBox::toggled, this, [this] { Refresh(); });
    connect(ui->SpinOfflineMinutes, &QSpinBox::valueChanged, this, [this] { Refresh(); });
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
    // The inbox is emptied only of what the history now holds; the rest is read again next time.
    if (Keeper->Finish())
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
            if (leaf == "fill" && ReadFillMessage(m.Payload, fill).empty())
                Keeper->Keep(machine, fill);
            else if (leaf == "audit" && IsAuditCopy(m.Payload))
                Keeper->KeepAudit(machine, m.Payload);
            continue;
        }
        FirstSeen.emplace(machine, now);
        if (leaf == "status") {
            Plant.SetStatus(machine, m.Payload == StatusOnline);
        } else if (leaf == "frame") {
            PlantFrame frame;
            if (ReadFrameMessage(m.Payload, frame).empty())
                Plant.AddFrame(machine, std::move(frame), now);
        } else if (leaf == "state") {
            MachineState state;
            if (ReadStateMessage(m.Payload, state).empty())
                Plant.SetState(machine, std::move(state), now);
        } else if (leaf == "audit") {
            // Kept as it came: the copy a bench PC's user cannot change.
            if (IsAuditCopy(m.Payload))
                Keeper->KeepAudit(machine, m.Payload);
        } else if (leaf == "fill") {
            PlantFill fill;
            if (!ReadFillMessage(m.Payload, fill).empty())
                continue;
            // The history keeps each once whatever it is handed; the book counts each once.
            Keeper->Keep(machine, fill);
            if (!Loaded)
                BeforeLoad.emplace_back(machine, fill);
            Plant.AddFill(machine, fill);
        }
    }
}

void TFormPlant::TakeHistory() {
    HistoryKeeper::News news = Keeper->Take();
    // A fill under a key already stored, with other values: the first is kept, and it is said.
    for (const auto &[machine, fill] : news.Conflicts) {
        ++Conflicting;
        LastConflict = tr("%1, connection %2, seq %3")
                           .arg(QString::fromStdString(machine), QString::fromStdString(fill.Connection))
                           .arg(fill.Sequence);
    }
    if (news.Loaded) {
        Plant.LoadHistory(*news.Loaded);
        for (const auto &[machine, fill] : BeforeLoad)
            Plant.AddFill(machine, fill);
        std::vector<std::pair<std::string, PlantFill>>().swap(BeforeLoad);
        Loaded = true;
        BatchesOf.clear(); // the batch choice is made again
    }
    for (HistoryKeeper::Batch &batch : news.Batches) {
        const auto wanted = Wanted.find({batch.Machine, batch.Name});
        if (wanted != Wanted.end() && wanted->second == batch.Id) {
            if (batch.Read) {
                Wanted.erase(wanted);
                Plant.TakeBatchFills(batch.Machine, batch.Name, batch.Fills);
            } else {
                wanted->second = Keeper->Ask(batch.Machine, batch.Name); // again, at the history's pace
            }
        }
        const QString machine = QString::fromStdString(batch.Machine);
        for (auto r = Requests.begin(); r != Requests.end();) {
            if (r->Id != batch.Id) {
                ++r;
                continue;
            }
            std::vector<FillRecord> fills;
            fills.reserve(batch.Fills.size());
            for (const PlantFill &f : batch.Fills)
                fills.push_back(f.Record);
            QString error = batch.Read ? QString() : tr("the history cannot be read now: %1").arg(Keeper->Problem());
            if (r->Path.isEmpty()) {
                if (error.isEmpty())
                    emit ReportOpened(ShowReport(machine, batch.Name, fills));
            } else {
                if (error.isEmpty())
                    error = WriteExport(machine, r->Path, batch.Name, fills);
                emit Exported(r->Path, error);
            }
            if (!error.isEmpty() && r->Interactive)
                QMessageBox::warning(this, r->Path.isEmpty() ? tr("Open machine") : tr("Export batch"),
                                     tr("The batch %1 of %2 cannot be shown: %3")
                                         .arg(QString::fromStdString(batch.Name), machine, error));
            r = Requests.erase(r);
        }
    }
    for (const auto &want : Plant.TakeWanted())
        if (!Wanted.count(want))
            Wanted[want] = Keeper->Ask(want.first, want.second);
}

void TFormPlant::FollowFrames(double now) {
    // A machine is followed by its frames only when its logger has said no state a few seconds
    // after its first message: the state topic is retained, so it comes at once when there is one.
    for (const std::string &id : Plant.Machines()) {
        const PlantMachine &m = *Plant.Machine(id);
        const bool follow = !m.State && now - FirstSeen.emplace(id, now).first->second >= 3.0;
        if (follow != (FramesFollowed.count(id) > 0)) {
            Reader.FollowFrames(id, follow);
            if (follow)
                FramesFollowed.insert(id);
            else
                FramesFollowed.erase(id);
        }
    }
}

void TFormPlant::HeaderClick(int column) {
    SortDescending = column == SortColumn && !SortDescending;
    SortColumn = column;
    ui->TablePlant->horizontalHeader()->setSortIndicator(column,
                                                         SortDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
    Refresh();
}

QStringList TFormPlant::Listed() const {
    QStringList out;
    for (const std::string &id : Rows)
        out << QString::fromStdString(id);
    return out;
}

void TFormPlant::Refresh() {
    const double now = Now();
    TakeArrived(now);
    TakeHistory();
    FollowFrames(now);
    RefreshReports(now);
    // Everything taken is on disk: the inbox lets go of it.
    if (ReadOnly.isEmpty() && Keeper->Held() == 0)
        Reader.Settled();
    ui->LabelBroker->setText(
        BrokerText +
        (Reader.Connected()             ? tr(" (connected)")
         : Reader.Problem().empty() ? tr(" (not connected)")
                                    : tr(" (not connected: %1)").arg(QString::fromStdString(Reader.Problem()))) +
        (Plant.Refused() > 0
             ? tr("; more than %1 machines: %n messages of the others not shown", nullptr, brimora::Count(Plant.Refused()))
                   .arg(PlantBook::MaxMachines)
             : QString()));
    const QString problem = Keeper->Problem();
    ui->LabelHistory->setText(
        (!ReadOnly.isEmpty()  ? ReadOnly
         : !problem.isEmpty() ? tr("History NOT SAVED (%1); %n fills wait in memory", nullptr, brimora::Count(Keeper->Held())).arg(problem)
         : !Loaded            ? tr("History: %1 (reading)").arg(Keeper->Path())
                              : tr("History: %1").arg(Keeper->Path())) +
        (Conflicting > 0
             ? tr("; %n fills came again with other values than those stored (the first kept; the last: %1)", nullptr,
                brimora::Count(Conflicting))
                   .arg(LastConflict)
             : QString()));

    // Every machine's cells, then those listed, in the order asked for.
    const std::vector<std::string> machines = Plant.Machines();
    const bool unknown = !Reader.Connected(); // what the broker said last is not known while the view cannot reach it
    const double hideAfter = ui->CheckHideOffline->isChecked() ? ui->SpinOfflineMinutes->value() * 60.0 : -1;
    struct Shown {
        QString Cells[Count];
        QColor StateColour, VerdictColour;
        bool Missing = false;
    };
    std::vector<Shown> shown;
    std::vector<std::vector<std::string>> texts;
    std::vector<std::string> ids;
    for (const std::string &id : machines) {
        const PlantMachine &m = *Plant.Machine(id);
        if (m.Online)
            OfflineSince.erase(id);
        else
            OfflineSince.emplace(id, now);
        if (hideAfter >= 0 && !m.Online && now - OfflineSince[id] > hideAfter)
            continue;
        const bool stale = Plant.Stale(m.Id, now);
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
            if (m.State->Containers >= 0)
                containers = QString::number(m.State->Containers);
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
        // The gaps are said once the history is read: before, its fills are not counted yet.
        const uint64_t missing = Loaded ? m.Missing : 0;
        // Counted as the report counts them; the aborted and interrupted ones, not counted, beside.
        size_t counted = 0, uncounted = 0;
        for (const TargetReport &t : report) {
            counted += t.Count;
            uncounted += t.Aborted + t.Interrupted;
        }
        const QString fills = report.empty() ? QString::number(m.Fills)
                              : uncounted > 0 ? tr("%1 + %2 not counted").arg(counted).arg(uncounted)
                                              : QString::number(counted);
        Shown row;
        row.VerdictColour = verdict.Colour;
        const QString cells[Count] = {QString::fromStdString(m.Id),
                                      state,
                                      lastFrame,
                                      display,
                                      containers,
                                      Bounded(m.Batch),
                                      Bounded(m.Article),
                                      missing > 0 ? tr("%1 (%2 missing)").arg(fills).arg(missing) : fills,
                                      m.Fills > 0 && !report.empty() ? verdict.Text : QString(),
                                      Bounded(m.LastFillTime)};
        std::vector<std::string> text;
        for (int c = 0; c < Count; ++c) {
            row.Cells[c] = cells[c];
            text.push_back(cells[c].toStdString());
        }
        row.Missing = missing > 0;
        row.StateColour = unknown                 ? QColor(110, 110, 110)
                          : !m.Online || lineDown ? QColor(190, 0, 0)
                          : stale                 ? QColor(200, 120, 0)
                                                  : QColor(0, 120, 0);
        shown.push_back(std::move(row));
        texts.push_back(std::move(text));
        ids.push_back(id);
    }
    const std::vector<size_t> order =
        OrderRows(texts, size_t(SortColumn), SortDescending, ui->EditFilter->text().trimmed().toStdString());

    // The selection follows its machine when the rows move.
    const QString selected = SelectedMachine();
    std::vector<std::string> rows;
    for (size_t i : order)
        rows.push_back(ids[i]);
    const bool fit = rows.size() != Rows.size() || ++RefreshesSinceFit >= 20;
    const bool moved = rows != Rows;
    Rows = rows;
    ui->TablePlant->setRowCount(int(order.size()));
    for (size_t row = 0; row < order.size(); ++row) {
        const Shown &r = shown[order[row]];
        const std::string &id = ids[order[row]];
        for (int c = 0; c < Count; ++c) {
            QTableWidgetItem *item = ui->TablePlant->item(int(row), c);
            if (!item) {
                item = new QTableWidgetItem;
                ui->TablePlant->setItem(int(row), c, item);
            }
            if (item->text() != r.Cells[c]) {
                item->setText(r.Cells[c]);
                if (c != Fills)
                    item->setToolTip(r.Cells[c].endsWith(QChar(0x2026)) ? tr("cut: the text is longer") : QString());
            }
        }
        // The gaps by their sequence numbers, worked out only when their count (or the row) changes.
        QTableWidgetItem *fillsItem = ui->TablePlant->item(int(row), Fills);
        const uint64_t missing = r.Missing ? Plant.Machine(id)->Missing : 0;
        if (moved || MissingShown[id] != missing) {
            MissingShown[id] = missing;
            fillsItem->setToolTip(missing > 0 ? MissingDescription(Plant.Missing(id)) : QString());
            fillsItem->setForeground(missing > 0 ? QColor(190, 0, 0) : QColor(Qt::black));
        }
        QTableWidgetItem *verdictItem = ui->TablePlant->item(int(row), Verdict);
        const bool judged = !r.Cells[Verdict].isEmpty();
        verdictItem->setBackground(judged ? r.VerdictColour : QColor(Qt::transparent));
        verdictItem->setForeground(judged ? QColor(Qt::white) : QColor(Qt::black));
        ui->TablePlant->item(int(row), State)->setForeground(r.StateColour);
    }
    if (moved && !selected.isEmpty()) {
        const auto at = std::find(Rows.begin(), Rows.end(), selected.toStdString());
        if (at != Rows.end())
            ui->TablePlant->setCurrentCell(int(at - Rows.begin()), ui->TablePlant->currentColumn() < 0
                                                                     ? 0
                                                                     : ui->TablePlant->currentColumn());
        else
            ui->TablePlant->setCurrentCell(-1, -1);
    }
    if (fit) {
        RefreshesSinceFit = 0;
        ui->TablePlant->resizeColumnsToContents();
    }
    const PlantMachine *chosen = Plant.Machine(SelectedMachine().toStdString());
    ui->ButtonRemoveMachine->setEnabled(chosen && !chosen->Online);
    FillBatchChoice();
}

void TFormPlant::ButtonRemoveMachineClick() {
    const std::string id = SelectedMachine().toStdString();
    const PlantMachine *m = Plant.Machine(id);
    if (!m || m->Online)
        return;
    // Off the list only: its fills stay in the history, and a message of it brings it back.
    Plant.Remove(id);
    FirstSeen.erase(id);
    OfflineSince.erase(id);
    MissingShown.erase(id);
    if (FramesFollowed.erase(id))
        Reader.FollowFrames(id, false);
    Refresh();
}

void TFormPlant::FillBatchChoice() {
    const QString machine = SelectedMachine();
    const PlantMachine *m = Plant.Machine(machine.toStdString());
    const std::vector<std::string> batches = Plant.Batches(machine.toStdString());
    const QString current = m ? QString::fromStdString(m->Batch) : QString();
    if (machine == BatchesOf && batches.size() == BatchesListed &&
        (ui->ComboBatch->count() == 0 || ui->ComboBatch->itemData(0).toString() == current))
        return;
    const QString chosen = ChosenBatch();
    const bool wasCurrent = ui->ComboBatch->currentIndex() <= 0;
    BatchesOf = machine;
    BatchesListed = batches.size();
    ui->ComboBatch->clear();
    // The current batch (that of the newest fill) first; the earlier ones follow, newest first.
    if (m && !batches.empty())
        ui->ComboBatch->addItem(tr("%1 (current)").arg(Bounded(m->Batch)), current);
    for (auto b = batches.rbegin(); b != batches.rend(); ++b) {
        const QString batch = QString::fromStdString(*b);
        if (batch != current)
            ui->ComboBatch->addItem(Bounded(*b), batch);
    }
    for (int i = 0; i < ui->ComboBatch->count(); ++i)
        ui->ComboBatch->setItemData(i, ui->ComboBatch->itemData(i).toString(), Qt::ToolTipRole);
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
    if (const std::vector<FillRecord> *fills = Plant.BatchFills(m->Id, shown))
        return ShowReport(machine, shown, *fills);
    if (!Plant.HasBatch(m->Id, shown) && !shown.empty())
        return nullptr;
    // An earlier batch is read from the history; the report opens when it is.
    Requests.push_back({Keeper->Ask(m->Id, shown), machine, shown, QString(), false});
    return nullptr;
}

TFormFills *TFormPlant::ShowReport(const QString &machine, const std::string &shown,
                                   const std::vector<FillRecord> &fills) {
    const PlantMachine *m = Plant.Machine(machine.toStdString());
    // An earlier batch's article is that of its own fills.
    const std::string article =
        !fills.empty() ? fills.back().Article : m && shown == m->Batch ? m->Article : std::string();
    auto *report = new TFormFills(this);
    report->setAttribute(Qt::WA_DeleteOnClose);
    report->ReportOnly();
    if (m)
        report->SetRules(m->Rules);
    report->setWindowTitle(tr("Fills of %1").arg(machine));
    report->ShowBatch(QString::fromStdString(shown), QString::fromStdString(article), machine,
                      ReportSource(machine, shown), fills);
    report->show();
    Reports.push_back({report, machine, shown, fills.size(), Now()});
    return report;
}

QString TFormPlant::ReportSource(const QString &machine, const std::string &batch) const {
    QString source = tr("Batch %1 of machine %2, from the plant's broker and history; as of %3.")
                         .arg(QString::fromStdString(batch), machine, QDateTime::currentDateTime().toString(Qt::ISODate));
    // Fills the view never received are said where the report is read, not only on the row.
    const PlantMachine *m = Plant.Machine(machine.toStdString());
    if (m && m->Missing > 0)
        source += QLatin1Char(' ') + MissingDescription(Plant.Missing(m->Id));
    return source;
}

void TFormPlant::RefreshReports(double now) {
    for (auto r = Reports.begin(); r != Reports.end();) {
        if (!r->Window) {
            r = Reports.erase(r);
            continue;
        }
        // Only a batch whose fills are here can grow; shown again at most every 2 s.
        const std::vector<FillRecord> *fills = Plant.BatchFills(r->Machine.toStdString(), r->Batch);
        if (fills && fills->size() != r->Shown && now - r->At >= 2.0) {
            r->Window->ShowBatch(QString::fromStdString(r->Batch),
                                 QString::fromStdString(fills->empty() ? std::string() : fills->back().Article),
                                 r->Machine, ReportSource(r->Machine, r->Batch), *fills);
            r->Shown = fills->size();
            r->At = now;
        }
        ++r;
    }
}

void TFormPlant::ButtonOpenMachineClick() {
    const QString machine = SelectedMachine();
    if (!machine.isEmpty() && !OpenMachine(machine, ChosenBatch()) && !Requests.empty())
        Requests.back().Interactive = true;
}

QString TFormPlant::ExportBatch(const QString &machine, const QString &path, const QString &batch) {
    const PlantMachine *m = Plant.Machine(machine.toStdString());
    const std::string name = m ? (batch.isEmpty() ? m->Batch : batch.toStdString()) : std::string();
    if (!m || !Plant.HasBatch(m->Id, name))
        return batch.isEmpty() ? tr("no batch of %1 is known").arg(machine)
                               : tr("no batch %1 of %2 is known").arg(batch, machine);
    if (const std::vector<FillRecord> *fills = Plant.BatchFills(m->Id, name)) {
        const QString error = WriteExport(machine, path, name, *fills);
        emit Exported(path, error);
        return error;
    }
    Requests.push_back({Keeper->Ask(m->Id, name), machine, name, path, false});
    return QString();
}

QString TFormPlant::WriteExport(const QString &machine, const QString &path, const std::string &,
                                const std::vector<FillRecord> &fills) const {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("%1: %2").arg(path, file.errorString());
    // With each fill's unit and the machine: `--fills` and "Open logs..." read it back.
    const std::string text = FillsExportTable(fills, machine.toStdString());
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
    const size_t asked = Requests.size();
    const QString error = ExportBatch(machine, path, ChosenBatch());
    if (!error.isEmpty())
        QMessageBox::warning(this, tr("Export batch"), tr("The batch was not exported: %1").arg(error));
    else if (Requests.size() > asked)
        Requests.back().Interactive = true;
}

} // namespace brimora

// The meta-object code in this file's unit: compiled with the headers already read here.
#include "moc_UnitPlant.cpp"
