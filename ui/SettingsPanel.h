#pragma once

#include "core/ConsoleSettings.h"
#include "core/WindowFit.h"
#include "link/Connection.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QComboBox;
class QWidget;

namespace Ui {
class TFormMain;
}

namespace brimora {

// The ports the system lists now, each named with what it is and its serial number; choosing one
// puts what is opened in the field, whose text stays otherwise.
void FillPortList(QComboBox *ports);

// The main window's settings panel: its fold, its controls and their rules, the settings it loads
// and saves, and what a connection takes from it.
class SettingsPanel : public QObject {
    Q_OBJECT

public:
    static constexpr int FoldedWidth = 34;
    static constexpr int UnfoldedWidth = 750;
    static constexpr int DesignWidth = 800; // the main window's, as it first opens

    SettingsPanel(Ui::TFormMain &form, QWidget *window);

    // Handlers, connected explicitly in the constructor.
    void BitBtnToggleSettingsClick();
    void SpinEditFontSizeChange();
    void CheckBoxEnableLoggingClick();
    void ButtonOutputPathClick();

    // While connected (or waiting for the machine) nothing a connection took may change.
    void SetLocked(bool locked);
    // One key of the settings file, as it is read.
    void Apply(ConsoleKey key, const ConsoleSettings &settings);
    ConsoleSettings Collect() const;
    // What a connection takes from the panel.
    LinkOptions ForLink() const;
    QString UseDgOrGr() const;
    QString OutputPath() const;
    // Saved rows the log table keeps in view (0: none); `keep` is told of each change.
    int KeptRows() const;
    void FollowKeptRows(std::function<void(size_t)> keep);
    // No port chosen: the panel unfolds on the port field, and true (the caller says what to do).
    bool AskForPort();

protected:
    // The port list is made again each time it is opened: an adapter plugged in meanwhile is in it.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The window widened so that the unfolded settings leave the display and the keys their
    // design width; folded again, it goes back to where and how wide it was, unless it was moved
    // or resized meanwhile.
    void WidenForSettings();
    void NarrowAfterSettings();

    Ui::TFormMain &ui;
    QWidget *Window;
    std::string Language;
    struct Widening {
        Extent Before, After;
    };
    std::optional<Widening> Widened;
};

} // namespace brimora
