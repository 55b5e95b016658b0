#pragma once

class QLabel;
class QWidget;

namespace Ui {
class TFormMain;
}

namespace brimora {

// Fonts, icons, the port list and the splitter of the main window, as designed.
void DressMainWindow(Ui::TFormMain &ui, QWidget *window);
// The status bar's two panels (the status, the machine's line), made and placed, and at the
// right, while connected, the port and the log being written (its whole text in its tooltip).
struct StatusPanels {
    QLabel *Status = nullptr;
    QLabel *Code = nullptr;
    QLabel *Where = nullptr;
};
StatusPanels MakeStatusPanels(Ui::TFormMain &ui, QWidget *window);
// Sizes them to a bar `barWidth` wide: the machine's line takes what the status leaves, the port
// and log at most two fifths of that, elided in the middle.
void FitStatusPanels(const StatusPanels &panels, int barWidth);

} // namespace brimora
