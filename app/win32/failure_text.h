// The Win32 window's words for a failed harvest: the text for the failure's kind from the string
// table of the program's resources (window_strings.rc), its facts put in by FormatMessage.
#ifndef VANTREL_APP_WIN32_FAILURE_TEXT_H_
#define VANTREL_APP_WIN32_FAILURE_TEXT_H_

#include <windows.h>

#include <string>

#include "app/seam/harvest_failure.h"

namespace vantrel::win32 {

// The text of resource string `id` of the program, in the language LoadString chooses; empty
// when the program has none.
std::wstring WindowString(UINT id);

// What the message box says about `failure`. Safe on any thread.
std::wstring FailureText(const HarvestFailure& failure);

}  // namespace vantrel::win32

#endif  // VANTREL_APP_WIN32_FAILURE_TEXT_H_
