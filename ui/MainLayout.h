#pragma once

class QWidget;

namespace Ui {
class TFormMain;
}

namespace brimora {

// Fonts, icons, the port list and the splitter of the main window, as designed.
void DressMainWindow(Ui::TFormMain &ui, QWidget *window);

} // namespace brimora
