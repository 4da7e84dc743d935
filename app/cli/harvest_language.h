// The command line's language: its messages (harvest_words.h) in the user's language, read from
// the catalogue installed with the program.
#ifndef VANTREL_APP_CLI_HARVEST_LANGUAGE_H_
#define VANTREL_APP_CLI_HARVEST_LANGUAGE_H_

#include <string>

namespace vantrel {

// Makes the messages speak the user's language from here on, as gettext chooses it: from
// LANGUAGE, LC_ALL, LC_MESSAGES and LANG (on Linux the locale must be installed; in the C and
// POSIX locales the messages are English, whatever LANGUAGE says). On Windows, where the
// environment names none of them, from the user's UI language. The catalogues are found beside
// the program: <program's folder>/../share/locale on Linux (the installed tree, or the build
// tree's), <program's folder>\locale on Windows. Texts come out in UTF-8.
void UseUserLanguage();

// The folder of the catalogues, as UseUserLanguage finds it; empty when the program's own path
// cannot be learned.
std::string CatalogueFolder();

}  // namespace vantrel

#endif  // VANTREL_APP_CLI_HARVEST_LANGUAGE_H_
