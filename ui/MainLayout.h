#pragma once

class QLabel;
class QWidget;

namespace Ui {
class TFormMain;
}

namespace brimora {

// Fonts, icons, the port list and the splitter of the main window, as designed.
void DressMainWindow(Ui::TFormMain &ui, QWidget *window);
// The status bar's two panels (the status, the machine's line), made and placed.
struct StatusPanels {
    QLabel *Status = nullptr;
    QLabel *Code = nullptr;
};
StatusPanels MakeStatusPanels(Ui::TFormMain &ui, QWidget *window);

} // namespace brimora
