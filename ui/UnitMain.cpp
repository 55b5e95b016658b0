#include "UnitMain.h"
#include "ui_UnitMain.h"

#include "CsvLog.h"
#include "Dialogs.h"
#include "DisplayMirror.h"
#include "FramePipeline.h"
#include "KeyButtons.h"
#include "LogTableModel.h"
#include "MqttPublisher.h"
#include "PortChoice.h"
#include "PortWatch.h"
#include "SerialPort.h"
#include "UiHelpers.h"
#include "UnitFills.h"
#include "UnitGraph.h"
#include "UnitMqtt.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QSerialPortInfo>
#include <QStyle>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace brimora {

namespace {

constexpr int FoldedSettingsWidth = 34;
constexpr int LogColumnWidths[LogColumnCount] = {220, 80, 100, 120, 100, 120, 80, 80, 80, 280};
// Lines longer than this are cut in the status bar only; what is decoded and logged is the whole line.
constexpr int MaxShownLineLength = 1024;
constexpr int RefreshIntervalMs = 100;
constexpr int TableRefreshMs = 500;
// Lines handled in one receive step at most; more go on in the next step, handed over at once.
constexpr int MaxLinesPerStep = 2000;
constexpr int DesignLeft = 10;
constexpr int DesignTop = 384;

// The line as panel 1 shows it: control bytes as visible symbols, so that a line break or a tab
// sent by the machine cannot reshape the status bar; very long lines are cut.
QString ShownLine(const std::string &line) {
    const size_t length = std::min<size_t>(line.size(), MaxShownLineLength);
    QString shown;
    shown.reserve(qsizetype(length) + 3);
    for (size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c < 0x20)
            shown += QChar(0x2400 + c); // the Unicode control pictures
        else if (c == 0x7F)
            shown += QChar(0x2421);
        else
            shown += QChar(c);
    }
    if (line.size() > length)
        shown += QStringLiteral("...");
    return shown;
}

} // namespace

