#include "ui/UnitMain.h"
#include "ui_UnitMain.h"

#include "core/CsvLog.h"
#include "core/IniFile.h"
#include "core/KeyButtons.h"
#include "ui/BrokerFeed.h"
#include "ui/ConsoleFace.h"
#include "ui/Dialogs.h"
#include "ui/LogTableModel.h"
#include "ui/MainLayout.h"
#include "ui/PacedView.h"
#include "ui/PlainTextStyle.h"
#include "ui/SetKeyPress.h"
#include "ui/SettingsPanel.h"
#include "ui/UnitFills.h"
#include "ui/UnitGraph.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <cstdio>

namespace brimora {

namespace {

// Lines handled in one receive step at most; more go on in the next step, handed over at once.
constexpr size_t MaxLinesPerStep = 2000;
constexpr int DesignLeft = 10;
constexpr int DesignTop = 384;
// A setting is recorded this long after the panel last changed.
constexpr int SettingsSettleMs = 1000;

} // namespace

TFormMain::TFormMain(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::TFormMain>()), Control(std::make_shared<LinkControl>()) {
    ui->setupUi(this);
    Face = new ConsoleFace([this] { LinkBegan(); }, [this] { LinkEnded(); }, this);
    Link = new Connection(*Face, this);
    Link->setObjectName(QStringLiteral("Connection"));
    Link->SetSteps(this);
    // On the port's reader thread: only the link's reader is woken, not this thread.
    Link->SetArrivalHook([link = Control] { link->SetDataPending(true); });
    Panel = new SettingsPanel(*ui, this);
    Panel->FollowKeptRows([this](size_t rows) { Link->Run().KeepSavedRows(rows); });

    Bar = MakeStatusPanels(*ui, this);
    StatusPanel0 = Bar.Status;
    StatusPanel1 = Bar.Code;

    TimerButtonDuration = new QTimer(this);
    TimerButtonDuration->setObjectName(QStringLiteral("TimerButtonDuration"));
    TimerButtonDuration->setInterval(1000);

    LogRows = new LogTableModel(Link->Run().Book(), this);
    ui->ListViewLog->setModel(LogRows);
    ui->ListViewLog->setItemDelegate(new LogRowDelegate(ui->ListViewLog));
    ui->ListViewLog->setVerticalScrollBar(new LogScrollBar(Qt::Vertical, ui->ListViewLog));
    ui->ListViewLog->setHorizontalScrollBar(new LogScrollBar(Qt::Horizontal, ui->ListViewLog));
    // The bars' holders paint their own background: when the table raises them after a batch of
    // rows, the table's frame is not painted again beneath them.
    for (QScrollBar *bar : {ui->ListViewLog->verticalScrollBar(), ui->ListViewLog->horizontalScrollBar()})
        bar->parentWidget()->setAutoFillBackground(true);
    // The display and the status line change several times a second while the line streams.
    auto *textStyle = new PlainTextStyle;
    textStyle->setParent(this); // a widget does not own the style it is given
    for (QLabel *label : {ui->LabelScreen, StatusPanel1})
        label->setStyle(textStyle);
    View = new PacedView(ui->LabelScreen, StatusPanel1, ui->ListViewLog, LogRows,
                         int(TThreadSerial::ReceivePace.count()), this);
    View->setObjectName(QStringLiteral("PacedView"));
    Face->Bind({ui.get(), this, Bar, TimerButtonDuration, View, Panel, LogRows, Link});
    DressMainWindow(*ui, this);

    SetPress = new SetKeyPress(ui->BitBtnSet,
                               {[this] { BitBtnSetMouseDown(); }, [this] { BitBtnSetMouseUp(); },
                                [this] { BitBtnSetKeyDown(); }, [this] { BitBtnSetKeyUp(); },
                                [this] { TimerButtonDuration->stop(); }},
                               this);
    ui->PanelTopLeft->installEventFilter(this);
    ui->StatusBar->installEventFilter(this);
    StatusPanel1->setFixedHeight(StatusPanel1->sizeHint().height());
    // The design position, kept when the stored geometry cannot be read.
    move(DesignLeft, DesignTop);

    connect(ui->ButtonShowGraph, &QPushButton::clicked, this, &TFormMain::ButtonShowGraphClick);
    // Only an animated click (an assistive tool's Press) reaches this: mouse and space bar are
    // taken by the event filter.
    connect(ui->BitBtnSet, &QPushButton::clicked, this, &TFormMain::BitBtnSetPressAction);
    connect(ui->BitBtnInfo, &QPushButton::clicked, this, &TFormMain::BitBtnInfoClick);
    connect(ui->ButtonShowFills, &QPushButton::clicked, this, &TFormMain::ButtonShowFillsClick);
    Broker = new BrokerFeed(ui->ButtonMqtt, this);
    Broker->SetAudit([this](const std::string &key, const std::string &oldValue, const std::string &newValue) {
        Link->Audit("setting", key, oldValue, newValue);
    });
    connect(Broker, &BrokerFeed::MachineIdChanged, this, [this](const QString &id) {
        if (FormFills)
            FormFills->SetMachineId(id); // named in the next report
    });
    connect(ui->CheckBoxShowDetails, &QCheckBox::toggled, this, [this](bool on) { Link->Run().SetShowDetails(on); });
    // Saves take the folder shown at the moment of saving: rows a failed save left can be sent to
    // another folder chosen while disconnected.
    connect(ui->EditOutputPath, &QLineEdit::textChanged, this,
            [this](const QString &folder) { Link->Run().SetDirectory(ToStd(folder)); });
    connect(ui->ButtonConnectDisconnect, &QPushButton::clicked, this, &TFormMain::ButtonConnectDisconnectClick);
    connect(ui->BitBtnStartStop, &QPushButton::clicked, this, &TFormMain::BitBtnStartStopClick);
    connect(ui->BitBtnMenu, &QPushButton::clicked, this, &TFormMain::BitBtnMenuClick);
    connect(ui->BitBtnHold, &QPushButton::clicked, this, &TFormMain::BitBtnHoldClick);
    connect(TimerButtonDuration, &QTimer::timeout, this, &TFormMain::TimerButtonDurationTimer);
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(true); // Enter on a focused button clicks it
    SettingsLook = new QTimer(this);
    SettingsLook->setSingleShot(true);
    SettingsLook->setInterval(SettingsSettleMs);
    connect(SettingsLook, &QTimer::timeout, this, &TFormMain::RecordSettingChanges);
    auto look = [this] { SettingsLook->start(); };
    for (QAbstractButton *button : ui->GroupBoxSettings->findChildren<QAbstractButton *>())
        if (button->isCheckable())
            connect(button, &QAbstractButton::toggled, this, look);
    for (QSpinBox *spin : ui->GroupBoxSettings->findChildren<QSpinBox *>())
        connect(spin, &QSpinBox::valueChanged, this, look);
    for (QComboBox *combo : ui->GroupBoxSettings->findChildren<QComboBox *>())
        connect(combo, &QComboBox::currentTextChanged, this, look);
    connect(ui->EditOutputPath, &QLineEdit::textChanged, this, look);

    FormCreate();
}

TFormMain::~TFormMain() {
    // The window may go without a close (tests, end of the process): the reader must still stop
    // before the window it hands steps to is gone.
    Control->Set(LinkStop);
    if (SerialThread->isRunning())
        SerialThread->wait(QDeadlineTimer(3000));
    const bool exited = Control->ReaderExited() || !SerialThread->isRunning();
    if (!exited)
        SerialThread->setParent(nullptr); // still blocked: let it go rather than destroy a running thread
    Link->SetPublisher(nullptr);
}

void TFormMain::FormCreate() {
    LoadSettings(SettingsFile);
    ui->GroupBoxSettings->hide();
    SerialThread = new TThreadSerial(true, ToStd(UseDgOrGr()), Control, this);
    SerialThread->setParent(this);
    SerialThread->setObjectName(QStringLiteral("SerialThread")); // the thread's name in top and the figures
    Face->SetReader(SerialThread);
    Control->Set(LinkNotStarted);
    if (ui->EditOutputPath->text().isEmpty())
        ui->EditOutputPath->setText(QString::fromStdString(WithTrailingSeparator(ToStd(QDir::currentPath()))));
    Recorded = Panel->Collect();
    RecordedRules = Rules;
    SettingsLook->stop();
    const std::string machine = Broker->Settings().MachineId;
    Link->BeginAudit(ToStd(ui->EditOutputPath->text()),
                     {SystemUserName(), machine.empty() ? ComputerName() : machine, BRIMORA_VERSION},
                     "brimora-datalogger-window");
}

void TFormMain::RecordSettingChanges() {
    SettingsLook->stop();
    const ConsoleSettings now = Panel->Collect();
    for (const SettingChange &change : ChangedSettings(Recorded, now))
        Link->Audit("setting", change.Key, change.Old, change.New);
    // The article's rules, by their keys in [Article].
    IniFile was, is;
    WriteArticleSection(was, RecordedRules);
    WriteArticleSection(is, Rules);
    for (const SettingChange &change :
         ChangedKeys(was, is, "Article", {"Rulebook", "Inspection", "Density", "ScaleInterval"}))
        Link->Audit("setting", "Article." + change.Key, change.Old, change.New);
    RecordedRules = Rules;
    // The trail follows the working folder once it is one that can be written.
    if (now.OutputPath != Recorded.OutputPath && CheckOutputFolder(now.OutputPath) == OutputFolder::Usable)
        Link->Run().Audit().SetFolder(now.OutputPath);
    Recorded = now;
}

QString TFormMain::UseDgOrGr() const { return Panel->UseDgOrGr(); }

QString TFormMain::OutputPath() const { return Panel->OutputPath(); }

// --- the other windows -----------------------------------------------------------------------

void TFormMain::SetGraphWindow(TFormGraph *graph) {
    FormGraph = graph;
    Face->SetGraphWindow(graph);
}

void TFormMain::ButtonShowGraphClick() { ShowAndRaise(FormGraph); }

void TFormMain::BitBtnInfoClick() { ShowAndRaise(FormAbout); }

void TFormMain::SetFillsWindow(TFormFills *fills) {
    FormFills = fills;
    Face->SetFillsWindow(fills);
    Link->Run().SetBatch(ToStd(fills->Batch()), ToStd(fills->Article()));
    fills->SetMachineId(QString::fromStdString(Broker->Settings().MachineId));
    fills->SetBatchStamp([this] { return QString::fromStdString(Link->Clock().FileStamp()); });
    connect(fills, &TFormFills::BatchChanged, this, [this](const QString &batch, const QString &article) {
        Link->Run().SetBatch(ToStd(batch), ToStd(article));
    });
    connect(fills, &TFormFills::OperatorChanged, this,
            [this](const QString &name) { Link->Run().SetOperator(ToStd(name)); });
    fills->SetAudit([this](const std::string &event, const std::string &detail, const std::string &oldValue,
                           const std::string &newValue) { Link->Audit(event, detail, oldValue, newValue); });
    fills->SetRules(Rules);
    connect(fills, &TFormFills::RulesChanged, this, [this, fills] {
        Rules = fills->Rules();
        Link->Run().SetArticleRules(Rules);
        SettingsLook->start(); // in the trail once the rules are left alone a moment
    });
}

void TFormMain::ButtonShowFillsClick() { ShowAndRaise(FormFills); }

// --- connect and disconnect --------------------------------------------------------------------

void TFormMain::ButtonConnectDisconnectClick() {
    const QString caption = ui->ButtonConnectDisconnect->text();
    // The caption says what a click does, in the language shown.
    if (caption == ConsoleFace::tr("Connect")) {
        if (Link->State() != Connection::Phase::Idle)
            return; // the previous connection has not finished closing
        if (Panel->AskForPort()) { // a port left empty names no device: where to choose one is shown
            ShowMessage(this, tr("Choose the machine's port"));
            return;
        }
        if (ui->CheckBoxEnableLogging->isChecked()) {
            const OutputFolder folder = CheckOutputFolder(ToStd(ui->EditOutputPath->text()));
            if (folder != OutputFolder::Usable) {
                ShowMessage(this, folder == OutputFolder::Missing ? tr("Select a valid output directory")
                                                                  : tr("Output directory is not writable"));
                return;
            }
        }
        RecordSettingChanges();
        Link->SetPublisher(nullptr); // the publisher may be replaced
        MqttPublisher *publisher = Broker->Start(WithTrailingSeparator(ToStd(ui->EditOutputPath->text())));
        Link->SetPublisher(publisher);
        Link->CopyAudit(publisher);
        Face->SetGraphOn(ui->CheckBoxEnableGraph->isChecked());
        LinkOptions options = Panel->ForLink();
        options.Units = SerialThread->Units;
        std::string error;
        if (!Link->Open(options, error)) {
            Face->SetStatus(tr("Status : CONNECTION ERROR"));
            ShowMessage(this, tr("Could not open the port \"%1\": %2").arg(options.Port, FromLocal(error)));
        }
    } else if (caption == ConsoleFace::tr("Disconnect")) {
        Link->Close();
    }
}

void TFormMain::LinkBegan() {
    // A connection that begins at the program's end is drained and ended there, not by the reader:
    // the end waits for the reader, which must not be inside a step then.
    if (EndingWithoutQuestions)
        return;
    LookForData();
    const bool start = Control->Get() == LinkNotStarted;
    Control->Set(LinkReceiving);
    if (start)
        SerialThread->start();
}

bool TFormMain::AskEnd() {
    // Only a running link can be asked to disconnect; the request then cannot be overwritten,
    // since key requests and the send step change the word only from receiving or key request.
    if (!Control->SetIf(LinkReceiving, LinkKeyRequest, LinkDisconnectRequest))
        return false;
    Face->Closing(Link->WillWait());
    return true;
}

void TFormMain::LinkEnded() {
    Control->SetDataPending(false);
    if (EndingWithoutQuestions)
        QTimer::singleShot(0, this, &TFormMain::FinishWithoutQuestions);
}

// --- the steps ---------------------------------------------------------------------------------

void TFormMain::ReceiveAndDispatch() {
    const int32_t state = Control->Get();
    if (Link->State() != Connection::Phase::Connected || (state != LinkReceiving && state != LinkKeyRequest)) {
        Control->SetDataPending(false);
        return;
    }
    // Every whole line that has come, in order. A key or disconnect request made by a frame is
    // served before the next frame: the batch stops there and the rest waits for the next step.
    // So does what is left over a batch's limit, at once.
    const size_t taken = Link->Drain(MaxLinesPerStep, [this] { return Control->Get() == LinkReceiving; });
    if (taken == 0) {
        SerialThread->Frame.clear();
        SerialThread->FrameValid = false;
    }
    const bool more = LookForData();
    Control->SetBacklog(more && taken >= MaxLinesPerStep);
    View->StepEnded();
}

bool TFormMain::LookForData() {
    // Cleared before the look, so that bytes arriving meanwhile (the port's hook sets it on its
    // own thread) set it again.
    Control->SetDataPending(false);
    const bool more = Link->HasData();
    if (more)
        Control->SetDataPending(true);
    return more;
}

void TFormMain::SendKey() {
    // Back to receiving before the write: a key requested from now on makes a new request.
    Control->SetIf(LinkKeyRequest, LinkReceiving);
    Link->WriteKey(KeyToSend);
}

void TFormMain::DisconnectPort() { Link->End(); }

// --- keys --------------------------------------------------------------------------------------

void TFormMain::AskKey(char key) {
    KeyToSend = key;
    // Only a receiving link takes keys: a pending disconnect or stop is never overwritten.
    Control->SetIf(LinkReceiving, LinkKeyRequest, LinkKeyRequest);
}

void TFormMain::BitBtnStartStopClick() {
    if (Link->State() == Connection::Phase::Connected)
        AskKey(KeyStartStop);
}

void TFormMain::BitBtnMenuClick() {
    if (Link->State() == Connection::Phase::Connected)
        AskKey(KeyMenu);
}

void TFormMain::BitBtnSetMouseDown() {
    SetPressTicks = 0;
    TimerButtonDuration->start();
}

void TFormMain::TimerButtonDurationTimer() { ++SetPressTicks; }

void TFormMain::BitBtnSetMouseUp() {
    TimerButtonDuration->stop();
    if (Link->State() == Connection::Phase::Connected)
        AskKey(SetKeyForTicks(SetPressTicks));
}

void TFormMain::BitBtnSetKeyDown() {
    SetPressTicks = 0;
    TimerButtonDuration->start();
}

void TFormMain::BitBtnSetKeyUp() { BitBtnSetMouseUp(); }

void TFormMain::BitBtnSetPressAction() {
    // An animated click: nothing is held, so it is a short press. The mouse never clicks Set (its
    // events are taken before the button sees them), so this is never a mouse press counted twice.
    if (!SetPress->Held() && Link->State() == Connection::Phase::Connected)
        AskKey(SetKeyForTicks(0));
}

void TFormMain::BitBtnHoldClick() {
    Link->Run().Hold();
    ui->BitBtnHold->setChecked(true); // shown held until a row takes the mark
}

bool TFormMain::eventFilter(QObject *watched, QEvent *event) {
    // The display mirror and the line in the status bar change many times a second. A label of a
    // fixed size repaints only itself; one that may grow makes the whole window lay itself out
    // again at every change. Their size follows their place instead.
    if (event->type() == QEvent::Resize) {
        if (watched == ui->PanelTopLeft)
            ui->LabelScreen->setFixedWidth(std::max(0, ui->PanelTopLeft->contentsRect().width()));
        else if (watched == ui->StatusBar)
            FitStatusPanels(Bar, ui->StatusBar->width());
    }
    return QWidget::eventFilter(watched, event);
}

// --- closing -----------------------------------------------------------------------------------

bool TFormMain::FormCloseQuery() {
    if (Link->State() != Connection::Phase::Idle) {
        Face->SetStatus(tr("Status : DISCONNECT the device!"));
        return false;
    }
    // Rows and fills that a save could not write are tried once more; the operator decides about
    // the rest.
    Link->SaveLeftovers();
    const Session &run = Link->Run();
    if (run.UnsavedRows() > 0 && !AskYesNo(this, tr("%n log rows could not be saved to %1 (%2). Close and lose them?", nullptr,
                                                        Count(run.UnsavedRows()))
                                                     .arg(ui->EditOutputPath->text(), FromLocal(run.SaveFailReason()))))
        return false;
    if (run.UnsavedFills() > 0 && !AskYesNo(this, tr("%n fills could not be saved to %1. Close and lose them?", nullptr,
                                                         Count(run.UnsavedFills()))
                                                      .arg(ui->EditOutputPath->text())))
        return false;
    return true;
}

bool TFormMain::FormClose() {
    const SettingsSave saved = SaveSettings(SettingsFile);
    if (saved.Result == SettingsSave::Unreadable)
        ShowMessageAndWait(this, tr("The settings were not saved: \"%1\" could not be read (%2), so it "
                                    "was left as it is.")
                                     .arg(SettingsPath(SettingsFile), saved.Reason));
    else if (saved.Result == SettingsSave::Failed &&
             !AskCloseWithoutSaving(
                 this,
                 tr("The settings could not be saved to \"%1\": %2").arg(SettingsPath(SettingsFile), saved.Reason)))
        return false;
    StopRun();
    return true;
}

// The end of the run once the link is idle: the reader stops, the plant's messages get their
// grace, the other windows go.
void TFormMain::StopRun() {
    RecordSettingChanges();
    Link->EndAudit(Link->Run().UnsavedRows() == 0 && Link->Run().UnsavedFills() == 0);
    Control->Set(LinkStop);
    // The reader is idle or about to see the stop; it is never inside a step here, since steps run
    // on this thread. The deadline only guards against the unforeseen.
    if (SerialThread->isRunning())
        SerialThread->wait(QDeadlineTimer(3000));
    Control->ReaderExited();
    // What waits for the broker gets two seconds; the rest is sent after the next start.
    Link->SetPublisher(nullptr);
    Broker->Stop(std::chrono::milliseconds(2000));
    // The program ends with this window: the others go without their own close handlers, so that
    // none of them can save its settings now or hold the program open.
    if (FormGraph)
        FormGraph->Dismiss();
    if (FormAbout)
        FormAbout->hide();
    if (FormFills)
        FormFills->hide();
}

void TFormMain::EndWithoutQuestions() {
    if (EndingWithoutQuestions)
        return;
    EndingWithoutQuestions = true;
    Face->SetEnding();
    Link->SetEnding();
    switch (Link->State()) {
    case Connection::Phase::Connected:
        // What the system still holds for the port, and every whole line of it, is logged first;
        // the disconnect step then saves and finishes.
        Link->TakeTheRest();
        Link->Close();
        break;
    case Connection::Phase::Closing:
        break; // the disconnect step under way finishes
    default:
        FinishWithoutQuestions();
        break;
    }
}

void TFormMain::FinishWithoutQuestions() {
    if (Finished)
        return;
    Finished = true;
    int status = 0;
    if (!Link->Finish()) {
        const Session &run = Link->Run();
        std::fprintf(stderr, "%s: %zu log rows could not be saved to %s (%s)%s\n",
                     qPrintable(QCoreApplication::applicationName()), run.UnsavedRows(),
                     ui->EditOutputPath->text().toLocal8Bit().constData(), run.SaveFailReason().c_str(),
                     run.UnsavedFills() > 0 ? "; some fills could not be saved either" : "");
        status = 1;
    }
    const SettingsSave saved = SaveSettings(SettingsFile);
    if (saved.Result != SettingsSave::Saved)
        std::fprintf(stderr, "%s: the settings were not saved to %s: %s\n",
                     qPrintable(QCoreApplication::applicationName()), qPrintable(SettingsPath(SettingsFile)),
                     qPrintable(saved.Reason));
    StopRun();
    emit Closed();
    QCoreApplication::exit(status);
}

void TFormMain::closeEvent(QCloseEvent *event) {
    if (!FormCloseQuery() || !FormClose()) {
        event->ignore();
        return;
    }
    event->accept();
    emit Closed();
}

} // namespace brimora

// The meta-object code in this file's unit: compiled with the headers already read here.
#include "moc_UnitMain.cpp"
