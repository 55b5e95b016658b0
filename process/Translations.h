#pragma once

#include "core/Texts.h"

#include <QString>
#include <QStringList>

#include <vector>

#include <string>

namespace brimora {

// Where the program's translations are looked for: beside the program (a build), then in the
// installed share folder. The program's folder is the running application's when not given.
QStringList TranslationFolders(const QString &programFolder = QString());

// Shows the windows in `language` ("de", ...): the program's translation from the first of
// `folders` that has it, and Qt's own for its dialogs and buttons. English needs none. Empty when
// done, else why not (the windows then stay in English).
QString UseLanguage(const std::string &language, const QStringList &folders = TranslationFolders());

// What `source` (a text of `context`) reads in every language that has a translation in `folders`
// (empty: where UseLanguage last looked, else TranslationFolders), English first: a setting written
// translated by an earlier version is known by any of them.
QStringList EveryTranslation(const char *context, const char *source, const QStringList &folders = {});

// The language chosen: `--language` among `arguments`, else the Language key of the settings file
// in the working folder, else the desktop's.
std::string ChosenLanguage(const std::vector<std::string> &arguments, const QString &settingsFile);

// The command line's texts (its usage) in the language chosen as for the windows, from the
// program's translations in `programFolder`'s places; none (English) when there is no such
// translation. Needs no application object.
// The folder of the running program, before an application object exists.
QString ProgramFolder(const char *argv0);

Translation CommandLineTranslation(std::vector<std::string> arguments, const char *argv0);

} // namespace brimora
