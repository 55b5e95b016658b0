#pragma once

#include "DeviceStatus.h"
#include "Fills.h"
#include "FramePipeline.h"
#include "LinkControl.h"
#include "PlantSettings.h"
#include "PortChoice.h"
#include "PortWatch.h"
#include "TThreadSerial.h"
#include "UiHelpers.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QLabel;
class QTimer;

namespace Ui {
class TFormMain;
}

namespace brimora {

class LogTableModel;
class MqttPublisher;
class TFormMqtt;
class SerialPort;
class SettingsReader;
class TFormFills;
class TFormGraph;

// Program-wide: the pending self-check notice, and the mark that the next log row takes.
extern int32_t NoticeCode;
extern bool HoldMark;

// The operator's console: display mirror, key buttons, settings panel, log table, link control.
class TFormMain : public QWidget, public LinkSteps {
    Q_OBJECT

public:
    explicit TFormMain(QWidget *parent = nullptr);
    ~TFormMain() override;

    void SetGraphWindow(TFormGraph *graph) { FormGraph = graph; }
    void SetAboutWindow(QWidget *about) { FormAbout = about; }
    void SetFillsWindow(TFormFills *fills) { FormFills = fills; }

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

    // State the tests look at.
    bool IsConnected() const { return Connected; }
    int32_t LinkStateValue() const { return Link->Get(); }
    bool IsWaiting() const { return Waiting; }
    const TThreadSerial *Reader() const { return SerialThread; }
    const LogTableModel &LogModel() const { return *LogRows; }
    const MqttSettings &PlantBroker() const { return Plant; }
    TFormMqtt *MqttWindow() const { return FormMqtt; }
    bool PanelIsRed() const { return PanelRed; }
    // Puts the latest display, line and rows on screen now rather than at the next refresh.
    void RefreshView();
    int32_t SetTicks() const { return SetPressTicks; }
    // Tests run the clock of log times and file names, and the pause between retries of a failed
    // CSV save, at their own pace instead of waiting for wall-clock seconds.
    void SetClock(std::function<QDateTime()> clock) { Clock = std::move(clock); }
    void SetCsvRetryInterval(int ms) { CsvRetryIntervalMs = ms; }
    void SetCsvBatchRows(int rows) { CsvBatchRows = rows; }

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
    void TryReconnect();
    void RequestKey(char key);
    // `thenWait`: the machine is gone and will be waited for, so the settings stay locked.
    void RequestDisconnect(bool thenWait = false);
    void OnDeviceLost(const QString &reason);
    bool LoadSettingsFrom(SettingsReader &reader);

    void MirrorDisplay(const FrameResult &result);
    void UpdateKeyButtons(const KeyButtonState &keys);
    void AddLogRow(LogRow row);
    std::string LogTimeNow();
    void TrackFills(const std::string &time);
    void RecordFill(const FillRecord &record);
    bool SaveFills();
    bool SaveLogToCsv();
    void ReportCsvFailure(const QString &path, const QString &reason);
    void DispatchFrame();

    void SetPanelRed(bool red);
    void SetStatus(const QString &text);
    QDateTime Now() const;
    void SetCode(const QString &text);
    void SetScreen(const QString &text);
    void RequestRefresh();
    void RefreshPaced();
    void PublishRows();
    void SetKeyButtonsEnabled(bool enabled);
    void StartPublishing();
    void StopPublishing(std::chrono::milliseconds flush);
    void SetMqttState(const QString &text);
    std::string IsoTimeNow();

    std::unique_ptr<Ui::TFormMain> ui;
    QLabel *StatusPanel0 = nullptr;
    QLabel *StatusPanel1 = nullptr;
    QTimer *TimerButtonDuration = nullptr;
    QTimer *ReconnectTimer = nullptr;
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
    bool Connected = false;
    int32_t PortTimeout = 0;
    std::string ConnectStamp;
    int32_t SetPressTicks = 0;

    LogClock Times; // log times, with the regional separators read once at start-up

    bool PanelRed = false;
    bool DisconnectPending = false; // Disconnect asked for, the disconnect step has not run yet
    bool DeviceLost = false;
    bool WaitAfterDisconnect = false; // the disconnect step ends in waiting for the machine
    bool Waiting = false;             // the machine was lost and is being waited for
    unsigned ReconnectChecks = 0;
    PortDescription ConnectedPort; // the port of the last connection, as the system described it
    FillTracker Fills;             // the fills of the current connection
    FrameOptions Options;          // taken at connect
    bool GraphOn = false;
    int AutosaveCount = 1;
    QElapsedTimer ConnectClock; // steady time of the frames, for the fills' settling time
    // Lines of the fills files not yet written, each with its file (name without directory).
    std::vector<std::pair<std::string, std::string>> UnsavedFills;
    bool CsvFailing = false; // one report per failure episode, not one per frame
    bool KeyFailing = false; // the last key could not be written
    std::function<QDateTime()> Clock;
    int CsvRetryIntervalMs = 1000;
    // Rows per write when the table is saved; bounded so that a nearly full disk takes what fits.
    int CsvBatchRows = 1000;
    QString CsvFailReason;
    QElapsedTimer CsvRetryClock;

    // Publishing to the plant's broker, as set in the MQTT dialog and taken at connect.
    TFormMqtt *FormMqtt = nullptr;
    MqttSettings Plant;
    std::unique_ptr<MqttPublisher> Publisher;
    uint64_t Sequence = 0; // of the frames published in this connection
    QString MqttState;
};

} // namespace brimora
