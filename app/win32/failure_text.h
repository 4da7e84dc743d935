// The Win32 window's words for a failed harvest: the text for the failure's kind from the string
// table of the program's resources (window_strings.rc), in the window's language
// (window_language.h), its facts put in by FormatMessage.
#ifndef VANTREL_APP_WIN32_FAILURE_TEXT_H_
#define VANTREL_APP_WIN32_FAILURE_TEXT_H_

#include <windows.h>

#include <string>

#include "app/seam/harvest_failure.h"

namespace vantrel::win32 {

// What the message box says about `failure`, in `language`'s block of the string table
// (window_language.h). Safe on any thread.
std::wstring FailureText(const HarvestFailure& failure, LANGID language);
// The same in the window's language, WindowLanguage().
std::wstring FailureText(const HarvestFailure& failure);

}  // namespace vantrel::win32

#endif  // VANTREL_APP_WIN32_FAILURE_TEXT_H_
