#pragma once

#include "link/Connection.h"
#include "ui/MainLayout.h"

#include <QObject>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QTimer;
class QWidget;

namespace Ui {
class TFormMain;
}

namespace brimora {

class LogTableModel;
class PacedView;
class SettingsPanel;
class TFormFills;
class TFormGraph;
class TThreadSerial;

// What the operator sees of the connection on the main window: the status bar, the display
// mirror and its colour, the key buttons, the Connect button, the log table, the graph and the
// fills. It turns the connection's outcomes into widgets and message boxes and decides nothing.
class ConsoleFace : public QObject, public ConnectionObserver {
    Q_OBJECT

public:
    struct Parts {
        Ui::TFormMain *Form = nullptr;
        QWidget *Window = nullptr; // the parent of message boxes
        StatusPanels Bar; // panel 0 the status, panel 1 the line, and the port and log
        QTimer *SetPressTimer = nullptr;
        PacedView *View = nullptr;
        SettingsPanel *Panel = nullptr;
        LogTableModel *Rows = nullptr;
        const Connection *Link = nullptr;
    };
    // `began` runs first when the connection begins, `ended` last when it has ended: the window's
    // link work.
    ConsoleFace(std::function<void()> began, std::function<void()> ended, QObject *parent);
    // The widgets, once they exist.
    void Bind(const Parts &parts) { Ui = parts; }

    void SetReader(TThreadSerial *reader) { Reader = reader; }
    void SetGraphWindow(TFormGraph *graph) { Graph = graph; }
    void SetFillsWindow(TFormFills *fills) { Fills = fills; }
    // Whether the graph is fed, as taken at connect.
    void SetGraphOn(bool on) { GraphOn = on; }
    // The program ends without questions: no message boxes from now on.
    void SetEnding() { Ending = true; }

    void SetStatus(const QString &text);
    void SetKeyButtonsEnabled(bool enabled);
    // Disconnect asked for: the buttons as after a disconnect, the port still open.
    void Closing(bool willWait);
    // The status a good save or key puts back: the link's own.
    void ShowLinkStatus();

    void Opened(const QString &port, bool again, const QString &cameBackAs) override;
    void Began(const ConnectionOptions &options, bool again) override;
    void LineRead(const std::string &line, bool framed) override;
    void BytesDropped(size_t count) override;
    void FrameDone(const LineOutcome &out, const DeviceStatus &status) override;
    void FillsEnded(const std::vector<EndedFill> &fills) override;
    void RowsSaved(const SaveOutcome &save) override;
    void FillsSaved(const FillsSave &save) override;
    void KeyWritten(bool ok, const std::string &reason) override;
    void AuditSaved(bool ok, const std::string &reason) override;
    void Ended(const EndOutcome &end, bool lost) override;
    void Waiting(const std::string &location) override;
    void StoppedWaiting() override;

private:
    // The port and the log in the status bar ("": none).
    void ShowWhere(const QString &text);
    // MirrorDisplay's and UpdateKeyButtons' share of a frame.
    void MirrorDisplay(const FrameResult &result);
    void UpdateKeyButtons(const KeyButtonState &keys);
    void SetPanelRed(bool red);
    void SetButtonsDisconnected();

    Parts Ui;
    std::function<void()> OnBegan;
    std::function<void()> OnEnded;
    TThreadSerial *Reader = nullptr;
    TFormGraph *Graph = nullptr;
    TFormFills *Fills = nullptr;
    bool GraphOn = false;
    bool Ending = false;
    QString Port; // the one opened last
};

} // namespace brimora
