// A web page written in some other character set, converted to code-page 936 text in the buffer
// it arrived in, a stretch at a time, so that a page of any size costs little more memory than
// itself.
//
// Every character is converted on its own, exactly (see ConvertToGbk): the code page's own code
// where it holds the character, "?" where it does not, never a look-alike, so the text holds only
// the ASCII characters the page holds.
#ifndef VANTREL_TEXT_PAGE_CONVERSION_H_
#define VANTREL_TEXT_PAGE_CONVERSION_H_

#include <cstddef>
#include <optional>

#include "text/values.h"

namespace vantrel {

// How a character set lays its characters out in bytes, as far as cutting its text into stretches
// that convert on their own needs: a cut never falls inside a character, and the decoder's state
// at a cut is the one a fresh decoder starts in.
enum class ByteLayout {
  // One byte a character, every byte below 0x80 its ASCII character (ISO-8859-1, windows-1251,
  // KOI8-R...). Each byte is converted on its own, through a table made from the platform's
  // decoder a byte at a time, so no decoder that joins a letter and a mark after it can take an
  // ASCII letter into another character.
  kSingleByte,
  // Every byte below 0x80 is its ASCII character and no other character holds one (UTF-8,
  // EUC-JP): a cut may follow any ASCII byte.
  kAsciiSafe,
  // Characters of several bytes may hold ASCII bytes, but none holds a byte below 0x30 (GBK,
  // GB18030, Big5, Shift_JIS, EUC-KR): a cut may follow any byte below 0x30.
  kMultiByte,
  // UTF-16 in either byte order: a cut falls on a whole code unit, never between the two halves
  // of a surrogate pair.
  kUtf16LE,
  kUtf16BE,
  // Escape sequences switch between ASCII and other sets (ISO-2022-JP): a cut falls just before an
  // escape, or after a line feed while ASCII is in force.
  kEscapes,
};

// True for the layouts in which every byte below 0x80 is its ASCII character and no other
// character holds one: a page in them can be searched for ASCII characters as it is.
constexpr bool IsAsciiSafe(ByteLayout layout) {
  return layout == ByteLayout::kSingleByte || layout == ByteLayout::kAsciiSafe;
}

// `bytes` from offset `from` on, text in the character set named `charset` (an iconv-style name)
// laid out as `layout`, converted to code-page 936 text in the same buffer, which the result
// takes over. The text ends before the first zero character. Where a character's code is longer
// than the character's bytes and the text would overtake the bytes not yet read, the rest is
// written to a buffer of its own. None when the platform does not know the character set; `bytes`
// is then left as it was.
std::optional<Text> ConvertPageToGbk(Text&& bytes, std::size_t from, const char* charset,
                                     ByteLayout layout);

}  // namespace vantrel

#endif  // VANTREL_TEXT_PAGE_CONVERSION_H_
