// The Windows converter behind text/codepage_platform.h: code page 936 and the other character
// sets through the system's own MultiByteToWideChar and WideCharToMultiByte.
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "text/codepage_platform.h"

namespace vantrel::platform {
namespace {

constexpr UINT kCodePage936 = 936;

// Character set names (as pages and HTTP headers give them, lower case) and the Windows code page
// for each. UTF-16 has no code page for these calls and is read directly below.
struct NamedCodePage {
  std::string_view name;
  UINT codePage;
};
constexpr NamedCodePage kCodePages[] = {
    {"utf-8", CP_UTF8},
    {"utf8", CP_UTF8},
    {"us-ascii", 20127},
    {"ascii", 20127},
    {"iso-8859-1", 28591},
    {"iso8859-1", 28591},
    {"iso_8859-1", 28591},
    {"latin1", 28591},
    {"l1", 28591},
    {"iso-8859-2", 28592},
    {"iso-8859-3", 28593},
    {"iso-8859-4", 28594},
    {"iso-8859-5", 28595},
    {"iso-8859-6", 28596},
    {"iso-8859-7", 28597},
    {"iso-8859-8", 28598},
    {"iso-8859-9", 28599},
    {"iso-8859-13", 28603},
    {"iso-8859-15", 28605},
    {"latin-9", 28605},
    {"windows-1250", 1250},
    {"windows-1251", 1251},
    {"windows-1252", 1252},
    {"windows-1253", 1253},
    {"windows-1254", 1254},
    {"windows-1255", 1255},
    {"windows-1256", 1256},
    {"windows-1257", 1257},
    {"windows-1258", 1258},
    {"cp1250", 1250},
    {"cp1251", 1251},
    {"cp1252", 1252},
    {"koi8-r", 20866},
    {"koi8-u", 21866},
    {"ibm866", 866},
    {"cp866", 866},
    {"big5", 950},
    {"cp950", 950},
    {"shift_jis", 932},
    {"shift-jis", 932},
    {"sjis", 932},
    {"windows-31j", 932},
    {"cp932", 932},
    {"euc-jp", 20932},
    {"iso-2022-jp", 50220},
    {"euc-kr", 949},
    {"cp949", 949},
    {"ks_c_5601-1987", 949},
    {"gbk", kCodePage936},
    {"cp936", kCodePage936},
    {"gb2312", kCodePage936},
    {"gb18030", 54936},
    {"windows-874", 874},
    {"macintosh", 10000},
    {"mac-cyrillic", 10007},
    {"x-mac-cyrillic", 10007},
    {"big5-hkscs", 950},  // Windows has Big5 without the Hong Kong additions
};

std::string Lowered(const char* name) {
  std::string out(name);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// UTF-16 code units from bytes in the given byte order; a final odd byte becomes U+FFFD.
std::u16string ReadUtf16(std::string_view bytes, bool bigEndian) {
  std::u16string units;
  units.reserve(bytes.size() / 2 + 1);
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    units.push_back(static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a)));
  }
  if (i < bytes.size()) units.push_back(u'\uFFFD');
  return units;
}

// Reads UTF-16 for the names "utf-16", "utf-16le" and "utf-16be"; none for any other name. A
// byte-order mark chooses the order for plain "utf-16" (big-endian without one) and is dropped.
std::optional<std::u16string> ReadUtf16Named(const std::string& name, std::string_view bytes) {
  if (name == "utf-16le") return ReadUtf16(bytes, false);
  if (name == "utf-16be") return ReadUtf16(bytes, true);
  if (name != "utf-16") return std::nullopt;
  bool bigEndian = true;
  if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
    bigEndian = false;
    bytes.remove_prefix(2);
  } else if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF') {
    bytes.remove_prefix(2);
  }
  return ReadUtf16(bytes, bigEndian);
}

