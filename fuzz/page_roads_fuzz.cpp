// The roads a page takes to the search, over arbitrary bytes: a page in an ASCII-safe encoding,
// searched in its own bytes, gives the addresses of the same page converted whole to code page
// 936 and searched as that text; and the UTF-8 check answers as a plain walk of the characters.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "match/find_emails.h"
#include "net/encoding_labels.h"
#include "net/page_charset.h"
#include "text/utf8_check.h"

using namespace vantrel;

namespace {

#define Check(ok) CheckAt(ok, __LINE__)
void CheckAt(bool ok, int line) {
  if (!ok) {
    std::fprintf(stderr, "invariant failed at line %d\n", line);
    std::abort();
  }
}

// The encodings tried: UTF-8, a few single-byte sets, EUC-JP and x-user-defined.
const char* const kEncodings[] = {"UTF-8",        "windows-1252",  "windows-1258", "ISO-8859-2",
                                  "KOI8-R",       "IBM866",        "macintosh",    "EUC-JP",
                                  "windows-1251", "x-user-defined"};

// Well-formed UTF-8 up to the first zero byte, with a byte of 0x80 or above: the check walked
// character by character, as plainly as it can be said.
bool PlainUtf8WithNonAscii(std::string_view bytes) {
  bool nonAscii = false;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    if (b == 0) break;
    if (b < 0x80) {
      ++i;
      continue;
    }
    nonAscii = true;
    std::uint32_t code = 0;
    std::size_t length = 0;
    if (b >= 0xC2 && b <= 0xDF) {
      code = b & 0x1F;
      length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      code = b & 0x0F;
      length = 3;
    } else if (b >= 0xF0 && b <= 0xF4) {
      code = b & 0x07;
      length = 4;
    } else {
      return false;
    }
    if (bytes.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto c = static_cast<std::uint8_t>(bytes[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      code = code << 6 | (c & 0x3F);
    }
    const std::uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return nonAscii;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string_view page(reinterpret_cast<const char*>(data) + 1, size - 1);
  Check(IsUtf8WithNonAscii(page) == PlainUtf8WithNonAscii(page));

  const Encoding* encoding = EncodingNamed(kEncodings[data[0] % std::size(kEncodings)]);
  Check(encoding != nullptr);
  const PageCharset charset{encoding, CharsetSource::kContentType, 0};
  PageText read = PageForSearch(MakeText(page), charset);
  Check(read.road == PageRoad::kOwnBytes);
  const FoundMatches own = FindEmails(std::move(read.text), SubjectBytes::kAsciiSafe);
  const FoundMatches converted = FindEmails(DecodePageText(MakeText(page), charset));
  Check(own.ok() && converted.ok());
  Check(own.texts() == converted.texts());
  return 0;
}
