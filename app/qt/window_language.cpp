#include "app/qt/window_language.h"

#include <QCoreApplication>

namespace vantrel {
namespace {

const QString& TranslationFolder() {
  static const QString folder = QStringLiteral(":/i18n");
  return folder;
}

}  // namespace

bool LoadWindowTranslation(QTranslator& translator, const QLocale& locale) {
  // The C and POSIX locales keep the described texts, as gettext ignores LANGUAGE under them.
  if (locale.language() == QLocale::C) return false;
  // Tries each of the user's languages in order (uiLanguages), each also without its country.
  return translator.load(locale, QStringLiteral("vantrel"), QStringLiteral("_"),
                         TranslationFolder());
}

bool InstallWindowTranslation() {
  // Lives as long as the process: the workers word their failures through it until the end.
  static QTranslator* const translator = new QTranslator;
  if (!LoadWindowTranslation(*translator, QLocale::system())) return false;
  return QCoreApplication::installTranslator(translator);
}

QString ConsoleWords(const char* source) {
  const QString chinese = QString::fromUtf8(source);
  if (QLocale::system().language() == QLocale::Chinese) return chinese;
  QTranslator english;
  if (!english.load(QStringLiteral("vantrel_en"), TranslationFolder())) return chinese;
  const QString translated = english.translate("WindowProgram", source);
  return translated.isEmpty() ? chinese : translated;
}

}  // namespace vantrel
