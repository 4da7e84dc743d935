/*
 * Tests the check that a text is well-formed UTF-8 with at least one byte beyond ASCII before its
 * first zero byte. Each sequence in kSequences is planted at many offsets among several fillers.
 * The ends of the text and the cut at a zero byte are probed separately. Texts of 1.5 MB check
 * that the split of a large text gives the whole text's answer.
 */
#include "text/utf8_check.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrel {
namespace {

// A byte sequence and the answer a text holding it must give; every well-formed sequence here goes
// beyond ASCII.
struct Sequence {
  const char* name;
  std::string bytes;
  bool wellFormed;
};

// Well-formed rows sit at the edges of the allowed ranges and malformed rows just past them. The
// malformed rows cover overlong forms, surrogates, code points above U+10FFFF, lead bytes F5 and
// FF, lone continuations, and sequences cut short or overrun.
const Sequence kSequences[] = {
    {"two bytes", "\xC3\xA9", true},
    {"three bytes", "\xE4\xB8\xAD", true},
    {"four bytes", "\xF0\x9F\x98\x80", true},
    {"lowest of three after E0", "\xE0\xA0\x80", true},
    {"highest before the surrogates", "\xED\x9F\xBF", true},
    {"U+10FFFF", "\xF4\x8F\xBF\xBF", true},
    {"overlong C0", "\xC0\x80", false},
    {"overlong C1", "\xC1\xBF", false},
    {"overlong E0", "\xE0\x9F\xBF", false},
    {"surrogate", "\xED\xA0\x80", false},
    {"overlong F0", "\xF0\x8F\xBF\xBF", false},
    {"above U+10FFFF", "\xF4\x90\x80\x80", false},
    {"F5", "\xF5\x80\x80\x80", false},
    {"FF", "\xFF", false},
    {"a continuation byte alone", "\x80", false},
    {"two bytes, second missing", "\xC3 ", false},
    {"three bytes, third missing", "\xE4\xB8 ", false},
    {"four bytes, fourth missing", "\xF0\x9F\x98 ", false},
    {"a first byte where a continuation belongs", "\xE4\xC3\xA9", false},
    {"a continuation too many", "\xC3\xA9\xA9", false},
};

// Each sequence at every place in a block of sixty-four and across the boundary to the next,
// among ASCII, among Chinese characters of three bytes and among two-byte characters: the answer is
// the sequence's own.
TEST(IsUtf8WithNonAscii, EverySequenceAtEveryPlace) {
  // Offsets grow by the filler's length. The one-byte filler puts each sequence at every offset
  // from 0 to 139, across the 64-byte boundaries at 64 and 128. The others put it between
  // characters of two and three bytes and between mixed ASCII and multi-byte text.
  const std::string fillers[] = {"a", "\xE4\xB8\xAD", "\xC3\xA9", "ab\xE4\xB8\xADz"};
  for (const Sequence& s : kSequences) {
    for (const std::string& filler : fillers) {
      std::string before;
      while (before.size() < 140) {
        SCOPED_TRACE(std::string(s.name) + " after " + std::to_string(before.size()) + " bytes");
        std::string text = before + s.bytes;
        while (text.size() < 300) text += filler;
        // ASSERT stops at the first wrong offset, so a systematic failure yields one message
        // instead of thousands.
        ASSERT_EQ(IsUtf8WithNonAscii(text), s.wellFormed);
        before += filler;
      }
    }
  }
}

// An empty text and pure ASCII give false. A character cut short fails whether it ends the text or
// ends a 64-byte block (62 + 2 bytes). After a zero byte nothing is read, even FF or a lone
// continuation, and if only ASCII came before it the answer is false.
TEST(IsUtf8WithNonAscii, EdgesOfTheText) {
  struct Case {
    const char* name;
    std::string bytes;
    bool expected;
  } cases[] = {
      {"empty", "", false},
      {"ASCII alone", std::string(200, 'a'), false},
      {"one character at the very end", std::string(127, 'a') + "\xE4\xB8\xAD", true},
      {"cut short at the very end", std::string(127, 'a') + "\xE4\xB8", false},
      {"cut short at a block's end", std::string(62, 'a') + "\xE4\xB8", false},
      {"a zero byte ends the text",
       std::string(100, 'a') + "\xC3\xA9" + std::string(1, '\0') + "\xFF" + std::string(100, 'a'),
       true},
      {"nothing but ASCII before the zero byte",
       std::string(100, 'a') + std::string(1, '\0') + "\xC3\xA9", false},
      {"a zero byte in a block of characters",
       std::string(30, 'a') + "\xE4\xB8\xAD" + std::string(1, '\0') + "\x80" +
           std::string(100, 'a'),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsUtf8WithNonAscii(c.bytes), c.expected);
  }
}

// A text of a megabyte or more is checked in two halves, cut where a character starts: whatever
// lies at the cut, or only in one half, the answer is the whole text's.
TEST(IsUtf8WithNonAscii, LargeTextsAsAWhole) {
  // 3 << 19 is 1,572,864 bytes, above the megabyte at which the text is checked in two halves.
  const std::size_t size = std::size_t{3} << 19;  // 1.5 MB
  const std::string chinese = "\xE4\xB8\xAD";
  std::string cjk;
  while (cjk.size() < size) cjk += chinese;
  const std::string ascii(size, 'a');
  const std::size_t middle = size / 2;
  struct Case {
    const char* name;
    std::string text;
    bool expected;
  } cases[] = {
      {"characters of three bytes across the cut", cjk, true},
      {"a byte that is no character near the end", cjk.substr(0, size - 9) + "\xFF" + chinese,
       false},
      {"a byte that is no character near the start", chinese + "\xFF" + cjk, false},
      {"a continuation byte alone at the cut",
       ascii.substr(0, middle) + "\x80" + ascii.substr(middle), false},
      {"a character cut short at the cut",
       ascii.substr(0, middle - 1) + "\xE4\xB8" + ascii.substr(middle), false},
      {"beyond ASCII only in the second half", ascii + "\xC3\xA9", true},
      {"beyond ASCII only in the first half", "\xC3\xA9" + ascii, true},
      {"ASCII alone", ascii, false},
      {"a zero byte in the first half, no character after it",
       chinese + std::string(1, '\0') + ascii + "\xFF", true},
      {"a zero byte in the second half", cjk + std::string(1, '\0') + "\xFF", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsUtf8WithNonAscii(c.text), c.expected);
  }
}

}  // namespace
}  // namespace vantrel
