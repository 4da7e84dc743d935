#include "text/page_conversion.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "text/codepage.h"

namespace vantrel {
namespace {

// More than the conversion reads at a time, so that a page is cut into stretches several times.
constexpr std::size_t kLargePage = 700 * 1024;

// `piece` repeated up to about kLargePage bytes, then `tail`.
std::string Repeated(const std::string& piece, const std::string& tail) {
  std::string page;
  while (page.size() < kLargePage) page += piece;
  return page + tail;
}

// A page converted in its own buffer, stretch by stretch, reads as the whole page converted at
// once, wherever the cuts fall: between characters of one to four bytes, in long runs without a
// place to cut, inside an escape's reach, and where a character's code is longer than its bytes.
TEST(ConvertPageToGbk, StretchesReadAsTheWholePage) {
  struct Case {
    const char* name;
    const char* charset;
    ByteLayout layout;
    std::string page;
  } cases[] = {
      {"UTF-8 of one to four bytes", "UTF-8", ByteLayout::kAsciiSafe,
       Repeated("a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80 ", "x@y.cc")},
      {"UTF-8 without an ASCII byte to cut after", "UTF-8", ByteLayout::kAsciiSafe,
       Repeated("\xE4\xB8\xAD", "x@y.cc")},
      {"EUC-JP", "EUC-JP", ByteLayout::kAsciiSafe, Repeated("\xA4\xA2\x8E\xB1\x8F\xB0\xA1 b", "")},
      {"windows-1252, a code longer than its byte", "WINDOWS-1252", ByteLayout::kSingleByte,
       Repeated("\xE9", "x@y.cc")},
      {"Big5 with ASCII second bytes", "BIG5-HKSCS", ByteLayout::kMultiByte,
       Repeated("\xA4\x40\xA4\x61 \xA4\xA4", "x@y.cc")},
      {"Big5 without a byte below 0x30", "BIG5-HKSCS", ByteLayout::kMultiByte,
       Repeated("\xA4\x40", "")},
      {"Shift_JIS", "WINDOWS-31J", ByteLayout::kMultiByte, Repeated("\x83\x61\xB1,\x82\xA0", "")},
      {"EUC-KR", "CP949", ByteLayout::kMultiByte, Repeated("\x81\x61\xB0\xA1.", "")},
      {"GB18030 with four-byte characters", "GB18030", ByteLayout::kMultiByte,
       Repeated("\x81\x30\x81\x30\xD6\xD0/", "")},
      {"UTF-16LE with surrogate pairs", "UTF-16LE", ByteLayout::kUtf16LE,
       Repeated(std::string("a\0\x3D\xD8\x00\xDE-N", 8), std::string("z\0", 2))},
      {"UTF-16BE", "UTF-16BE", ByteLayout::kUtf16BE,
       Repeated(std::string("\0a\xD8\x3D\xDE\0N-", 8), std::string("\0z", 2))},
      {"ISO-2022-JP, lines in ASCII", "ISO-2022-JP", ByteLayout::kEscapes,
       Repeated("ab\x1B$B$\"\x1B(Bc\n", "")},
      {"ISO-2022-JP, one long run of JIS", "ISO-2022-JP", ByteLayout::kEscapes,
       "\x1B$B" + Repeated("$\"", "\x1B(Bx@y.cc")},
      {"ISO-2022-JP, line feeds inside JIS", "ISO-2022-JP", ByteLayout::kEscapes,
       Repeated("\x1B$B$\"\n$\"\x1B(B\n", "")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<Text> whole = ConvertToGbk(c.page, c.charset);
    const std::optional<Text> stretches =
        ConvertPageToGbk(MakeText(c.page), 0, c.charset, c.layout);
    // A character set the platform does not know (Wine has no GB18030 nor ISO-2022-JP) is none
    // either way.
    ASSERT_EQ(stretches.has_value(), whole.has_value());
    if (!whole) continue;
    ASSERT_EQ(stretches->size(), whole->size());
    EXPECT_TRUE(*stretches == *whole);
  }
}

TEST(ConvertPageToGbk, CharactersAreConvertedExactly) {
  struct Case {
    const char* name;
    std::string page;
    std::size_t from;
    const char* charset;
    ByteLayout layout;
    Text expected;
  } cases[] = {
      {"look-alikes are ?", "x\xC2\xB2 \xC3\x9D \xC2\xAD", 0, "UTF-8", ByteLayout::kAsciiSafe,
       "x? ? ?"},
      {"a letter and a mark after it stay apart", "e\xCC\x81", 0, "UTF-8", ByteLayout::kAsciiSafe,
       "e?"},
      {"a code with an ASCII second byte", "\xE4\xB8\x82", 0, "UTF-8", ByteLayout::kAsciiSafe,
       "\x81\x40"},
      {"the byte-order mark skipped",
       std::string("\xFF\xFE"
                   "a\0",
                   4),
       2, "UTF-16LE", ByteLayout::kUtf16LE, "a"},
      {"a zero character ends the text", std::string("a\0\0\0b\0", 6), 0, "UTF-16LE",
       ByteLayout::kUtf16LE, "a"},
      {"a lone surrogate is one ?", std::string("\xD8\x3D\0a", 4), 0, "UTF-16BE",
       ByteLayout::kUtf16BE, "?a"},
      {"an odd last byte is ?", std::string("a\0b", 3), 0, "UTF-16LE", ByteLayout::kUtf16LE, "a?"},
      {"a byte that is no character", "a\x81z", 0, "WINDOWS-1252", ByteLayout::kSingleByte, "a?z"},
      // windows-1258's own decoder would join the two into U+00E1.
      {"a letter and a mark byte stay apart", "a\xEC", 0, "WINDOWS-1258", ByteLayout::kSingleByte,
       "a?"},
      {"the euro sign is 80", "\x80", 0, "WINDOWS-1252", ByteLayout::kSingleByte, "\x80"},
      {"empty", "", 0, "UTF-8", ByteLayout::kAsciiSafe, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<Text> text =
        ConvertPageToGbk(MakeText(c.page), c.from, c.charset, c.layout);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, c.expected);
  }
}

TEST(ConvertPageToGbk, AnUnknownCharsetLeavesTheBytesAlone) {
  Text bytes = MakeText("a\xE9");
  EXPECT_FALSE(ConvertPageToGbk(std::move(bytes), 0, "NO-SUCH-CHARSET", ByteLayout::kMultiByte));
  EXPECT_EQ(bytes, MakeText("a\xE9"));
}

}  // namespace
}  // namespace vantrel
