#pragma once

#include <QLocale>
#include <QString>

class QCoreApplication;

// The language of the user interface. Japanese is the program's own: its
// texts are written in it and need no translation. The English translation
// ships inside the program and is chosen for any English locale.
namespace UiLanguage {

enum class Language { Japanese, English };

// English for any en_* locale; Japanese for ja_JP, C, POSIX and any other.
Language ForLocale(const QLocale& locale);

// Installs the program's translation and the toolkit's own (its standard
// buttons) for the language the system locale asks for. Returns the
// language installed.
Language Install(QCoreApplication& app);

// Installs the translations of one language; false when the program's
// English translation could not be loaded.
bool Install(QCoreApplication& app, Language language);

}  // namespace UiLanguage
