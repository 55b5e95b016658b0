#pragma once

#include <cstdint>
#include <type_traits>

#include <QString>

#include <string>

class QWidget;

namespace brimora {

class IniFile;
class SettingsReader;

// Font heights are given in pixels, so that the layout does not depend on the screen's resolution.
void SetPixelFont(QWidget *widget, int pixels, bool bold);

// Shows a tool window, or brings it to the front when it is already shown.
void ShowAndRaise(QWidget *window);

// A window's Width, Height, Top and Left keys of its section, in that order; each is applied as it
// is read (a size never below the window's minimum). False when a value does not convert.
bool LoadWindowGeometry(SettingsReader &reader, const std::string &section, QWidget *window);
void SaveWindowGeometry(IniFile &ini, const std::string &section, const QWidget *window);

// How a window's settings save ended.
struct SettingsSave {
    enum Outcome { Saved, Unreadable, Failed };
    Outcome Result = Saved;
    QString Reason; // the system's reason when not saved
};

// The settings file's full name, for messages.
QString SettingsPath(const QString &fileName);

// The settings file both windows keep their keys in, in the working directory.
inline const QString SettingsFile = QStringLiteral("Settings.ini");

// The line as status panel 1 shows it: control bytes as visible symbols, so that a line break or
// a tab sent by the machine cannot reshape the status bar; very long lines are cut (what is
// decoded and logged is the whole line).
QString ShownLine(const std::string &line);

// A text of the system's (an error's reason, say) in its local encoding.
inline QString FromLocal(const std::string &text) { return QString::fromLocal8Bit(text.c_str()); }

inline std::string ToStd(const QString &text) { return text.toUtf8().toStdString(); }

// A count for a text with plural forms (tr's n), kept within its range.
template <typename T> int Count(T n) {
    if constexpr (std::is_signed_v<T>)
        if (n < 0)
            return 0;
    return std::uint64_t(n) > 2147483647u ? 2147483647 : int(n);
}

// A number with a fixed count of decimals, as the fill report shows them: with the decimal
// separator of the windows' language (files keep the point), without group separators.
QString Fixed(double value, int decimals);
// A decimal number as the program's rules write it ("12.5"), shown in the windows' language.
QString ShownDecimal(const std::string &text);

} // namespace brimora