TFormMain::TFormMain(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::TFormMain>()), Link(std::make_shared<LinkControl>()) {
    ui->setupUi(this);

    StatusPanel0 = new QLabel(QStringLiteral("Status"), this);
    StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    StatusPanel0->setMinimumWidth(220);
    StatusPanel1 = new QLabel(QStringLiteral("Code"), this);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusPanel1->setMinimumWidth(50);
    StatusPanel1->setTextFormat(Qt::PlainText);
    StatusPanel0->setTextFormat(Qt::PlainText);
    ui->StatusBar->addWidget(StatusPanel0);
    ui->StatusBar->addWidget(StatusPanel1, 1);

    TimerButtonDuration = new QTimer(this);
    TimerButtonDuration->setObjectName(QStringLiteral("TimerButtonDuration"));
    TimerButtonDuration->setInterval(1000);

    Watch = new MachineWatch(this);
    connect(Watch, &MachineWatch::Found, this, &TFormMain::TryReconnect);

    ViewRefresh = new QTimer(this);
    ViewRefresh->setSingleShot(true);
    ViewRefresh->setInterval(RefreshIntervalMs);
    connect(ViewRefresh, &QTimer::timeout, this, [this] {
        if (ViewDirty) {
            RefreshPaced();
            ViewRefresh->start();
        }
    });

    LogRows = new LogTableModel(Run.Book(), this);
    ui->ListViewLog->setModel(LogRows);
    ui->ListViewLog->verticalHeader()->setVisible(false);
    ui->ListViewLog->verticalHeader()->setDefaultSectionSize(ui->ListViewLog->fontMetrics().height() + 6);
    for (int i = 0; i < LogColumnCount; ++i)
        ui->ListViewLog->setColumnWidth(i, LogColumnWidths[i]);

    SetPixelFont(ui->LabelScreen, 27, true);
    for (QWidget *w : {static_cast<QWidget *>(ui->BitBtnStartStop), static_cast<QWidget *>(ui->BitBtnMenu),
                       static_cast<QWidget *>(ui->BitBtnSet), static_cast<QWidget *>(ui->ButtonConnectDisconnect),
                       static_cast<QWidget *>(ui->ButtonShowGraph), static_cast<QWidget *>(ui->BitBtnHold),
                       static_cast<QWidget *>(ui->BitBtnInfo), static_cast<QWidget *>(ui->ButtonShowFills)})
        SetPixelFont(w, 21, true);
    SetPixelFont(ui->GroupBoxSettings, 16, false);
    SetPixelFont(ui->GroupBoxLog, 16, false);
    SetPixelFont(ui->ButtonOutputPath, 16, true);
    SetPixelFont(ui->BitBtnToggleSettings, 16, true);

    QStyle *style = this->style();
    ui->BitBtnStartStop->setIcon(style->standardIcon(QStyle::SP_MediaPlay));
    ui->BitBtnMenu->setIcon(style->standardIcon(QStyle::SP_FileDialogListView));
    ui->BitBtnSet->setIcon(style->standardIcon(QStyle::SP_DialogApplyButton));
    ui->ButtonConnectDisconnect->setIcon(style->standardIcon(QStyle::SP_DriveNetIcon));
    ui->ButtonShowGraph->setIcon(style->standardIcon(QStyle::SP_FileDialogContentsView));
    ui->BitBtnHold->setIcon(style->standardIcon(QStyle::SP_DialogYesButton));
    ui->BitBtnInfo->setIcon(style->standardIcon(QStyle::SP_MessageBoxInformation));
    ui->ImageSettings->setPixmap(style->standardIcon(QStyle::SP_ComputerIcon).pixmap(26, 26));
    ui->ImageLog->setPixmap(style->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(26, 26));

    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        ui->EditPort->addItem(info.systemLocation());
    ui->EditPort->setCurrentText(QStringLiteral("COM1"));
    // A whole "/dev/ttyUSB0" or "COM10" in the field, and the longest name the system lists in its
    // drop-down.
    // (Average characters are narrower than a device name's: a few more of them.)
    ui->EditPort->setMinimumContentsLength(int(std::strlen("/dev/ttyUSB0")) + 3);
    ui->EditPort->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    int longest = 0;
    for (int i = 0; i < ui->EditPort->count(); ++i)
        longest = std::max(longest, ui->EditPort->fontMetrics().horizontalAdvance(ui->EditPort->itemText(i)));
    ui->EditPort->view()->setMinimumWidth(longest + 4 * ui->EditPort->fontMetrics().averageCharWidth());

    ui->SplitterBottom->setStretchFactor(0, 0);
    ui->SplitterBottom->setStretchFactor(1, 1);
    ui->SplitterBottom->setSizes({210, 294});
    ui->PanelTopRight->setFixedWidth(600);

    ui->BitBtnSet->installEventFilter(this);
    ui->PanelTopLeft->installEventFilter(this);
    ui->StatusBar->installEventFilter(this);
    StatusPanel1->setFixedHeight(StatusPanel1->sizeHint().height());
    // The design position, kept when the stored geometry cannot be read.
    move(DesignLeft, DesignTop);

    connect(ui->BitBtnToggleSettings, &QPushButton::clicked, this, &TFormMain::BitBtnToggleSettingsClick);
    connect(ui->SpinEditFontSize, &QSpinBox::valueChanged, this, &TFormMain::SpinEditFontSizeChange);
    // The rules follow the state however it changes: mouse, keyboard, an assistive tool, the settings.
    connect(ui->CheckBoxEnableLogging, &QCheckBox::toggled, this, &TFormMain::CheckBoxEnableLoggingClick);
    connect(ui->CheckBoxEnableGraph, &QCheckBox::toggled, this, &TFormMain::CheckBoxEnableLoggingClick);
    connect(ui->ButtonOutputPath, &QPushButton::clicked, this, &TFormMain::ButtonOutputPathClick);
    connect(ui->ButtonShowGraph, &QPushButton::clicked, this, &TFormMain::ButtonShowGraphClick);
    connect(ui->BitBtnInfo, &QPushButton::clicked, this, &TFormMain::BitBtnInfoClick);
    connect(ui->ButtonShowFills, &QPushButton::clicked, this, &TFormMain::ButtonShowFillsClick);
    connect(ui->ButtonMqtt, &QPushButton::clicked, this, &TFormMain::ButtonMqttClick);
    FormMqtt = new TFormMqtt(this);
    connect(FormMqtt, &QDialog::accepted, this, [this] {
        Plant = FormMqtt->Settings();
        if (FormFills)
            FormFills->SetMachineId(QString::fromStdString(Plant.MachineId)); // named in the next report
    });
    connect(ui->CheckBoxShowDetails, &QCheckBox::toggled, this, [this](bool on) { Run.SetShowDetails(on); });
    Run.SetMessageSink([this](bool fill, std::string json) {
        if (MqttPublisher *publisher = Publishing.Get())
            fill ? publisher->PublishFill(std::move(json)) : publisher->PublishFrame(std::move(json));
    });
    Run.SetBeforeSave([this] {
        if (MqttPublisher *publisher = Publishing.Get())
            publisher->Persist();
    });
    // Saves take the folder shown at the moment of saving: rows a failed save left can be sent to
    // another folder chosen while disconnected.
    connect(ui->EditOutputPath, &QLineEdit::textChanged, this,
            [this](const QString &folder) { Run.SetDirectory(ToStd(folder)); });
    connect(ui->ButtonConnectDisconnect, &QPushButton::clicked, this, &TFormMain::ButtonConnectDisconnectClick);
    connect(ui->BitBtnStartStop, &QPushButton::clicked, this, &TFormMain::BitBtnStartStopClick);
    connect(ui->BitBtnMenu, &QPushButton::clicked, this, &TFormMain::BitBtnMenuClick);
    connect(ui->BitBtnHold, &QPushButton::clicked, this, &TFormMain::BitBtnHoldClick);
    connect(TimerButtonDuration, &QTimer::timeout, this, &TFormMain::TimerButtonDurationTimer);
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(true); // Enter on a focused button clicks it

    FormCreate();
}

