/*
 * Converts between code-page 936 text and the wchar_t strings of the Win32 W calls by way of
 * char16_t units, and turns UTF-8 into wide text through MultiByteToWideChar.
 */
#include "app/win32/wide_text.h"

#include <windows.h>

#include "text/codepage.h"

namespace vantrel::win32 {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Win32 wide strings are UTF-16");

std::wstring WideFromText(std::string_view gbk) {
  const std::u16string units = GbkToUtf16Units(gbk);
  return std::wstring(units.begin(), units.end());
}

Text TextFromWide(std::wstring_view wide) {
  const std::u16string units(wide.begin(), wide.end());
  return Utf16UnitsToGbk(units);
}

std::wstring WideFromUtf8(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  // A first call without a buffer asks for the length in UTF-16 units; a result of zero, as on
  // failure, gives an empty string and skips the second call.
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), n);
  return wide;
}

}  // namespace vantrel::win32
