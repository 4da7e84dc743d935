// Code-page 936 texts of the system as the UTF-16 strings of the Win32 W interfaces, and back.
#ifndef VANTREL_APP_WIN32_WIDE_TEXT_H_
#define VANTREL_APP_WIN32_WIDE_TEXT_H_

#include <string>
#include <string_view>

#include "text/values.h"

namespace vantrel::win32 {

std::wstring WideFromText(std::string_view gbk);
Text TextFromWide(std::wstring_view wide);

// A UTF-8 text of the window description (captions, the result box's face) as UTF-16.
std::wstring WideFromUtf8(std::string_view utf8);

}  // namespace vantrel::win32

#endif  // VANTREL_APP_WIN32_WIDE_TEXT_H_
