// Conversions between code-page 936 (GBK) text and UTF-16, mapped as Windows maps code page 936:
// GBK's characters, the euro sign at 80, the user-defined areas and a few other codes in the
// private-use area U+E000..U+E864, and the lone byte FF as U+F8F5.
//
// Bad input never stops a conversion; it goes as Windows' conversion goes:
//   - a lead byte (81..FE) takes the byte after it, whatever that is; a pair that is no character
//     becomes one U+003F "?" code unit ("81 31" gives "?"), and a lead byte at the end one "?";
//   - a UTF-16 code unit without a code-page 936 form becomes one "?" byte (each unit of a
//     surrogate pair too); some units the code page does not hold are written as the code of
//     another character, Windows' best fit (U+00C1 as A8 A2, the code of U+00E1);
//   - a base character followed by a combining mark that together make a character with a form
//     becomes that character ("e" and U+0300 give A8 A8, the code of U+00E8), as Windows'
//     composite check does; other combining marks, and a second mark, are characters of their own.
//
// The mapping tables are built once, from the platform's converter (codepage_platform.h), on first
// use; every later conversion is a table walk that copies runs of ASCII bytes one to one.
#ifndef VANTREL_TEXT_CODEPAGE_H_
#define VANTREL_TEXT_CODEPAGE_H_

#include <optional>
#include <string>
#include <string_view>

#include "text/values.h"

namespace vantrel {

// The UTF-16LE code units of `text` followed by one zero code unit; empty Bytes for the empty text.
Bytes GbkToUtf16(const Text& text);

// As GbkToUtf16, without the zero code unit when `dropTerminator` is true. Empty text gives empty
// Bytes either way.
Bytes GbkToUtf16Bytes(const Text& text, bool dropTerminator = false);

// The code-page 936 form of the UTF-16LE code units in `bytes`, ending before the first zero code
// unit; a final odd byte is ignored.
Text Utf16ToGbk(const Bytes& bytes);

// The same conversions over code-unit strings, for callers that work in UTF-16 directly.
// GbkToUtf16Units stops at a zero byte; Utf16UnitsToGbk stops at a zero code unit.
std::u16string GbkToUtf16Units(std::string_view gbk);
Text Utf16UnitsToGbk(std::u16string_view units);

// Code-page 936 text from UTF-8 (the system's own non-ASCII literals are written in UTF-8 in the
// source and pass through here once), and back, for output to a UTF-8 terminal. Invalid UTF-8
// bytes become "?".
Text GbkFromUtf8(std::string_view utf8);
std::string GbkToUtf8(std::string_view gbk);

// Bytes in the character set named `charset` (an iconv-style name such as "UTF-8" or "ISO-8859-1"),
// converted to code-page 936 text: unmappable characters and invalid input become "?". The result
// ends before the first zero character. None when the platform does not know the character set.
std::optional<Text> ConvertToGbk(std::string_view bytes, const char* charset);

}  // namespace vantrel

#endif  // VANTREL_TEXT_CODEPAGE_H_
