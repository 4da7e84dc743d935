#include "app/win32/wide_text.h"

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

}  // namespace vantrel::win32
