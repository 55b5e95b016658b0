/*
 * Finds the language to show and installs the translators for it. ChosenLanguage collects what the
 * command line, the settings file and the desktop ask for and leaves the choice to ChooseLanguage;
 * UseLanguage loads a language from the first folder that has it. The application object must
 * exist before the folders are asked for or a translator is installed.
 */
#include "Translations.h"

#include "ConsoleSettings.h"
#include "IniFile.h"
#include "Languages.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace brimora {

QStringList TranslationFolders() {
    const QDir program(QCoreApplication::applicationDirPath());
    return {program.filePath(QStringLiteral("translations")),
            QDir::cleanPath(program.filePath(QStringLiteral("../share/brimora-datalogger/translations")))};
}

QString UseLanguage(const std::string &language, const QStringList &folders) {
    if (language == SourceLanguage)
        return QString();
    const QString code = QString::fromStdString(language);
    auto *own = new QTranslator(QCoreApplication::instance());
    bool found = false;
    for (const QString &folder : folders)
        if (own->load(QStringLiteral("brimora_") + code, folder)) {
            found = true;
            break;
        }
    if (!found) {
        // Nothing has been installed by then, so the texts stay as they were and the caller gets
        // the reason.
        delete own;
        return QStringLiteral("no translation brimora_%1.qm in %2").arg(code, folders.join(QStringLiteral(", ")));
    }
    QCoreApplication::installTranslator(own);
    // Qt's own texts (the buttons of message boxes, the file dialogs), when the system has them.
    auto *qt = new QTranslator(QCoreApplication::instance());
    if (qt->load(QStringLiteral("qtbase_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    // Missing Qt texts are no failure: the program's own translation is in place, so the result is
    // empty all the same.
    return QString();
}

std::string ChosenLanguage(const std::vector<std::string> &arguments, const QString &settingsFile) {
    std::string setting;
    IniFile ini;
    if (ini.Load(settingsFile.toStdString()).empty())
        setting = ini.ReadString("Settings", "Language", std::string());
    std::vector<std::string> desktop;
    for (const QString &name : QLocale::system().uiLanguages())
        desktop.push_back(name.toStdString());
    return ChooseLanguage(LanguageArgument(arguments), setting, desktop);
}

} // namespace brimora
