// The reference conversions under Windows: MultiByteToWideChar with flags 0 over a zero-ended
// text (length -1), and WideCharToMultiByte with WC_COMPOSITECHECK and the system's default
// character, the result cut at its first zero byte; and WideCharToMultiByte with
// WC_NO_BEST_FIT_CHARS alone for the exact conversion of page text.
#include <windows.h>

#include <string>
#include <string_view>

#include "tests/text/codepage_dump.h"

namespace vantrel::dump {
namespace {

constexpr UINT kCodePage936 = 936;

std::u16string SystemDecode(std::string_view bytes) {
  const std::string text(bytes);  // zero-ended, as the conversion passes it
  const int n = MultiByteToWideChar(kCodePage936, 0, text.c_str(), -1, nullptr, 0);
  if (n <= 1) return {};
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(kCodePage936, 0, text.c_str(), -1, out.data(), n);
  return std::u16string(out.begin(), out.end() - 1);  // without the zero unit
}

std::string SystemEncode(std::u16string_view units) {
  const auto* in = reinterpret_cast<const wchar_t*>(units.data());
  const int length = static_cast<int>(units.size());
  const int m = WideCharToMultiByte(kCodePage936, WC_COMPOSITECHECK, in, length, nullptr, 0,
                                    nullptr, nullptr);
  if (m <= 0) return {};
  std::string out(static_cast<std::size_t>(m), '\0');
  WideCharToMultiByte(kCodePage936, WC_COMPOSITECHECK, in, length, out.data(), m, nullptr, nullptr);
  return out.substr(0, out.find('\0'));
}

// Without best fit (WC_NO_BEST_FIT_CHARS) and without the composite check, "?" for the rest.
std::string SystemEncodeExactly(std::u16string_view units) {
  const auto* in = reinterpret_cast<const wchar_t*>(units.data());
  const int length = static_cast<int>(units.size());
  const int m =
      WideCharToMultiByte(kCodePage936, WC_NO_BEST_FIT_CHARS, in, length, nullptr, 0, "?", nullptr);
  if (m <= 0) return {};
  std::string out(static_cast<std::size_t>(m), '\0');
  WideCharToMultiByte(kCodePage936, WC_NO_BEST_FIT_CHARS, in, length, out.data(), m, "?", nullptr);
  return out.substr(0, out.find('\0'));
}

}  // namespace

bool SystemConversions(Conversions& out) {
  out = {SystemDecode, SystemEncode, SystemEncodeExactly};
  return true;
}

}  // namespace vantrel::dump