TFormMain::~TFormMain() {
    // The window may go without a close (tests, end of the process): the reader must still stop
    // before the window it hands steps to is gone.
    Link->Set(LinkStop);
    if (SerialThread->isRunning())
        SerialThread->wait(QDeadlineTimer(3000));
    const bool exited = Link->ReaderExited() || !SerialThread->isRunning();
    if (!exited)
        SerialThread->setParent(nullptr); // still blocked: let it go rather than destroy a running thread
    delete Serial;
}

void TFormMain::FormCreate() {
    LoadSettings(SettingsFile);
    Phase = LinkPhase::Idle;
    ui->GroupBoxSettings->hide();
    SerialThread = new TThreadSerial(true, ToStd(UseDgOrGr()), Link, this);
    SerialThread->setParent(this);
    Link->Set(LinkNotStarted);
    if (ui->EditOutputPath->text().isEmpty())
        ui->EditOutputPath->setText(QString::fromStdString(WithTrailingSeparator(ToStd(QDir::currentPath()))));
}

void TFormMain::SetCsvRetryInterval(int ms) {
    Limits.CsvRetryMs = ms;
    Run.SetLimits(Limits);
}

void TFormMain::SetCsvBatchRows(int rows) {
    Limits.CsvBatchRows = size_t(std::max(rows, 1));
    Run.SetLimits(Limits);
}

QString TFormMain::UseDgOrGr() const {
    return ui->CheckBoxUseDgOrGr->isChecked() ? QStringLiteral("dg") : QStringLiteral("gr");
}

QString TFormMain::OutputPath() const { return ui->EditOutputPath->text(); }

// --- settings panel and its controls ---------------------------------------------------------

void TFormMain::BitBtnToggleSettingsClick() {
    if (ui->BitBtnToggleSettings->text() == QLatin1String(">>")) {
        ui->PanelTopRight->setFixedWidth(FoldedSettingsWidth);
        ui->BitBtnToggleSettings->setText(QStringLiteral("<<"));
        ui->BitBtnToggleSettings->setToolTip(QStringLiteral("Show settings"));
        ui->GroupBoxSettings->hide();
    } else {
        ui->PanelTopRight->setFixedWidth(UnfoldedSettingsWidth);
        ui->BitBtnToggleSettings->setText(QStringLiteral(">>"));
        ui->BitBtnToggleSettings->setToolTip(QStringLiteral("Hide settings"));
        ui->GroupBoxSettings->show();
    }
}

void TFormMain::SpinEditFontSizeChange() {
    QFont font = ui->LabelScreen->font();
    font.setPointSize(ui->SpinEditFontSize->value());
    ui->LabelScreen->setFont(font);
}

void TFormMain::CheckBoxEnableLoggingClick() {
    const bool logging = ui->CheckBoxEnableLogging->isChecked();
    const bool graph = ui->CheckBoxEnableGraph->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(ui->LabelOutputPath), static_cast<QWidget *>(ui->LabelAutoSaveEveryX),
                       static_cast<QWidget *>(ui->SpinEditSaveEveryXEntries), static_cast<QWidget *>(ui->LabelEntries)})
        w->setEnabled(logging);
    ui->EditOutputPath->setEnabled(logging || graph);
    ui->ButtonOutputPath->setEnabled(logging || graph);
}

void TFormMain::ButtonOutputPathClick() {
    const QString chosen = SelectDirectory(this, QStringLiteral("Select Ouput Directory"));
    if (!chosen.isEmpty())
        ui->EditOutputPath->setText(QDir::toNativeSeparators(chosen));
}

void TFormMain::ButtonShowGraphClick() { ShowAndRaise(FormGraph); }

void TFormMain::BitBtnInfoClick() { ShowAndRaise(FormAbout); }

void TFormMain::SetFillsWindow(TFormFills *fills) {
    FormFills = fills;
    Run.SetBatch(ToStd(fills->Batch()), ToStd(fills->Article()));
    fills->SetMachineId(QString::fromStdString(Plant.MachineId));
    connect(fills, &TFormFills::BatchChanged, this, [this](const QString &batch, const QString &article) {
        Run.SetBatch(ToStd(batch), ToStd(article));
    });
}

