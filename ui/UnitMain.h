#pragma once

#include "core/ConsoleSettings.h"
#include "core/ReferenceTest.h"

#include "link/Connection.h"
#include "link/LinkControl.h"
#include "link/TThreadSerial.h"
#include "ui/MainLayout.h"
#include "ui/UiHelpers.h"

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

class BrokerFeed;
class ConsoleFace;
class LogTableModel;
class PacedView;
class SetKeyPress;
class SettingsPanel;
class SettingsReader;
class TFormFills;
class TFormGraph;

// The operator's console: display mirror, key buttons, settings panel, log table. The connection
// (link/Connection) does the link's work; the window hands it the reader's steps, and its face
// (ConsoleFace) shows what it did.
class TFormMain : public QWidget, public LinkSteps, private ConnectionSteps {
    Q_OBJECT

public:
    explicit TFormMain(QWidget *parent = nullptr);
    ~TFormMain() override;

    void SetGraphWindow(TFormGraph *graph);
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
    void ButtonConnectDisconnectClick();
    void BitBtnStartStopClick();
    void BitBtnMenuClick();
    void BitBtnSetMouseDown();
    void BitBtnSetMouseUp();
    // Set pressed by other hands than a mouse button: the space bar (timed as the mouse is) and an
    // assistive tool's Press action (a short press).
    void BitBtnSetKeyDown();
    void BitBtnSetKeyUp();
    void BitBtnSetPressAction();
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
    // How the connection's key and end steps reach the reader.
    void AskKey(char key) override;
    bool AskEnd() override;
    // The link's share of a connection's beginning and end.
    void LinkBegan();
    void LinkEnded();

    bool LoadSettingsFrom(SettingsReader &reader);
    // Sets the link's "data pending" from what the port holds now; whether it holds anything.
    bool LookForData();
    void FinishWithoutQuestions();
    void StopRun();
    // Each setting that changed since the last look, in the audit trail with its old and new
    // value: looked at a second after the panel last changed (not at every key typed), before a
    // connection and at the end.
    void RecordSettingChanges();

    std::unique_ptr<Ui::TFormMain> ui;
    SettingsPanel *Panel = nullptr;
    PacedView *View = nullptr;
    ConsoleFace *Face = nullptr;
    BrokerFeed *Broker = nullptr;
    QLabel *StatusPanel0 = nullptr;
    QLabel *StatusPanel1 = nullptr;
    StatusPanels Bar; // the two panels, and the port and log beside them
    QTimer *TimerButtonDuration = nullptr;
    QTimer *SettingsLook = nullptr;
    ConsoleSettings Recorded; // the settings as the audit trail last had them
    ArticleRules RecordedRules;
    LogTableModel *LogRows = nullptr;
    TFormGraph *FormGraph = nullptr;
    QWidget *FormAbout = nullptr;
    // The article's rules: from the settings file's [Article] section, then as the Fills window
    // sets them.
    ArticleRules Rules;
    bool HasRulesSection = false;
    TFormFills *FormFills = nullptr;

    // The reader thread, and the state word it shares with this window.
    TThreadSerial *SerialThread = nullptr;
    std::shared_ptr<LinkControl> Control;
    char KeyToSend = 0;
    Connection *Link = nullptr; // the connection, with its port and the run's session
    int32_t SetPressTicks = 0;
    SetKeyPress *SetPress = nullptr; // what holds Set down now
    bool EndingWithoutQuestions = false;
    bool Finished = false;
};

} // namespace brimora
