#pragma once

#include "FrameClock.h"
#include "LinkControl.h"
#include "MqttPublisher.h"
#include "PlantSettings.h"
#include "PortChoice.h"
#include "PortWatch.h"
#include "Session.h"
#include "TThreadSerial.h"
#include "UiHelpers.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QLabel;
class QTimer;

namespace Ui {
class TFormMain;
}

namespace brimora {

class LogTableModel;
class TFormMqtt;
class SerialPort;
class SettingsReader;
class TFormFills;
class TFormGraph;

// Where the link to the machine stands; one state rather than a flag per question.
enum class LinkPhase {
    Idle,          // no port open
    Connected,     // the port is open and the link runs
    Closing,       // Disconnect asked for, the disconnect step has not run yet
    ClosingLost,   // the machine went; the disconnect step will say so
    ClosingToWait, // the machine went and will be waited for once the step has run
    Waiting,       // waiting for the lost machine to come back
};

// The operator's console: display mirror, key buttons, settings panel, log table, link control.
class TFormMain : public QWidget, public LinkSteps {
    Q_OBJECT

public:
    static constexpr int UnfoldedSettingsWidth = 750;

    explicit TFormMain(QWidget *parent = nullptr);
    ~TFormMain() override;

    void SetGraphWindow(TFormGraph *graph) { FormGraph = graph; }
    void SetAboutWindow(QWidget *about) { FormAbout = about; }
    // The fills window: its batch and article go with every fill that ends.
    void SetFillsWindow(TFormFills *fills);

    QString UseDgOrGr() const;
    QString OutputPath() const;

    // Handlers, connected explicitly in the constructor.
    void FormCreate();
    bool FormCloseQuery();
    bool FormClose();
    void BitBtnToggleSettingsClick();
    void SpinEditFontSizeChange();
    void CheckBoxEnableLoggingClick();
    void ButtonOutputPathClick();
    void ButtonShowGraphClick();
    void BitBtnInfoClick();
    void ButtonShowFillsClick();
    void ButtonMqttClick();
    void ButtonConnectDisconnectClick();
    void BitBtnStartStopClick();
    void BitBtnMenuClick();
    void BitBtnSetMouseDown();
    void BitBtnSetMouseUp();
    void BitBtnHoldClick();
    void TimerButtonDurationTimer();

    void LoadSettings(const QString &fileName);
    SettingsSave SaveSettings(const QString &fileName);

    // The steps the reader hands over.
    void ReceiveAndDispatch() override;
    void SendKey() override;
    void DisconnectPort() override;

    // The end asked for by a signal (SIGTERM, SIGINT, SIGHUP) or by the desktop session: the same
    // as a close, without questions. Whole lines already received are logged, every row and fill
    // saved, the settings written and the plant's messages given their grace; rows that cannot be
    // saved are said on standard error and the program's exit status is 1.
    void EndWithoutQuestions();

    // State the tests look at.
    bool IsConnected() const { return PortOpen(); }
    int32_t LinkStateValue() const { return Link->Get(); }
    bool IsWaiting() const { return Phase == LinkPhase::Waiting; }
    const TThreadSerial *Reader() const { return SerialThread; }
    const Session &Logging() const { return Run; }
    const LogTableModel &LogModel() const { return *LogRows; }
    const MqttSettings &PlantBroker() const { return Plant; }
    TFormMqtt *MqttWindow() const { return FormMqtt; }
    bool PanelIsRed() const { return PanelRed; }
    // Puts the latest display, line and rows on screen now rather than at the next refresh.
    void RefreshView();
    int32_t SetTicks() const { return SetPressTicks; }
    // Tests run the clock of log times and file names, and the pause between retries of a failed
    // CSV save, at their own pace instead of waiting for wall-clock seconds.
    void SetClock(std::function<QDateTime()> clock) { Clock.SetOverride(std::move(clock)); }
    void SetCsvRetryInterval(int ms);
    void SetCsvBatchRows(int rows);

signals:
    // The window has really closed: the settings are saved (or given up) and the reader stopped.
    void Closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Quiet: a failure says nothing (a reconnect attempt that finds the machine not yet ready).
    bool OpenPort(const QString &portName, bool quiet = false);
    void StartLink();
    void SetSettingsLocked(bool locked);
    void StartWaiting();
    void StopWaiting();
    void TryReconnect(const QString &port);
    void RequestKey(char key);
    // `closing`: Closing, ClosingLost or ClosingToWait.
    void RequestDisconnect(LinkPhase closing = LinkPhase::Closing);
    void OnDeviceLost(const QString &reason);
    bool LoadSettingsFrom(SettingsReader &reader);
    bool PortOpen() const { return Phase != LinkPhase::Idle && Phase != LinkPhase::Waiting; }

    void DispatchFrame();
    // Sets the link's "data pending" from what the port holds now; whether it holds anything.
    bool LookForData();
    void MirrorDisplay(const FrameResult &result);
    void UpdateKeyButtons(const KeyButtonState &keys);
    void ApplyFills(const std::vector<EndedFill> &fills);
    // False when the save failed.
    bool ApplySave(const SaveOutcome &save);
    void FinishWithoutQuestions();
    void StopRun();

    void SetPanelRed(bool red);
    void SetStatus(const QString &text);
    void SetCode(const QString &text);
    void SetScreen(const QString &text);
    void RequestRefresh();
    void RefreshPaced();
    void PublishRows();
    void SetKeyButtonsEnabled(bool enabled);
    void StartPublishing();
    void SetMqttState(const QString &text);

    std::unique_ptr<Ui::TFormMain> ui;
    QLabel *StatusPanel0 = nullptr;
    QLabel *StatusPanel1 = nullptr;
    QTimer *TimerButtonDuration = nullptr;
    MachineWatch *Watch = nullptr; // looks for a lost machine
    // Screen updates are throttled: the first change shows at once, later ones at most ten times a
    // second. Repainting the display and the log table for every frame of a fast line would cost
    // more than all the rest of the frame's work.
    QTimer *ViewRefresh = nullptr;
    bool ViewDirty = false;
    QElapsedTimer TablePublished;
    QString PendingScreen;
    QString PendingCode;
    bool ScreenDirty = false;
    bool CodeDirty = false;
    LogTableModel *LogRows = nullptr;
    TFormGraph *FormGraph = nullptr;
    QWidget *FormAbout = nullptr;
    TFormFills *FormFills = nullptr;

    // Link fields.
    TThreadSerial *SerialThread = nullptr;
    std::shared_ptr<LinkControl> Link;
    char KeyToSend = 0;
    SerialPort *Serial = nullptr;
    LinkPhase Phase = LinkPhase::Idle;
    int32_t SetPressTicks = 0;
    bool GraphOn = false;          // taken at connect
    bool KeyFailing = false;       // the last key could not be written
    bool EndingWithoutQuestions = false;
    bool PanelRed = false;

    // What the connections and the run keep, and their clock.
    Session Run;
    SessionLimits Limits;
    FrameClock Clock;

    // Publishing to the plant's broker, as set in the MQTT dialog and taken at connect.
    TFormMqtt *FormMqtt = nullptr;
    MqttSettings Plant;
    PublisherSlot Publishing;
    QString MqttState;
};

} // namespace brimora