void TFormMain::ButtonShowFillsClick() { ShowAndRaise(FormFills); }

void TFormMain::ButtonMqttClick() {
    FormMqtt->ShowSettings(Plant);
    FormMqtt->SetState(MqttState);
    FormMqtt->open(); // window-modal, without a nested event loop
}

// --- publishing to the plant's broker -------------------------------------------------------------

void TFormMain::StartPublishing() {
    QPointer<TFormMain> self(this);
    const std::string error = Publishing.Follow(
        Plant, WithTrailingSeparator(ToStd(ui->EditOutputPath->text())) + ".mqtt-queue", [self](const std::string &event) {
            // From the publisher's threads: shown on this one.
            QMetaObject::invokeMethod(
                self,
                [self, text = QString::fromStdString(event)] {
                    if (self)
                        self->SetMqttState(text);
                },
                Qt::QueuedConnection);
        });
    if (!error.empty())
        SetMqttState(QStringLiteral("Not publishing: %1").arg(QString::fromStdString(error)));
}

void TFormMain::SetMqttState(const QString &text) {
    MqttState = text;
    FormMqtt->SetState(text);
    ui->ButtonMqtt->setToolTip(text);
}

// --- connect and disconnect --------------------------------------------------------------------

void TFormMain::ButtonConnectDisconnectClick() {
    const QString caption = ui->ButtonConnectDisconnect->text();
    if (caption == QLatin1String("Connect")) {
        if (Phase != LinkPhase::Idle)
            return; // the previous connection has not finished closing
        if (ui->CheckBoxEnableLogging->isChecked()) {
            const QString dir = ui->EditOutputPath->text();
            if (dir.isEmpty() || !QDir(dir).exists()) {
                ShowMessage(this, QStringLiteral("Select a valid output directory"));
                return;
            }
            if (!IsDirectoryWritable(ToStd(dir))) {
                ShowMessage(this, QStringLiteral("Output directory is not writable"));
                return;
            }
        }
        if (OpenPort(ui->EditPort->currentText()))
            StartLink();
    } else if (caption == QLatin1String("Disconnect")) {
        if (Phase == LinkPhase::Waiting)
            StopWaiting();
        else if (Phase == LinkPhase::Connected && !Run.Connected())
            DisconnectPort(); // still waiting for a free second: the link never started
        else
            RequestDisconnect();
    }
}

void TFormMain::StartLink() {
    if (Phase != LinkPhase::Connected || !Serial || Run.Connected())
        return;
    ui->ButtonConnectDisconnect->setText(QStringLiteral("Disconnect"));
    SetSettingsLocked(true);
    // What the frames need of the settings, taken once: they cannot change while connected
    // (the details can, and follow their box).
    ConnectionOptions options;
    options.Stamp = Clock.FileStamp();
    options.Units = SerialThread->Units;
    options.Logging = ui->CheckBoxEnableLogging->isChecked();
    options.ShowDetails = ui->CheckBoxShowDetails->isChecked();
    options.Autosave = size_t(ui->SpinEditSaveEveryXEntries->value());
    // A connection has its files to itself: a second that already names one (a connect within the
    // second of the last one) waits for the next; the port keeps what comes meanwhile.
    if (!Run.StampFree(options.Stamp, options.Units, options.Logging)) {
        QTimer::singleShot(50, this, &TFormMain::StartLink);
        return;
    }
    KeyFailing = false;
    Watch->Remember(ui->EditPort->currentText());
    GraphOn = ui->CheckBoxEnableGraph->isChecked();
    StartPublishing();
    options.Publishing = Publishing.Get() != nullptr;
    Run.SetDirectory(ToStd(ui->EditOutputPath->text()));
    Run.Connect(options);
    LookForData();
    if (Link->Get() == LinkNotStarted) {
        Link->Set(LinkReceiving);
        SerialThread->start();
    } else {
        Link->Set(LinkReceiving);
    }
    SetSettingsLocked(true);
    SetKeyButtonsEnabled(true);
    ui->BitBtnHold->setEnabled(ui->CheckBoxEnableLogging->isChecked());
    ui->ButtonShowGraph->setEnabled(ui->CheckBoxEnableGraph->isChecked());
}

void TFormMain::SetSettingsLocked(bool locked) {
    ui->EditPort->setEnabled(!locked);
    ui->CheckBoxReconnect->setEnabled(!locked);
    ui->ButtonMqtt->setEnabled(!locked);
    ui->GroupBoxLogAndGraph->setEnabled(!locked);
}

// --- waiting for a lost machine to come back -----------------------------------------------------

