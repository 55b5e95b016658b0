#include "UiHelpers.h"

#include <QWidget>

namespace brimora {

void SetPixelFont(QWidget *widget, int pixels, bool bold) {
    QFont font = widget->font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    widget->setFont(font);
}

void ShowAndRaise(QWidget *window) {
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace brimora
