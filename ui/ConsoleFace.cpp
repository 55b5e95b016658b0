/*
 * Turns what the connection reports into texts, enabled states and message boxes on the main
 * window. Bind must have supplied the widgets before a report arrives, since the handlers use them
 * unchecked; the reader, the graph and the fills window may be absent. Closing takes the controls
 * down while the port is still open, and Ended or Waiting gives the Connect button back. Failures
 * overwrite the status text, and ShowLinkStatus restores the link's own once no failed rows or
 * fills are outstanding.
 */
#include "ui/ConsoleFace.h"
#include "ui_UnitMain.h"

#include "core/KeyButtons.h"
#include "link/TThreadSerial.h"
#include "ui/Dialogs.h"
#include "ui/LogTableModel.h"
#include "ui/PacedView.h"
#include "ui/SettingsPanel.h"
#include "ui/UiHelpers.h"
#include "ui/UnitFills.h"
#include "ui/UnitGraph.h"

#include <QDir>
#include <QLabel>
#include <QTimer>

namespace brimora {

namespace {

// The captions the key rules give Start/Stop, for the translations.
[[maybe_unused]] const char *const KeyCaptions[] = {QT_TRANSLATE_NOOP("brimora::ConsoleFace", "Start"),
                                                    QT_TRANSLATE_NOOP("brimora::ConsoleFace", "Stop"),
                                                    QT_TRANSLATE_NOOP("brimora::ConsoleFace", "Abort")};

} // namespace

ConsoleFace::ConsoleFace(std::function<void()> began, std::function<void()> ended, QObject *parent)
    : QObject(parent), OnBegan(std::move(began)), OnEnded(std::move(ended)) {}

void ConsoleFace::SetStatus(const QString &text) { Ui.Bar.Status->setText(text); }

void ConsoleFace::ShowWhere(const QString &text) {
    Ui.Bar.Where->setToolTip(text);
    FitStatusPanels(Ui.Bar, Ui.Form->StatusBar->width());
}

// --- the link --------------------------------------------------------------------------------------

void ConsoleFace::Opened(const QString &port, bool again, const QString &cameBackAs) {
    // Kept because Began names the port in the status bar but is not given it.
    Port = port;
    // Not empty when the machine returned under another name; the field would otherwise still show
    // the old port.
    if (!cameBackAs.isEmpty())
        Ui.Form->EditPort->setCurrentText(port);
    SetStatus(cameBackAs.isEmpty() ? tr("Status : CONNECTED")
                                   : tr("Status : CONNECTED (the machine came back as %1)").arg(port));
    // On a reopening the caption and the lock stay as they are: Waiting sets both to the same
    // values.
    if (!again) {
        Ui.Form->ButtonConnectDisconnect->setText(tr("Disconnect"));
        Ui.Panel->SetLocked(true);
    }
}

void ConsoleFace::Began(const ConnectionOptions &options, bool) {
    OnBegan();
    Ui.Form->ButtonConnectDisconnect->setText(tr("Disconnect"));
    Ui.Panel->SetLocked(true);
    // All three keys start enabled; the frames then switch them one by one through
    // UpdateKeyButtons.
    SetKeyButtonsEnabled(true);
    // The Hold mark is taken by a logged row, so without logging nothing would ever release it.
    Ui.Form->BitBtnHold->setEnabled(options.Logging);
    Ui.Form->ButtonShowGraph->setEnabled(GraphOn);
    const std::string log = Ui.Link->Run().LogPath();
    ShowWhere(log.empty() ? tr("%1, not logging").arg(Port)
                          : tr("%1, logging to %2").arg(Port, QDir::toNativeSeparators(FromLocal(log))));
}

void ConsoleFace::Closing(bool willWait) {
    Ui.Form->ButtonConnectDisconnect->setText(tr("Connect"));
    Ui.Form->ButtonConnectDisconnect->setEnabled(false); // until the port is really closed
    SetButtonsDisconnected();
    // If the link goes on to wait for the device, the settings stay locked, as Waiting leaves
    // them; otherwise they open already here.
    Ui.Panel->SetLocked(willWait);
    ShowWhere(QString());
    Ui.View->SetScreen(QString());
    // Shows the emptied display now rather than at the next paced refresh, in step with the
    // buttons.
    Ui.View->RefreshNow();
}

// The caption is reset here because frames change it to Stop or Abort, and after a disconnect no
// frame comes to change it back.
void ConsoleFace::SetButtonsDisconnected() {
    Ui.Form->BitBtnStartStop->setText(tr("Start"));
    SetKeyButtonsEnabled(false);
    Ui.Form->BitBtnHold->setEnabled(false);
    Ui.Form->ButtonShowGraph->setEnabled(false);
}

// Repeats the button and lock steps of Closing, so the window ends up right even if the link ends
// without it. When both rows and fills failed to save, only the rows are named.
void ConsoleFace::Ended(const EndOutcome &end, bool lost) {
    Ui.Form->ButtonConnectDisconnect->setText(tr("Connect"));
    Ui.Form->ButtonConnectDisconnect->setEnabled(true);
    SetButtonsDisconnected();
    Ui.Panel->SetLocked(false);
    ShowWhere(QString());
    // Rows or fills that could not be saved are what the operator must hear about, not the link.
    if (!end.Save.Ok)
        SetStatus(tr("Status : LOG NOT SAVED (%1)").arg(FromLocal(Ui.Link->Run().SaveFailReason())));
    else if (!end.FillsSaved.Ok)
        SetStatus(tr("Status : FILLS NOT SAVED (%1)").arg(FromLocal(end.FillsSaved.Error)));
    else
        SetStatus(lost ? tr("Status : CONNECTION LOST") : tr("Status : DISCONNECTED"));
    OnEnded();
}

void ConsoleFace::Waiting(const std::string &) {
    SetStatus(tr("Status : WAITING FOR THE DEVICE"));
    Ui.Form->ButtonConnectDisconnect->setText(tr("Disconnect"));
    // Closing may have left the button disabled; without this the operator could not end the wait.
    Ui.Form->ButtonConnectDisconnect->setEnabled(true);
    Ui.Panel->SetLocked(true);
}

void ConsoleFace::StoppedWaiting() {
    Ui.Form->ButtonConnectDisconnect->setText(tr("Connect"));
    Ui.Panel->SetLocked(false);
    SetStatus(tr("Status : DISCONNECTED"));
}

void ConsoleFace::ShowLinkStatus() {
    const Session &run = Ui.Link->Run();
    // Unsaved rows are normal between two saves, so they count only while saving fails; unsaved
    // fills count by themselves. With 12 unsaved rows and no failure the link's status is shown;
    // with 12 rows and a failure, or with a single unsaved fill, the present text stays.
    if ((run.SaveFailing() && run.UnsavedRows() > 0) || run.UnsavedFills() > 0)
        return; // the files' trouble stays said
    switch (Ui.Link->State()) {
    case Connection::Phase::Connected:
        SetStatus(tr("Status : CONNECTED"));
        break;
    case Connection::Phase::Waiting:
        SetStatus(tr("Status : WAITING FOR THE DEVICE (log saved)"));
        break;
    case Connection::Phase::Idle:
        SetStatus(tr("Status : DISCONNECTED (log saved)"));
        break;
    // While the link is beginning or closing the text is left alone.
    default:
        break;
    }
}

// --- what a line did -------------------------------------------------------------------------------

void ConsoleFace::LineRead(const std::string &line, bool framed) {
    if (Reader) {
        Reader->Frame = line;
        Reader->FrameValid = framed;
    }
    Ui.View->SetCode(tr("Code : ") + ShownLine(line) + (framed ? tr(" [valid]") : tr(" [invalid]")));
}

void ConsoleFace::BytesDropped(size_t count) {
    Ui.View->SetCode(tr("Code : %n bytes without a line end dropped", nullptr, Count(count)));
}

void ConsoleFace::FrameDone(const LineOutcome &out, const DeviceStatus &status) {
    // The order matters: UpdateKeyButtons may reset the panel colour, and that must win over a red
    // set by the same frame's display.
    MirrorDisplay(out.Frame);
    UpdateKeyButtons(out.Frame.Keys);
    // Hold is released only by a frame that was logged; otherwise the operator's mark would be
    // lost before a row carried it.
    if (out.Logged) {
        Ui.View->RowsAdded();
        Ui.Form->BitBtnHold->setChecked(false); // the row took the mark
    }
    if (GraphOn && Graph)
        Graph->AddGraphPoint(status);
}

// The display and its colour; its Set request went to the connection.
void ConsoleFace::MirrorDisplay(const FrameResult &r) {
    Ui.View->SetScreen(QString::fromUtf8(r.Screen.Text));
    if (r.Screen.Colour != PanelColour::Unchanged)
        SetPanelRed(r.Screen.Colour == PanelColour::Red);
}

// Each member is optional, and an empty one leaves its widget as earlier frames set it. A state
// with only the caption "Stop" and SetEnabled false renames Start/Stop, disables Set and leaves
// Menu as it was.
void ConsoleFace::UpdateKeyButtons(const KeyButtonState &k) {
    // The caption is looked up at run time, so a text that is not listed in KeyCaptions has no
    // entry for the translators and appears as it is.
    if (k.StartStopCaption)
        Ui.Form->BitBtnStartStop->setText(tr(k.StartStopCaption->c_str()));
    if (k.StartStopEnabled)
        Ui.Form->BitBtnStartStop->setEnabled(*k.StartStopEnabled);
    if (k.MenuEnabled)
        Ui.Form->BitBtnMenu->setEnabled(*k.MenuEnabled);
    if (k.SetEnabled)
        Ui.Form->BitBtnSet->setEnabled(*k.SetEnabled);
    if (k.ResetPanelColour)
        SetPanelRed(false);
}

void ConsoleFace::FillsEnded(const std::vector<EndedFill> &fills) {
    for (const EndedFill &fill : fills)
        if (Fills)
            Fills->AddFill(fill.Record);
}

void ConsoleFace::RowsSaved(const SaveOutcome &save) {
    // Runs for failed saves as well as good ones.
    Ui.Rows->FollowSaves();
    if (!save.Ok) {
        const QString reason = FromLocal(save.Error);
        // The latest reason, while the episode lasts; one message box for the whole episode.
        SetStatus(tr("Status : LOG NOT SAVED (%1)").arg(reason));
        if (save.EpisodeStarted && !Ending)
            ShowMessage(Ui.Window, tr("The log could not be written to \"%1\": %2\n"
                                      "The rows stay in the table and are written at the next save.")
                                       .arg(QString::fromStdString(save.Path), reason));
    } else if (save.Recovered) {
        // Only a save that ends a failure touches the status; routine saves would otherwise wipe
        // other messages, such as a key that was not sent.
        ShowLinkStatus();
    }
}

void ConsoleFace::FillsSaved(const FillsSave &save) {
    if (!save.Ok) {
        SetStatus(tr("Status : FILLS NOT SAVED (%1)").arg(FromLocal(save.Error)));
        if (save.EpisodeStarted && !Ending)
            ShowMessage(Ui.Window, tr("The fills could not be written to \"%1\": %2\n"
                                      "They are kept and written as soon as the disk takes them.")
                                       .arg(QString::fromStdString(save.Path), FromLocal(save.Error)));
    } else if (save.Recovered) {
        // ShowLinkStatus still declines while rows wait after a failed save, so the fills'
        // recovery cannot hide the log's trouble.
        ShowLinkStatus();
    }
}

// A key that went out also clears an earlier failure text, unless rows or fills are still in
// trouble.
void ConsoleFace::KeyWritten(bool ok, const std::string &reason) {
    if (!ok)
        SetStatus(tr("Status : KEY NOT SENT (%1)").arg(QString::fromStdString(reason)));
    else
        ShowLinkStatus();
}

void ConsoleFace::AuditSaved(bool ok, const std::string &reason) {
    if (!ok)
        SetStatus(tr("Status : AUDIT TRAIL NOT SAVED (%1)").arg(FromLocal(reason)));
    else
        ShowLinkStatus();
}

// --- helpers ---------------------------------------------------------------------------------------

void ConsoleFace::SetPanelRed(bool red) {
    // Starts from the parent's palette, not the panel's own, which may be red already; setting it
    // unchanged is what takes the red away.
    QPalette palette = Ui.Form->PanelTopLeft->parentWidget()->palette();
    if (red)
        palette.setColor(QPalette::Window, QColor(255, 0, 0));
    Ui.Form->PanelTopLeft->setPalette(palette);
}

void ConsoleFace::SetKeyButtonsEnabled(bool enabled) {
    Ui.Form->BitBtnStartStop->setEnabled(enabled);
    Ui.Form->BitBtnMenu->setEnabled(enabled);
    Ui.Form->BitBtnSet->setEnabled(enabled);
    // A press still pending on the timer must not go off once the keys are disabled.
    // UpdateKeyButtons, which disables keys singly, leaves the timer running.
    if (!enabled && Ui.SetPressTimer->isActive())
        Ui.SetPressTimer->stop();
}

} // namespace brimora

// The meta-object code in this file's unit: compiled with the headers already read here.
#include "moc_ConsoleFace.cpp"
