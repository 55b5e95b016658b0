/*
 * Keeps the settings controls consistent with one another and converts them to and from
 * ConsoleSettings and LinkOptions. The widgets hold nearly all the state: Apply writes one key
 * into them, Collect and ForLink read them back, and toggled signals rerun the enabling rules.
 * Only the language and the geometry of the last widening are stored apart from them. Folding and
 * unfolding also resize the window as a pair, the fold undoing what the unfold recorded.
 */
#include "ui/SettingsPanel.h"
#include "ui_UnitMain.h"

#include "ui/Dialogs.h"
#include "ui/UiHelpers.h"

#include "link/PortWatch.h"

#include <QAbstractItemView>
#include <QDir>
#include <QKeyEvent>
#include <QScreen>

#include <utility>

namespace brimora {

// Rebuilds the entries while keeping what the field shows. The text is read first because clearing
// the box empties it, and signals are blocked so that no listener of the box sees the passing
// states.
void FillPortList(QComboBox *ports) {
    const QString text = ports->currentText();
    const QSignalBlocker quiet(ports);
    ports->clear();
    for (const PortDescription &port : ListPorts())
        ports->addItem(QString::fromStdString(PortLabel(port)), QString::fromStdString(port.Location));
    // Adding to an empty box selects its first entry, so the selection is dropped again. The text
    // goes back after that, since an index of -1 clears the field.
    ports->setCurrentIndex(-1);
    ports->setEditText(text);
    // The drop-down as wide as its longest entry.
    int longest = 0;
    for (int i = 0; i < ports->count(); ++i)
        longest = std::max(longest, ports->fontMetrics().horizontalAdvance(ports->itemText(i)));
    // Four average characters of margin beyond the longest label.
    ports->view()->setMinimumWidth(longest + 4 * ports->fontMetrics().averageCharWidth());
}

SettingsPanel::SettingsPanel(Ui::TFormMain &form, QWidget *window) : QObject(window), ui(form), Window(window) {
    // The filter sees a key or mouse press before the box does, which lets the list be refilled
    // before it drops down.
    ui.EditPort->installEventFilter(this);
    // An entry names the adapter; the field takes what is opened.
    connect(ui.EditPort, &QComboBox::activated, this, [this](int index) {
        // The label is what the box displays and the item's data is the location; an entry without
        // a location leaves its label in the field.
        const QString location = ui.EditPort->itemData(index).toString();
        if (!location.isEmpty())
            ui.EditPort->setEditText(location);
    });
    connect(ui.BitBtnToggleSettings, &QPushButton::clicked, this, &SettingsPanel::BitBtnToggleSettingsClick);
    connect(ui.SpinEditFontSize, &QSpinBox::valueChanged, this, &SettingsPanel::SpinEditFontSizeChange);
    // The rules follow the state however it changes: mouse, keyboard, an assistive tool, the settings.
    connect(ui.CheckBoxEnableLogging, &QCheckBox::toggled, this, &SettingsPanel::CheckBoxEnableLoggingClick);
    connect(ui.CheckBoxEnableGraph, &QCheckBox::toggled, this, &SettingsPanel::CheckBoxEnableLoggingClick);
    connect(ui.ButtonOutputPath, &QPushButton::clicked, this, &SettingsPanel::ButtonOutputPathClick);
    connect(ui.CheckBoxKeepRows, &QCheckBox::toggled, this, &SettingsPanel::CheckBoxEnableLoggingClick);
    // toggled fires only on a change, so the rules are run once here for the states the form
    // starts with.
    CheckBoxEnableLoggingClick();
}

// The button's caption is the fold state: ">>" while unfolded, "<<" while folded. AskForPort tests
// the same strings, so they must change together.
void SettingsPanel::BitBtnToggleSettingsClick() {
    if (ui.BitBtnToggleSettings->text() == QLatin1String(">>")) {
        ui.PanelTopRight->setFixedWidth(FoldedWidth);
        ui.BitBtnToggleSettings->setText(QStringLiteral("<<"));
        ui.BitBtnToggleSettings->setToolTip(tr("Show settings"));
        ui.GroupBoxSettings->hide();
        NarrowAfterSettings();
    } else {
        ui.PanelTopRight->setFixedWidth(UnfoldedWidth);
        ui.BitBtnToggleSettings->setText(QStringLiteral(">>"));
        ui.BitBtnToggleSettings->setToolTip(tr("Hide settings"));
        ui.GroupBoxSettings->show();
        WidenForSettings();
    }
}

void SettingsPanel::WidenForSettings() {
    // A hidden, maximized or full-screen window keeps its geometry. Nothing is recorded then, so
    // the next fold does not resize it either.
    if (!Window->isVisible() || Window->isMaximized() || Window->isFullScreen())
        return;
    const QScreen *screen = Window->screen();
    if (!screen)
        return;
    const QRect desk = screen->availableGeometry();
    const Extent before{Window->x(), Window->width()};
    // The display and the keys as wide as in the folded window of the design size.
    const int needed = DesignWidth - FoldedWidth + UnfoldedWidth;
    // The width needed is 800 - 34 + 750 = 1516. Width() leaves out the window frame, so the
    // frame's share is passed separately to be fitted into the available desktop.
    const Extent after = WidenToFit(before, needed, Window->frameGeometry().width() - Window->width(),
                                    Extent{desk.x(), desk.width()});
    if (after.Width == before.Width && after.Left == before.Left)
        return;
    Window->move(after.Left, Window->y());
    Window->resize(after.Width, Window->height());
    // These are the values asked for. If the window ends up elsewhere or with another width, the
    // comparison at the next fold fails and it is left alone.
    Widened = Widening{before, after};
}

void SettingsPanel::NarrowAfterSettings() {
    // Taking the record out as it is read means that one widening is undone at most once.
    const std::optional<Widening> widened = std::exchange(Widened, std::nullopt);
    if (!widened || Window->x() != widened->After.Left || Window->width() != widened->After.Width)
        return; // never widened, or placed by the operator since
    // Only the left edge and the width go back; the current height and top are kept, so a change
    // to those alone does not prevent the narrowing.
    Window->resize(widened->Before.Width, Window->height());
    Window->move(widened->Before.Left, Window->y());
}

bool SettingsPanel::eventFilter(QObject *watched, QEvent *event) {
    if (watched == ui.EditPort && ui.EditPort->isEnabled()) {
        // The cast is valid only for key events, hence the type test before it; other events leave
        // the pointer null.
        const auto *key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent *>(event) : nullptr;
        const bool opens = event->type() == QEvent::MouseButtonPress ||
                           (key && (key->key() == Qt::Key_F4 ||
                                    ((key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) &&
                                     (key->modifiers() & Qt::AltModifier))));
        if (opens)
            FillPortList(ui.EditPort);
    }
    // The press is not consumed: the box still handles it and opens on the fresh list.
    return QObject::eventFilter(watched, event);
}

// Blanks alone count as no port. False means that a port is given and nothing was changed.
bool SettingsPanel::AskForPort() {
    if (!ui.EditPort->currentText().trimmed().isEmpty())
        return false;
    if (ui.BitBtnToggleSettings->text() == QLatin1String("<<"))
        BitBtnToggleSettingsClick();
    ui.EditPort->setFocus(Qt::OtherFocusReason);
    return true;
}

void SettingsPanel::SpinEditFontSizeChange() {
    // Works on a copy of the label's font, so family and weight stay and only the point size
    // changes.
    QFont font = ui.LabelScreen->font();
    font.setPointSize(ui.SpinEditFontSize->value());
    ui.LabelScreen->setFont(font);
}

// Recomputes every dependent control from the check boxes alone, so it may run at any time and
// repeatedly with the same outcome.
void SettingsPanel::CheckBoxEnableLoggingClick() {
    const bool logging = ui.CheckBoxEnableLogging->isChecked();
    const bool graph = ui.CheckBoxEnableGraph->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(ui.LabelOutputPath), static_cast<QWidget *>(ui.LabelAutoSaveEveryX),
                       static_cast<QWidget *>(ui.SpinEditSaveEveryXEntries), static_cast<QWidget *>(ui.LabelEntries),
                       static_cast<QWidget *>(ui.LabelSaveEverySeconds),
                       static_cast<QWidget *>(ui.SpinEditSaveEverySeconds), static_cast<QWidget *>(ui.LabelSeconds),
                       static_cast<QWidget *>(ui.CheckBoxKeepRows)})
        w->setEnabled(logging);
    // Saved rows in view: only a log saves them.
    ui.SpinEditKeepRows->setEnabled(logging && ui.CheckBoxKeepRows->isChecked());
    // The row count needs both boxes: with logging off it is disabled even while the keep-rows box
    // stays ticked.
    ui.LabelKeepRows->setEnabled(logging && ui.CheckBoxKeepRows->isChecked());
    // Either use needs a folder: with logging off and the graph on, the path can still be edited.
    ui.EditOutputPath->setEnabled(logging || graph);
    ui.ButtonOutputPath->setEnabled(logging || graph);
}

