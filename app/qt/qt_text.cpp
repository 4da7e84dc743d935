/*
 * Converts between code-page 936 Text and QString by way of UTF-16 code units, which QChar and
 * char16_t lay out alike.
 */
#include "app/qt/qt_text.h"

#include <string>
#include <string_view>

#include "text/codepage.h"

namespace vantrel {

QString QStringFromText(const Text& text) {
  const std::u16string units = GbkToUtf16Units(View(text));
  return QString(reinterpret_cast<const QChar*>(units.data()),
                 static_cast<qsizetype>(units.size()));
}

Text TextFromQString(const QString& string) {
  // QString::utf16() points at the string's own units, so the view spans them without copying.
  return Utf16UnitsToGbk(std::u16string_view(reinterpret_cast<const char16_t*>(string.utf16()),
                                             static_cast<std::size_t>(string.size())));
}

}  // namespace vantrel
