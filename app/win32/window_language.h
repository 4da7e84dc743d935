// The Win32 window's language and its texts. The language is chosen once, from the user's UI
// language (GetUserDefaultUILanguage; under Wine it follows LC_ALL, LC_MESSAGES or LANG): English
// for English, the described Chinese texts for every other language. Each text is loaded from that
// language's block of the string table in the program's resources (window_strings.rc) by the
// language's own id, so that every thread, the workers that word a failure included, loads the
// same block whatever its own UI language.
#ifndef VANTREL_APP_WIN32_WINDOW_LANGUAGE_H_
#define VANTREL_APP_WIN32_WINDOW_LANGUAGE_H_

#include <windows.h>

#include <string>

#include "app/seam/window_texts.h"

namespace vantrel::win32 {

// The language blocks of the string table.
inline constexpr LANGID kChineseTexts = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);
inline constexpr LANGID kEnglishTexts = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

// The block for a user whose UI language is `uiLanguage`.
LANGID TextsForUiLanguage(LANGID uiLanguage);

// The block chosen for this process, from the user's UI language on first use.
LANGID WindowLanguage();

// The text of resource string `id` in `language`'s block of the program's string table, or in the
// Chinese block where that block has none; empty when the program has no such string.
std::wstring WindowString(UINT id, LANGID language);
// The same in WindowLanguage().
std::wstring WindowString(UINT id);

// The window's own text `text` in WindowLanguage().
std::wstring WindowWords(WindowText text);

}  // namespace vantrel::win32

#endif  // VANTREL_APP_WIN32_WINDOW_LANGUAGE_H_
