#include <windows.h>

#include <string>

#include "net/idna.h"

namespace vantrel {

std::optional<std::string> IdnaAsciiHost(std::string_view host) {
  if (host.empty() || host.size() > 1024) return std::nullopt;
  const int length = static_cast<int>(host.size());
  const int units =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, host.data(), length, nullptr, 0);
  if (units <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, host.data(), length, wide.data(), units);
  wchar_t ascii[256];  // a host name has at most 253 characters
  // Without the STD3 rules, which Wine's IdnToAscii applies to the dots as well: the caller keeps
  // only names of a name's characters (a full-width "/" maps to "/").
  const int written = IdnToAscii(0, wide.data(), units, ascii, 256);
  if (written <= 0) return std::nullopt;
  std::string out;
  for (int i = 0; i < written; ++i) {
    if (ascii[i] > 0x7F) return std::nullopt;
    out += static_cast<char>(ascii[i]);
  }
  return out;
}

}  // namespace vantrel