void SettingsPanel::ButtonOutputPathClick() {
    const QString chosen = SelectDirectory(Window, tr("Select Ouput Directory"));
    // An empty choice leaves the path as it was.
    if (!chosen.isEmpty())
        ui.EditOutputPath->setText(QDir::toNativeSeparators(chosen));
}

void SettingsPanel::SetLocked(bool locked) {
    ui.EditPort->setEnabled(!locked);
    ui.CheckBoxReconnect->setEnabled(!locked);
    ui.ButtonMqtt->setEnabled(!locked);
    // Disabling a group disables its children without losing their own enabled flags, so unlocking
    // brings back the states set by the logging rules.
    ui.GroupBoxLogAndGraph->setEnabled(!locked);
}

// Touches only the controls of the given key; the other fields of the settings are not looked at.
void SettingsPanel::Apply(ConsoleKey key, const ConsoleSettings &s) {
    switch (key) {
    case ConsoleKey::InterfacePort:
        ui.EditPort->setCurrentText(QString::fromStdString(s.InterfacePort));
        break;
    case ConsoleKey::FontSize:
        ui.SpinEditFontSize->setValue(s.FontSize);
        break;
    case ConsoleKey::ShowDetails:
        ui.CheckBoxShowDetails->setChecked(s.ShowDetails);
        break;
    case ConsoleKey::EnableLogging:
    case ConsoleKey::EnableGraph: {
        const bool logging = key == ConsoleKey::EnableLogging;
        QCheckBox *box = logging ? ui.CheckBoxEnableLogging : ui.CheckBoxEnableGraph;
        const bool flag = logging ? s.EnableLogging : s.EnableGraph;
        if (box->isChecked() != flag) {
            box->setChecked(flag);
            CheckBoxEnableLoggingClick();
        }
        break;
    }
    case ConsoleKey::OutputPath:
        ui.EditOutputPath->setText(QString::fromStdString(s.OutputPath));
        break;
    case ConsoleKey::Autosave:
        ui.SpinEditSaveEveryXEntries->setValue(s.Autosave);
        break;
    case ConsoleKey::UseDg:
        ui.CheckBoxUseDgOrGr->setChecked(s.UseDg);
        break;
    case ConsoleKey::Reconnect:
        ui.CheckBoxReconnect->setChecked(s.Reconnect);
        break;
    case ConsoleKey::Language:
        Language = s.Language; // taken at the start; kept as the file has it
        break;
    case ConsoleKey::SaveEverySeconds:
        // A missing value shows as 0.
        ui.SpinEditSaveEverySeconds->setValue(s.SaveEverySeconds.value_or(0));
        break;
    case ConsoleKey::KeepRowsInView:
        // The number is set before the box is ticked. From an unticked box, a stored 500 thus
        // reaches a follower as 0 and then 500, never as the old number. A stored 0 only unticks
        // the box and leaves the number in place.
        if (s.KeepRowsInView > 0)
            ui.SpinEditKeepRows->setValue(s.KeepRowsInView);
        ui.CheckBoxKeepRows->setChecked(s.KeepRowsInView > 0);
        break;
    }
}

