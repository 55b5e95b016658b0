#include "ui/UiHelpers.h"

#include "core/IniFile.h"

#include <QDir>
#include <QLocale>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdint>

namespace brimora {

namespace {

// How much of a window stays on the desktop whatever position is stored.
constexpr int VisibleEdge = 100;

} // namespace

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
    // A hand-edited or foreign file may hold any 32-bit number: sizes and positions are kept to the
    // desktop, so that the window can neither swallow the memory nor open where nobody sees it.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect desk = screen ? screen->availableVirtualGeometry() : QRect(0, 0, 1 << 14, 1 << 14);
    int32_t number = 0;
    if (!r.Integer(section, "Width", "800", number))
        return false;
    window->resize(std::clamp(number, 0, std::max(desk.width(), 0)), window->height());
    if (!r.Integer(section, "Height", "600", number))
        return false;
    window->resize(window->width(), std::clamp(number, 0, std::max(desk.height(), 0)));
    if (!r.Integer(section, "Top", "0", number))
        return false;
    window->move(window->x(), std::clamp(number, desk.top(), std::max(desk.top(), desk.bottom() - VisibleEdge)));
    if (!r.Integer(section, "Left", "0", number))
        return false;
    window->move(std::clamp(number, std::min(desk.left() - window->width() + VisibleEdge, desk.left()),
                            std::max(desk.left(), desk.right() - VisibleEdge)),
                 window->y());
    return true;
}

void SaveWindowGeometry(IniFile &ini, const std::string &section, const QWidget *window) {
    ini.WriteString(section, "Width", std::to_string(window->width()));
    ini.WriteString(section, "Height", std::to_string(window->height()));
    ini.WriteString(section, "Top", std::to_string(window->y()));
    ini.WriteString(section, "Left", std::to_string(window->x()));
}

QString Fixed(double value, int decimals) {
    QLocale shown;
    shown.setNumberOptions(QLocale::OmitGroupSeparator);
    return shown.toString(value, 'f', decimals);
}

QString ShownDecimal(const std::string &text) {
    QString shown = QString::fromStdString(text);
    return shown.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

QString SettingsPath(const QString &fileName) { return QDir::current().absoluteFilePath(fileName); }

namespace {

// Lines longer than this are cut in the status bar.
constexpr int MaxShownLineLength = 1024;

} // namespace

QString ShownLine(const std::string &line) {
    const size_t length = std::min<size_t>(line.size(), MaxShownLineLength);
    QString shown;
    shown.reserve(qsizetype(length) + 3);
    for (size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c < 0x20)
            shown += QChar(0x2400 + c); // the Unicode control pictures
        else if (c == 0x7F)
            shown += QChar(0x2421);
        else
            shown += QChar(c);
    }
    if (line.size() > length)
        shown += QStringLiteral("...");
    return shown;
}

} // namespace brimora