// `bytes` in `codePage` as code units; none when the code page finds them invalid.
std::optional<std::u16string> DecodeStrict(UINT codePage, std::string_view bytes) {
  if (bytes.empty()) return std::u16string();
  const int length = static_cast<int>(bytes.size());
  // The ISO-2022 code pages take no flags at all.
  const DWORD flags = codePage >= 50220 && codePage <= 50229 ? 0 : MB_ERR_INVALID_CHARS;
  const int n = MultiByteToWideChar(codePage, flags, bytes.data(), length, nullptr, 0);
  if (n <= 0) return std::nullopt;
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(codePage, flags, bytes.data(), length, out.data(), n);
  return std::u16string(out.begin(), out.end());
}

// Input with invalid sequences, character by character: the shortest run of one to four bytes
// that the code page reads as a character is taken as one; a byte that begins none becomes one
// U+FFFD and the next byte is tried. (The system's own replacement would give one U+FFFD for a
// cut-short sequence of several bytes; Linux's converter, and so this one, gives one a byte.)
std::u16string DecodeReplacingEachBadByte(UINT codePage, std::string_view bytes) {
  std::u16string units;
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t taken = 0;
    for (std::size_t length = 1; length <= 4 && i + length <= bytes.size(); ++length) {
      if (const std::optional<std::u16string> one =
              DecodeStrict(codePage, bytes.substr(i, length))) {
        units += *one;
        taken = length;
        break;
      }
    }
    if (taken == 0) {
      units.push_back(u'\uFFFD');
      ++i;
    } else {
      i += taken;
    }
  }
  return units;
}

}  // namespace

// The system's converter keeps no state between calls.
struct Cp936Converter::State {};

Cp936Converter::Cp936Converter() : state_(std::make_unique<State>()) {}
Cp936Converter::~Cp936Converter() = default;

bool Cp936Converter::Usable() const { return IsValidCodePage(kCodePage936) != 0; }

char16_t Cp936Converter::Decode(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > 2) return 0;
  wchar_t out[2] = {};
  // MB_ERR_INVALID_CHARS: a sequence that is not code page 936 maps to nothing here, so the shared
  // part applies its own rule ("?" and go on with the next byte) instead of the system's default.
  const int n = MultiByteToWideChar(kCodePage936, MB_ERR_INVALID_CHARS, bytes.data(),
                                    static_cast<int>(bytes.size()), out, 2);
  return n == 1 ? static_cast<char16_t>(out[0]) : 0;
}

std::size_t Cp936Converter::Encode(char16_t unit, unsigned char out[2]) {
  if (unit >= 0xD800 && unit <= 0xDFFF) return 0;
  const wchar_t in = static_cast<wchar_t>(unit);
  char buffer[4] = {};
  BOOL usedDefault = FALSE;
  const int n = WideCharToMultiByte(kCodePage936, WC_COMPOSITECHECK, &in, 1, buffer, sizeof buffer,
                                    nullptr, &usedDefault);
  if (usedDefault || (n != 1 && n != 2)) return 0;
  for (int i = 0; i < n; ++i) out[i] = static_cast<unsigned char>(buffer[i]);
  return static_cast<std::size_t>(n);
}

std::optional<std::u16string> ConvertToUtf16(std::string_view bytes, const char* charset) {
  const std::string name = Lowered(charset);
  if (std::optional<std::u16string> units = ReadUtf16Named(name, bytes)) return units;
  const auto found = std::find_if(std::begin(kCodePages), std::end(kCodePages),
                                  [&](const NamedCodePage& c) { return c.name == name; });
  if (found == std::end(kCodePages) || IsValidCodePage(found->codePage) == 0) return std::nullopt;
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  // Valid input converts in one call; only input with bad bytes goes character by character.
  if (std::optional<std::u16string> units = DecodeStrict(found->codePage, bytes)) return units;
  return DecodeReplacingEachBadByte(found->codePage, bytes);
}

std::string Utf16ToUtf8(std::u16string_view units) {
  if (units.empty() || units.size() > static_cast<std::size_t>(INT_MAX) / 3) return {};
  const auto* in = reinterpret_cast<const wchar_t*>(units.data());
  const int length = static_cast<int>(units.size());
  // Flags 0: a lone surrogate becomes U+FFFD.
  const int n = WideCharToMultiByte(CP_UTF8, 0, in, length, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, in, length, out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace vantrel::platform