void TFormMain::StartWaiting() {
    Phase = LinkPhase::Waiting;
    SetStatus(QStringLiteral("Status : WAITING FOR THE DEVICE"));
    ui->ButtonConnectDisconnect->setText(QStringLiteral("Disconnect"));
    ui->ButtonConnectDisconnect->setEnabled(true);
    SetSettingsLocked(true);
    Watch->Start();
}

void TFormMain::StopWaiting() {
    Phase = LinkPhase::Idle;
    Watch->Stop();
    ui->ButtonConnectDisconnect->setText(QStringLiteral("Connect"));
    SetSettingsLocked(false);
    SetStatus(QStringLiteral("Status : DISCONNECTED"));
}

void TFormMain::TryReconnect(const QString &choice) {
    if (Phase != LinkPhase::Waiting)
        return;
    // A reconnect is a new connection with a file of its own: never within a second that already
    // names one.
    if (!Run.StampFree(Clock.FileStamp(), SerialThread->Units, ui->CheckBoxEnableLogging->isChecked()))
        return;
    const QString location = QString::fromStdString(Watch->Port().Location);
    if (!OpenPort(choice, true))
        return; // not ready to be opened yet: the next look tries again
    Watch->Stop();
    const bool renamed = choice != location;
    if (renamed)
        ui->EditPort->setCurrentText(choice);
    StartLink();
    if (renamed)
        SetStatus(QStringLiteral("Status : CONNECTED (the machine came back as %1)").arg(choice));
}

void TFormMain::RequestDisconnect(LinkPhase closing) {
    // Only a running link can be asked to disconnect; the request then cannot be overwritten,
    // since key requests and the send step change the word only from receiving or key request.
    if (Phase != LinkPhase::Connected || !Link->SetIf(LinkReceiving, LinkKeyRequest, LinkDisconnectRequest))
        return;
    Phase = closing;
    ui->ButtonConnectDisconnect->setText(QStringLiteral("Connect"));
    ui->ButtonConnectDisconnect->setEnabled(false); // until the port is really closed
    ui->BitBtnStartStop->setText(QStringLiteral("Start"));
    SetSettingsLocked(closing == LinkPhase::ClosingToWait);
    SetKeyButtonsEnabled(false);
    ui->BitBtnHold->setEnabled(false);
    ui->ButtonShowGraph->setEnabled(false);
    SetScreen(QString());
    RefreshView();
}

void TFormMain::OnDeviceLost(const QString &) {
    if (Phase != LinkPhase::Connected)
        return;
    // Whole lines the machine sent before it went are the operator's data: they are decoded,
    // logged and drawn before the disconnect step saves the log and purges what is left.
    while (Serial && Serial->TakeHeldLine(SerialThread->Frame))
        DispatchFrame();
    RequestDisconnect(ui->CheckBoxReconnect->isChecked() && !EndingWithoutQuestions ? LinkPhase::ClosingToWait
                                                                                    : LinkPhase::ClosingLost);
}

bool TFormMain::OpenPort(const QString &portName, bool quiet) {
    delete Serial;
    Serial = new SerialPort(this);
    // On the port's reader thread: only the link's reader is woken, not this thread.
    Serial->SetArrivalHook([link = Link] { link->SetDataPending(true); });
    connect(Serial, &SerialPort::DeviceLost, this, &TFormMain::OnDeviceLost);
    if (!Serial->Open(portName)) {
        if (quiet) {
            delete Serial;
            Serial = nullptr;
            return false;
        }
        QString text = QStringLiteral("Could not open the port \"%1\": %2").arg(portName, Serial->LastErrorText());
#ifdef Q_OS_LINUX
        if (Serial->PermissionDenied())
            text += QStringLiteral("\nYour user must belong to the group that owns the device (usually dialout).");
#endif
        delete Serial;
        Serial = nullptr;
        Phase = LinkPhase::Idle;
        SetStatus(QStringLiteral("Status : CONNECTION ERROR"));
        ShowMessage(this, text);
        return false;
    }
    Phase = LinkPhase::Connected;
    SetStatus(QStringLiteral("Status : CONNECTED"));
    return true;
}

// --- the steps ---------------------------------------------------------------------------------

void TFormMain::ReceiveAndDispatch() {
    const int32_t state = Link->Get();
    if (!Serial || Phase != LinkPhase::Connected || (state != LinkReceiving && state != LinkKeyRequest)) {
        Link->SetDataPending(false);
        return;
    }
    // Every whole line the port holds, in order, each through the whole per-frame rule. A key or
    // disconnect request made by a frame is served before the next frame: the batch stops there
    // and the rest waits for the next step. So does what is left over a batch's limit, at once.
    TThreadSerial &t = *SerialThread;
    int taken = 0;
    while (taken < MaxLinesPerStep && Serial && Serial->HasDataWaiting()) {
        t.Frame = Serial->NextLine();
        if (const size_t dropped = Serial->TakeDroppedBytes())
            SetCode(QStringLiteral("Code : %1 bytes without a line end dropped").arg(dropped));
        const bool partial = t.Frame.empty() && Serial->LastError() == SerialPort::TimeoutCode;
        DispatchFrame();
        ++taken;
        if (partial || Phase != LinkPhase::Connected || Link->Get() != LinkReceiving)
            break;
    }
    if (taken == 0) {
        t.Frame.clear();
        t.FrameValid = false;
    }
    const bool more = LookForData();
    Link->SetBacklog(more && taken >= MaxLinesPerStep);
}

