/*
 * Checks the byte-level character helpers with table-driven cases, each run under SCOPED_TRACE so
 * a failure names its row. The cases cover how many bytes the character at a position spans,
 * whether a lone lead byte ends the text, and the ASCII classes and lowering over all 256 byte
 * values as both char and unsigned char. They also cover the cut at the first zero byte and the
 * plain-ASCII check with the length of its plain prefix.
 */
#include "text/text_chars.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrel {
namespace {

// Any byte of 0x80 or above, including 80, FE and FF, spans two bytes whatever follows, even a
// zero byte; 7F spans one. IsIncompleteFinal is true only for a lead byte with nothing after it:
// at position 1 of "a\xD6" the step falls back to 1 and the flag is set.
TEST(TextChars, CharStepTakesHighBytesInPairs) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t at;
    std::size_t step;
    bool incompleteFinal;
  } cases[] = {
      {"ASCII", "ab", 0, 1, false},
      {"double-byte character", "\xD6\xD0", 0, 2, false},
      {"byte 80 takes the next",
       "\x80"
       "a",
       0, 2, false},
      {"byte FF takes the next",
       "\xFF"
       "a",
       0, 2, false},
      {"byte FE takes the next",
       "\xFE"
       "a",
       0, 2, false},
      {"7F stands alone", "\x7F\xD6", 0, 1, false},
      {"lead byte at the end", "a\xD6", 1, 1, true},
      {"ASCII at the end",
       "\xD6\xD0"
       "a",
       2, 1, false},
      {"lead byte before a zero byte", std::string("\xD6\0", 2), 0, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CharStep(c.text, c.at), c.step);
    EXPECT_EQ(IsIncompleteFinal(c.text, c.at), c.incompleteFinal);
  }
}

// Every byte value against each class: only the ASCII ranges are in, the bytes next to each range
// (/ : @ [ ` {) and every byte of 0x80 or above, as char or unsigned char, are out.
TEST(TextChars, AsciiClassesOverEveryByte) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const bool digit = b >= 0x30 && b <= 0x39;
    const bool upper = b >= 0x41 && b <= 0x5A;
    const bool lower = b >= 0x61 && b <= 0x7A;
    // Both overloads are checked because a char above 0x7F is negative where char is signed, while
    // the expectations are computed from the unsigned b; bytes 0x80 to 0xFF must fall outside
    // every class either way.
    const char c = static_cast<char>(b);
    const auto u = static_cast<unsigned char>(b);
    EXPECT_EQ(IsAsciiDigit(c), digit);
    EXPECT_EQ(IsAsciiDigit(u), digit);
    EXPECT_EQ(IsAsciiLetter(c), upper || lower);
    EXPECT_EQ(IsAsciiLetter(u), upper || lower);
    EXPECT_EQ(IsAsciiAlnum(c), digit || upper || lower);
    // Lowering adds 32 only within A to Z: 0x41 becomes 0x61, while 0x5B, 0x40 and every byte of
    // 0x80 or above come back unchanged.
    EXPECT_EQ(AsciiLower(c), upper ? static_cast<char>(b + 32) : c);
    EXPECT_EQ(AsciiLower(u), upper ? static_cast<unsigned char>(b + 32) : u);
  }
}

// The cut falls before the first zero byte even right after a lead byte, so "\xD6\0x" keeps the
// lone "\xD6".
TEST(TextChars, UpToFirstZero) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  } cases[] = {
      {"empty", "", ""},
      {"no zero", "abc", "abc"},
      {"zero first", std::string("\0abc", 4), ""},
      {"zero inside", std::string("ab\0cd\0", 6), "ab"},
      {"zero last", std::string("abc\0", 4), "abc"},
      {"zero after a lead byte", std::string("\xD6\0x", 3), "\xD6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(UpToFirstZero(c.text), c.expected);
  }
  // A default string_view has a null data pointer and no bytes, and must still give an empty
  // result.
  EXPECT_TRUE(UpToFirstZero(std::string_view()).empty());
}

// The cases place the offending high or zero byte both in what their names call the word part and
// in the tail, and use a 44-byte text, so both paths are checked. The prefix counts the bytes
// before the first high or zero byte: nine "x" followed by a double-byte character gives 9.
// Control bytes such as 01, CR, LF and 7F count as plain.
TEST(TextChars, IsPlainAsciiAndItsPrefix) {
  struct Case {
    const char* name;
    std::string text;
    bool expected;
    std::size_t prefix;
  } cases[] = {
      {"empty", "", true, 0},
      {"short", "a@b.c", true, 5},
      {"long", std::string(40, 'x') + "\r\n~\x7F", true, 44},
      {"high byte in the word part", std::string(9, 'x') + "\xD6\xD0", false, 9},
      {"high byte in the first word", "abc\x80" + std::string(12, 'x'), false, 3},
      {"high byte in the tail", "abc\x80", false, 3},
      {"zero in the word part", std::string("abcdefg\0hij", 11), false, 7},
      {"zero in the tail", std::string("ab\0", 3), false, 2},
      {"\x01 is plain", "\x01\x01\x01\x01\x01\x01\x01\x01\x01", true, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsPlainAscii(c.text), c.expected);
    EXPECT_EQ(PlainAsciiPrefix(c.text), c.prefix);
  }
}

}  // namespace
}  // namespace vantrel
