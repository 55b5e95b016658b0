/*
 * Picks the program's language and finds its texts in brimora_*.qm files. UseLanguage installs the
 * translators for the whole application and remembers the folders it was given; EveryTranslation
 * falls back on those to look one text up in each translated language without installing anything.
 * CommandLineTranslation goes its own way for usage texts: it takes the program's folder from
 * ProgramFolder, so it needs no QCoreApplication.
 */
#include "process/Translations.h"

#include "core/ConsoleSettings.h"
#include "core/IniFile.h"
#include "core/Languages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace brimora {

// The order is the search order: the folder beside the program first, then the installed tree, so
// that /usr/bin leads to /usr/share/brimora-datalogger/translations.
QStringList TranslationFolders(const QString &programFolder) {
    const QDir program(programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder);
    return {program.filePath(QStringLiteral("translations")),
            QDir::cleanPath(program.filePath(QStringLiteral("../share/brimora-datalogger/translations")))};
}

namespace {

// Where the program reads its translations, as its start chose them.
QStringList &ChosenFolders() {
    static QStringList folders;
    return folders;
}

} // namespace

// Returns an empty string or a message for the user. The QCoreApplication must exist already, as
// it becomes the translators' parent; the number format is set even when no translation is found.
QString UseLanguage(const std::string &language, const QStringList &folders) {
    ChosenFolders() = folders;
    // With "de" on a PC set to Switzerland, the default locale below becomes German with
    // Switzerland's formats.
    const QString code = QString::fromStdString(language);
    // Numbers on screen in the language's format, on the region's paper (files keep theirs).
    QLocale::setDefault(language == SourceLanguage && QLocale::system().language() == QLocale::C
                            ? QLocale::system()
                            : QLocale(QLocale(code).language(), QLocale::system().territory()));
    auto *own = new QTranslator(QCoreApplication::instance());
    bool found = false;
    for (const QString &folder : folders)
        if (own->load(QStringLiteral("brimora_") + code, folder)) {
            found = true;
            break;
        }
    if (!found) {
        delete own;
        // English is the texts' own language: its file only words the plural forms.
        if (language == SourceLanguage)
            return QString();
        return QStringLiteral("no translation brimora_%1.qm in %2").arg(code, folders.join(QStringLiteral(", ")));
    }
    QCoreApplication::installTranslator(own);
    if (language == SourceLanguage)
        return QString();
    // Qt's own texts (the buttons of message boxes, the file dialogs), when the system has them.
    auto *qt = new QTranslator(QCoreApplication::instance());
    if (qt->load(QStringLiteral("qtbase_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    return QString();
}

QStringList EveryTranslation(const char *context, const char *source, const QStringList &given) {
    // One arm is a temporary, so the conditional yields a list of its own, which the reference
    // keeps alive to the end of the function.
    const QStringList &folders = !given.isEmpty() ? given : !ChosenFolders().isEmpty() ? ChosenFolders() : TranslationFolders();
    QStringList texts{QString::fromUtf8(source)};
    for (const std::string &language : TranslatedLanguages()) {
        QTranslator translator;
        for (const QString &folder : folders)
            if (translator.load(QStringLiteral("brimora_") + QString::fromStdString(language), folder)) {
                const QString text = translator.translate(context, source);
                if (!text.isEmpty() && !texts.contains(text))
                    texts << text;
                // The first folder that has the language's file settles it, even when that file
                // lacks the text.
                break;
            }
    }
    return texts;
}

std::string ChosenLanguage(const std::vector<std::string> &arguments, const QString &settingsFile) {
    std::string setting;
    IniFile ini;
    // An empty result from Load counts as success; otherwise `setting` stays empty and the choice
    // rests on the arguments and the desktop's languages.
    if (ini.Load(settingsFile.toStdString()).empty())
        setting = ini.ReadString("Settings", "Language", std::string());
    std::vector<std::string> desktop;
    for (const QString &name : QLocale::system().uiLanguages())
        desktop.push_back(name.toStdString());
    return ChooseLanguage(LanguageArgument(arguments), setting, desktop);
}

QString ProgramFolder(const char *argv0) {
#ifdef Q_OS_LINUX
    // argv[0] may be a bare name found through PATH, which would resolve against the current
    // directory; this link leads to the file really running.
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    if (self.exists())
        return QFileInfo(self.symLinkTarget()).absolutePath();
#endif
    return QFileInfo(QString::fromLocal8Bit(argv0)).absolutePath();
}

// The returned function keeps argv0 as a pointer, so the string must outlive it, as main's own
// does.
Translation CommandLineTranslation(std::vector<std::string> arguments, const char *argv0) {
    // Chosen and loaded at the first text asked for: a start that prints no usage pays nothing.
    return [arguments = std::move(arguments), argv0](const char *context, const char *text) {
        static QTranslator translator; // the usage is printed once, and the program ends
        // Set once, by the first call, and shared by every function returned here: a later one
        // with other arguments still gets the first one's language.
        static const bool loaded = [&] {
            const std::string language = ChosenLanguage(arguments, QStringLiteral("Settings.ini"));
            if (language == SourceLanguage)
                return false;
            for (const QString &folder : TranslationFolders(ProgramFolder(argv0)))
                if (translator.load(QStringLiteral("brimora_") + QString::fromStdString(language), folder))
                    return true;
            return false;
        }();
        const QString translated = loaded ? translator.translate(context, text) : QString();
        return translated.isEmpty() ? std::string(text) : translated.toStdString();
    };
}

} // namespace brimora