bool TFormMain::LookForData() {
    // Cleared before the look, so that bytes arriving meanwhile (the port's hook sets it on its
    // own thread) set it again.
    Link->SetDataPending(false);
    const bool more = Serial && Serial->HasDataWaiting();
    if (more)
        Link->SetDataPending(true);
    return more;
}

// One line through the session; the window applies what it did.
void TFormMain::DispatchFrame() {
    TThreadSerial &t = *SerialThread;
    t.FrameValid = IsFrame(t.Frame);
    if (t.Frame.empty())
        return;
    SetCode(QStringLiteral("Code : ") + ShownLine(t.Frame) +
            (t.FrameValid ? QStringLiteral(" [valid]") : QStringLiteral(" [invalid]")));
    if (!t.FrameValid)
        return;
    LineOutcome out = Run.Line(t.Frame, Clock.Now(Run.Options().Publishing));
    if (!out.Frame.Decoded)
        return;
    MirrorDisplay(out.Frame);
    UpdateKeyButtons(out.Frame.Keys);
    ApplyFills(out.Fills);
    if (out.Logged)
        RequestRefresh();
    ApplySave(out.Save);
    if (GraphOn && FormGraph)
        FormGraph->AddGraphPoint(Run.Status());
}

void TFormMain::SendKey() {
    // Back to receiving before the write: a key requested from now on makes a new request.
    Link->SetIf(LinkKeyRequest, LinkReceiving);
    if (!Serial)
        return;
    // A machine that does not take bytes leaves the link up: the key is reported as not sent, and
    // the next key that goes out puts the status back.
    if (!Serial->WaitWritable(1) || Serial->HasPortFault() || !Serial->WriteByte(KeyToSend)) {
        const QString reason =
            Serial->LastErrorText().isEmpty() ? QStringLiteral("port busy") : Serial->LastErrorText();
        SetStatus(QStringLiteral("Status : KEY NOT SENT (%1)").arg(reason));
        KeyFailing = true;
    } else if (KeyFailing) {
        KeyFailing = false;
        if (Phase == LinkPhase::Connected && !Run.SaveFailing())
            SetStatus(QStringLiteral("Status : CONNECTED"));
    }
}

void TFormMain::DisconnectPort() {
    const EndOutcome end = Run.Disconnect();
    ApplyFills(end.Fills);
    const bool saved = ApplySave(end.Save);
    if (Serial) {
        Serial->Purge();
        Serial->Close();
        Serial->deleteLater();
        Serial = nullptr;
    }
    Link->SetDataPending(false);
    const LinkPhase closing = Phase;
    Phase = LinkPhase::Idle;
    // Rows that could not be saved are what the operator must hear about, not the link.
    if (!saved)
        SetStatus(QStringLiteral("Status : LOG NOT SAVED (%1)").arg(QString::fromLocal8Bit(Run.SaveFailReason().c_str())));
    else
        SetStatus(closing == LinkPhase::ClosingLost || closing == LinkPhase::ClosingToWait
                      ? QStringLiteral("Status : CONNECTION LOST")
                      : QStringLiteral("Status : DISCONNECTED"));
    SetKeyButtonsEnabled(false);
    ui->ButtonConnectDisconnect->setEnabled(true);
    if (EndingWithoutQuestions)
        QTimer::singleShot(0, this, &TFormMain::FinishWithoutQuestions);
    else if (closing == LinkPhase::ClosingToWait)
        StartWaiting();
}

void TFormMain::MirrorDisplay(const FrameResult &r) {
    SetScreen(QString::fromUtf8(r.Screen.Text));
    if (r.Screen.Colour != PanelColour::Unchanged)
        SetPanelRed(r.Screen.Colour == PanelColour::Red);
    if (r.RequestSetShort)
        RequestKey(KeySetShort);
}

void TFormMain::UpdateKeyButtons(const KeyButtonState &k) {
    if (k.StartStopCaption)
        ui->BitBtnStartStop->setText(QString::fromStdString(*k.StartStopCaption));
    if (k.StartStopEnabled)
        ui->BitBtnStartStop->setEnabled(*k.StartStopEnabled);
    if (k.MenuEnabled)
        ui->BitBtnMenu->setEnabled(*k.MenuEnabled);
    if (k.SetEnabled)
        ui->BitBtnSet->setEnabled(*k.SetEnabled);
    if (k.ResetPanelColour)
        SetPanelRed(false);
}

