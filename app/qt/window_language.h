// The Qt window's language, chosen at start-up from the user's interface language as Qt reads it
// from the environment (LANGUAGE, then LC_ALL, LC_MESSAGES or LANG: QLocale::system()). The window
// speaks English where the user's languages reach English before any other language it has a
// translation for, and shows the described Chinese texts for Chinese, for the C and POSIX locales
// (whatever LANGUAGE says, as gettext reads them) and for every language without a translation.
// The translations are built into the program (":/i18n/vantrel_<language>.qm").
#ifndef VANTREL_APP_QT_WINDOW_LANGUAGE_H_
#define VANTREL_APP_QT_WINDOW_LANGUAGE_H_

#include <QLocale>
#include <QString>
#include <QTranslator>

namespace vantrel {

// Loads into `translator` the window's translation for a user whose locale is `locale`: true when
// there is one; false for the described Chinese texts.
bool LoadWindowTranslation(QTranslator& translator, const QLocale& locale);

// Installs the translation LoadWindowTranslation finds for the system's locale, for the rest of
// the process; once the application is made. Returns whether one was installed.
bool InstallWindowTranslation();

// A line the window program writes to standard error, `source` in context "WindowProgram": in
// English, as the command line speaks, unless the user's language is Chinese. Needs no
// application.
QString ConsoleWords(const char* source);

}  // namespace vantrel

#endif  // VANTREL_APP_QT_WINDOW_LANGUAGE_H_
