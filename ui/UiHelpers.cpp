#include "UiHelpers.h"

#include "IniFile.h"

#include <QDir>
#include <QWidget>

#include <algorithm>
#include <cstdint>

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

bool LoadWindowGeometry(SettingsReader &r, const std::string &section, QWidget *window) {
    int32_t number = 0;
    if (!r.Integer(section, "Width", "800", number))
        return false;
    window->resize(std::max(0, number), window->height());
    if (!r.Integer(section, "Height", "600", number))
        return false;
    window->resize(window->width(), std::max(0, number));
    if (!r.Integer(section, "Top", "0", number))
        return false;
    window->move(window->x(), number);
    if (!r.Integer(section, "Left", "0", number))
        return false;
    window->move(number, window->y());
    return true;
}

void SaveWindowGeometry(IniFile &ini, const std::string &section, const QWidget *window) {
    ini.WriteString(section, "Width", std::to_string(window->width()));
    ini.WriteString(section, "Height", std::to_string(window->height()));
    ini.WriteString(section, "Top", std::to_string(window->y()));
    ini.WriteString(section, "Left", std::to_string(window->x()));
}

QString SettingsPath(const QString &fileName) { return QDir::current().absoluteFilePath(fileName); }

} // namespace brimora