int SettingsPanel::KeptRows() const {
    return ui.CheckBoxKeepRows->isChecked() ? ui.SpinEditKeepRows->value() : 0;
}

void SettingsPanel::FollowKeptRows(std::function<void(size_t)> keep) {
    // Both signals reread the controls instead of using their own argument, so changing the number
    // while the box is unticked reports 0. Nothing is reported on connecting; a caller that needs
    // the present count asks KeptRows.
    auto changed = [this, keep = std::move(keep)] { keep(size_t(KeptRows())); };
    connect(ui.CheckBoxKeepRows, &QCheckBox::toggled, this, changed);
    connect(ui.SpinEditKeepRows, &QSpinBox::valueChanged, this, changed);
}

ConsoleSettings SettingsPanel::Collect() const {
    ConsoleSettings s;
    s.InterfacePort = ToStd(ui.EditPort->currentText());
    s.FontSize = ui.SpinEditFontSize->value();
    s.ShowDetails = ui.CheckBoxShowDetails->isChecked();
    s.EnableLogging = ui.CheckBoxEnableLogging->isChecked();
    s.EnableGraph = ui.CheckBoxEnableGraph->isChecked();
    s.OutputPath = ToStd(ui.EditOutputPath->text());
    s.Autosave = ui.SpinEditSaveEveryXEntries->value();
    s.UseDg = ui.CheckBoxUseDgOrGr->isChecked();
    s.Reconnect = ui.CheckBoxReconnect->isChecked();
    // No control shows the language, so the value Apply stored is handed back and survives a load
    // and save.
    s.Language = Language;
    s.SaveEverySeconds = ui.SpinEditSaveEverySeconds->value();
    // An unticked box is collected as 0, whatever number stands beside it.
    s.KeepRowsInView = KeptRows();
    return s;
}

// A snapshot of the controls at the time of the call; the numbers and flags in it do not follow
// later edits.
LinkOptions SettingsPanel::ForLink() const {
    LinkOptions options;
    options.Port = ui.EditPort->currentText();
    options.Output = ToStd(ui.EditOutputPath->text());
    options.Logging = ui.CheckBoxEnableLogging->isChecked();
    options.ShowDetails = ui.CheckBoxShowDetails->isChecked();
    options.Autosave = size_t(ui.SpinEditSaveEveryXEntries->value());
    options.SaveEverySeconds = ui.SpinEditSaveEverySeconds->value();
    options.Reconnect = ui.CheckBoxReconnect->isChecked();
    return options;
}

QString SettingsPanel::UseDgOrGr() const {
    return ui.CheckBoxUseDgOrGr->isChecked() ? QStringLiteral("dg") : QStringLiteral("gr");
}

QString SettingsPanel::OutputPath() const { return ui.EditOutputPath->text(); }

} // namespace brimora

// The meta-object code in this file's unit: compiled with the headers already read here.
#include "moc_SettingsPanel.cpp"
