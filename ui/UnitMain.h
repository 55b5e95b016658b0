#pragma once

#include "Connection.h"
#include "LinkControl.h"
#include "MqttPublisher.h"
#include "PlantSettings.h"
#include "TThreadSerial.h"
#include "UiHelpers.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

class QLabel;
class QTimer;

namespace Ui {
class TFormMain;
}

namespace brimora {

class LogTableModel;
class PacedView;
class SettingsPanel;
class SettingsReader;
class TFormFills;
class TFormGraph;
class TFormMqtt;

// The operator's console: display mirror, key buttons, settings panel, log table. The connection
// (link/Connection) does the link's work; the window hands it the reader's steps and shows what
// it did.
class TFormMain : public QWidget, public LinkSteps, private ConnectionObserver, private ConnectionSteps {
    Q_OBJECT

public:
    explicit TFormMain(QWidget *parent = nullptr);
    ~TFormMain() override;

    void SetGraphWindow(TFormGraph *graph) { FormGraph = graph; }
    void SetAboutWindow(QWidget *about) { FormAbout = about; }
    // The fills window: its batch and article go with every fill that ends.
    void SetFillsWindow(TFormFills *fills);

    QString UseDgOrGr() const;
    QString OutputPath() const;

    // Handlers, connected explicitly in the constructor (the settings panel's are its own).
    void FormCreate();
    bool FormCloseQuery();
    bool FormClose();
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

    // The end asked for by a signal (SIGTERM, SIGINT, SIGHUP, SIGQUIT) or by the desktop session:
    // the same as a close, without questions. Whole lines already received are logged, every row
    // and fill saved, the settings written and the plant's messages given their grace; rows that
    // cannot be saved are said on standard error and the program's exit status is 1.
    void EndWithoutQuestions();

signals:
    // The window has really closed: the settings are saved (or given up) and the reader stopped.
    void Closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What the connection did.
    void Opened(const QString &port, bool again, const QString &cameBackAs) override;
    void Began(const ConnectionOptions &options, bool again) override;
    void LineRead(const std::string &line, bool framed) override;
    void BytesDropped(size_t count) override;
    void FrameDone(const LineOutcome &out, const DeviceStatus &status) override;
    void FillsEnded(const std::vector<EndedFill> &fills) override;
    void RowsSaved(const SaveOutcome &save) override;
    void FillsSaved(const FillsSave &save) override;
    void KeyWritten(bool ok, const std::string &reason) override;
    void Ended(const EndOutcome &end, bool lost) override;
    void Waiting(const std::string &location) override;
    void StoppedWaiting() override;
    // How the connection's key and end steps reach the reader.
    void AskKey(char key) override;
    bool AskEnd() override;

    bool LoadSettingsFrom(SettingsReader &reader);
    // Sets the link's "data pending" from what the port holds now; whether it holds anything.
    bool LookForData();
    // The status a good save or key puts back: the link's own.
    void ShowLinkStatus();
    void FinishWithoutQuestions();
    void StopRun();
    void SetPanelRed(bool red);
    void SetStatus(const QString &text);
    void SetKeyButtonsEnabled(bool enabled);
    void StartPublishing();
    void SetMqttState(const QString &text);

    std::unique_ptr<Ui::TFormMain> ui;
    SettingsPanel *Panel = nullptr;
    PacedView *View = nullptr;
    QLabel *StatusPanel0 = nullptr;
    QLabel *StatusPanel1 = nullptr;
    QTimer *TimerButtonDuration = nullptr;
    LogTableModel *LogRows = nullptr;
    TFormGraph *FormGraph = nullptr;
    QWidget *FormAbout = nullptr;
    TFormFills *FormFills = nullptr;

    // Link fields.
    TThreadSerial *SerialThread = nullptr;
    std::shared_ptr<LinkControl> Link;
    char KeyToSend = 0;
    Connection *Machine = nullptr; // the connection, with its port and the run's session
    int32_t SetPressTicks = 0;
    bool GraphOn = false; // taken at connect
    bool EndingWithoutQuestions = false;
    bool Finished = false;

    // Publishing to the plant's broker, as set in the MQTT dialog and taken at connect.
    TFormMqtt *FormMqtt = nullptr;
    MqttSettings Broker;
    PublisherSlot Publisher;
    QString MqttState;
};

} // namespace brimora