void TFormMain::ApplyFills(const std::vector<EndedFill> &fills) {
    for (const EndedFill &fill : fills)
        if (FormFills)
            FormFills->AddFill(fill.Record);
}

bool TFormMain::ApplySave(const SaveOutcome &save) {
    if (!save.Tried)
        return save.Ok;
    LogRows->FollowSaves();
    if (!save.Ok) {
        const QString reason = QString::fromLocal8Bit(save.Error.c_str());
        // The latest reason, while the episode lasts; one message box for the whole episode.
        SetStatus(QStringLiteral("Status : LOG NOT SAVED (%1)").arg(reason));
        if (save.EpisodeStarted && !EndingWithoutQuestions)
            ShowMessage(this, QStringLiteral("The log could not be written to \"%1\": %2\n"
                                             "The rows stay in the table and are written at the next save.")
                                  .arg(QString::fromStdString(save.Path), reason));
        return false;
    }
    if (save.Recovered && Phase == LinkPhase::Connected)
        SetStatus(QStringLiteral("Status : CONNECTED"));
    return true;
}

// --- keys --------------------------------------------------------------------------------------

void TFormMain::RequestKey(char key) {
    KeyToSend = key;
    // Only a receiving link takes keys: a pending disconnect or stop is never overwritten.
    Link->SetIf(LinkReceiving, LinkKeyRequest, LinkKeyRequest);
}

void TFormMain::BitBtnStartStopClick() {
    if (Phase == LinkPhase::Connected)
        RequestKey(KeyStartStop);
}

void TFormMain::BitBtnMenuClick() {
    if (Phase == LinkPhase::Connected)
        RequestKey(KeyMenu);
}

void TFormMain::BitBtnSetMouseDown() {
    SetPressTicks = 0;
    TimerButtonDuration->start();
}

void TFormMain::TimerButtonDurationTimer() { ++SetPressTicks; }

void TFormMain::BitBtnSetMouseUp() {
    TimerButtonDuration->stop();
    if (Phase == LinkPhase::Connected)
        RequestKey(SetKeyForTicks(SetPressTicks));
}

void TFormMain::BitBtnHoldClick() { Run.Hold(); }

bool TFormMain::eventFilter(QObject *watched, QEvent *event) {
    // The display mirror and the line in the status bar change many times a second. A label of a
    // fixed size repaints only itself; one that may grow makes the whole window lay itself out
    // again at every change. Their size follows their place instead.
    if (event->type() == QEvent::Resize) {
        if (watched == ui->PanelTopLeft)
            ui->LabelScreen->setFixedWidth(std::max(0, ui->PanelTopLeft->contentsRect().width()));
        else if (watched == ui->StatusBar)
            StatusPanel1->setFixedWidth(std::max(50, ui->StatusBar->width() - StatusPanel0->width() - 24));
    }
    if (watched == ui->BitBtnSet && ui->BitBtnSet->isEnabled()) {
        if (event->type() == QEvent::MouseButtonPress)
            BitBtnSetMouseDown();
        else if (event->type() == QEvent::MouseButtonRelease)
            BitBtnSetMouseUp();
    }
    return QWidget::eventFilter(watched, event);
}

// --- closing -----------------------------------------------------------------------------------

bool TFormMain::FormCloseQuery() {
    if (Phase != LinkPhase::Idle) {
        SetStatus(QStringLiteral("Status : DISCONNECT the device!"));
        return false;
    }
    Run.SaveFills();
    // Rows that a save could not write are tried once more; the operator decides about the rest.
    if (Run.UnsavedRows() > 0 && !ApplySave(Run.SaveRows())) {
        const QString question = QStringLiteral("%1 log rows could not be saved to %2 (%3). Close and lose them?")
                                     .arg(Run.UnsavedRows())
                                     .arg(ui->EditOutputPath->text(),
                                          QString::fromLocal8Bit(Run.SaveFailReason().c_str()));
        if (!AskYesNo(this, question))
            return false;
    }
    return true;
}

bool TFormMain::FormClose() {
    const SettingsSave saved = SaveSettings(SettingsFile);
    if (saved.Result == SettingsSave::Unreadable)
        ShowMessageAndWait(this, QStringLiteral("The settings were not saved: \"%1\" could not be read (%2), so it "
                                                "was left as it is.")
                                     .arg(SettingsPath(SettingsFile), saved.Reason));
    else if (saved.Result == SettingsSave::Failed &&
             !AskCloseWithoutSaving(this, QStringLiteral("The settings could not be saved to \"%1\": %2")
                                              .arg(SettingsPath(SettingsFile), saved.Reason)))
        return false;
    StopRun();
    return true;
}

// The end of the run once the link is idle: the reader stops, the plant's messages get their
// grace, the other windows go.
void TFormMain::StopRun() {
    Link->Set(LinkStop);
    // The reader is idle or about to see the stop; it is never inside a step here, since steps run
    // on this thread. The deadline only guards against the unforeseen.
    if (SerialThread->isRunning())
        SerialThread->wait(QDeadlineTimer(3000));
    Link->ReaderExited();
    // What waits for the broker gets two seconds; the rest is sent after the next start.
    Publishing.Stop(std::chrono::milliseconds(2000));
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
    switch (Phase) {
    case LinkPhase::Connected:
        // What the system still holds for the port, and every whole line of it, is logged first;
        // the disconnect step then saves and finishes.
        if (Serial) {
            Serial->ReadPending();
            TThreadSerial &t = *SerialThread;
            while (Serial && Phase == LinkPhase::Connected && Serial->HasDataWaiting()) {
                t.Frame = Serial->NextLine();
                if (t.Frame.empty() && Serial->LastError() == SerialPort::TimeoutCode)
                    break;
                DispatchFrame();
            }
            while (Serial && Serial->TakeHeldLine(t.Frame))
                DispatchFrame();
        }
        RequestDisconnect();
        if (Phase == LinkPhase::Connected) // a link that never started receiving
            DisconnectPort();
        break;
    case LinkPhase::Closing:
    case LinkPhase::ClosingLost:
    case LinkPhase::ClosingToWait:
        break; // the disconnect step under way finishes
    case LinkPhase::Waiting:
        StopWaiting();
        FinishWithoutQuestions();
        break;
    case LinkPhase::Idle:
        FinishWithoutQuestions();
        break;
    }
}

void TFormMain::FinishWithoutQuestions() {
    int status = 0;
    const std::string fills = Run.SaveFills();
    if (Run.UnsavedRows() > 0)
        ApplySave(Run.SaveRows());
    if (Run.UnsavedRows() > 0 || !fills.empty()) {
        std::fprintf(stderr, "%s: %zu log rows could not be saved to %s (%s)%s%s\n",
                     qPrintable(QCoreApplication::applicationName()), Run.UnsavedRows(),
                     ui->EditOutputPath->text().toLocal8Bit().constData(), Run.SaveFailReason().c_str(),
                     fills.empty() ? "" : "; fills file ", fills.c_str());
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

// --- helpers -----------------------------------------------------------------------------------

void TFormMain::SetPanelRed(bool red) {
    PanelRed = red;
    QPalette palette = ui->PanelTopLeft->parentWidget()->palette();
    if (red)
        palette.setColor(QPalette::Window, QColor(255, 0, 0));
    ui->PanelTopLeft->setPalette(palette);
}

void TFormMain::SetStatus(const QString &text) { StatusPanel0->setText(text); }

void TFormMain::SetCode(const QString &text) {
    PendingCode = text;
    CodeDirty = true;
    RequestRefresh();
}

void TFormMain::SetScreen(const QString &text) {
    PendingScreen = text;
    ScreenDirty = true;
    RequestRefresh();
}

void TFormMain::RequestRefresh() {
    if (ViewRefresh->isActive()) {
        ViewDirty = true;
        return;
    }
    RefreshPaced();
    ViewRefresh->start();
}

void TFormMain::RefreshView() {
    RefreshPaced();
    PublishRows();
}

// The display and the status line at most ten times a second; the log table, whose repaint costs
// the most, twice.
void TFormMain::RefreshPaced() {
    ViewDirty = false;
    if (ScreenDirty) {
        ui->LabelScreen->setText(PendingScreen);
        ScreenDirty = false;
    }
    if (CodeDirty) {
        StatusPanel1->setText(PendingCode);
        CodeDirty = false;
    }
    if (!TablePublished.isValid() || TablePublished.elapsed() >= TableRefreshMs)
        PublishRows();
    else if (LogRows->Count() > LogRows->rowCount())
        ViewDirty = true; // the table's turn comes at a later tick
}

void TFormMain::PublishRows() {
    TablePublished.start();
    if (LogRows->Publish())
        ui->ListViewLog->scrollToBottom();
}

void TFormMain::SetKeyButtonsEnabled(bool enabled) {
    ui->BitBtnStartStop->setEnabled(enabled);
    ui->BitBtnMenu->setEnabled(enabled);
    ui->BitBtnSet->setEnabled(enabled);
    if (!enabled && TimerButtonDuration->isActive())
        TimerButtonDuration->stop();
}

} // namespace brimora
