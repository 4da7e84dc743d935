#include "text/codepage.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace vantrel {
namespace {

Bytes B(std::initializer_list<int> values) {
  Bytes b;
  for (int v : values) b.push_back(static_cast<std::uint8_t>(v));
  return b;
}

TEST(GbkToUtf16, LengthsAndTerminators) {
  EXPECT_EQ(GbkToUtf16("abc"), B({0x61, 0, 0x62, 0, 0x63, 0, 0, 0}));
  EXPECT_EQ(GbkToUtf16Bytes("abc"), B({0x61, 0, 0x62, 0, 0x63, 0, 0, 0}));
  EXPECT_EQ(GbkToUtf16Bytes("abc", true), B({0x61, 0, 0x62, 0, 0x63, 0}));
  EXPECT_EQ(GbkToUtf16("\xD6\xD0"), B({0x2D, 0x4E, 0, 0}));
  EXPECT_TRUE(GbkToUtf16("").empty());
  EXPECT_TRUE(GbkToUtf16Bytes("").empty());
  EXPECT_TRUE(GbkToUtf16Bytes("", true).empty());
}

TEST(Utf16ToGbk, EndsAtZeroUnitAndIgnoresOddByte) {
  struct Case {
    const char* name;
    Bytes input;
    Text expected;
  } cases[] = {
      {"one Chinese character", B({0x2D, 0x4E, 0, 0}), "\xD6\xD0"},
      {"empty", Bytes(), ""},
      {"zero unit ends the text", B({0x61, 0, 0, 0, 0x62, 0}), "a"},
      {"odd final byte ignored", B({0x61, 0, 0x62}), "a"},
      {"no terminator needed", B({0x61, 0, 0x62, 0}), "ab"},
      {"euro sign is byte 80", B({0xAC, 0x20}), "\x80"},
      {"no code-page form becomes ?", B({0x00, 0xAC}), "?"},  // U+AC00, a Hangul syllable
      {"surrogate pair is a ? a unit", B({0x3D, 0xD8, 0x00, 0xDE}), "??"},  // U+1F600
      {"lone surrogate is ?", B({0x3D, 0xD8, 0x61, 0}), "?a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf16ToGbk(c.input), c.expected);
  }
}

// The composite check: a base and the combining mark after it become the one character they
// compose into when the code page has a form for it (its own or its best fit); a mark that
// composes into nothing with a form, and a second mark, stay characters of their own ("?").
TEST(Utf16UnitsToGbk, BaseAndCombiningMarkBecomeTheComposedCharacter) {
  struct Case {
    const char* name;
    std::u16string units;
    Text expected;
  } cases[] = {
      {"e and grave", u"e\u0300", "\xA8\xA8"},
      {"a and acute", u"a\u0301", "\xA8\xA2"},
      {"u, diaeresis and macron: one mark composes", u"u\u0308\u0304", "\xA8\xB9?"},
      {"u with diaeresis and macron", u"\u00FC\u0304", "\xA8\xB5"},
      {"A and acute: best fit of U+00C1", u"A\u0301", "\xA8\xA2"},
      {"U with diaeresis and grave: best fit of U+01DB", u"\u00DC\u0300", "\xA8\xB8"},
      {"Y and acute: best fit of U+00DD is Y", u"Y\u0301", "Y"},
      {"Cyrillic ie and diaeresis", u"\u0435\u0308", "\xA7\xD7"},
      {"equals and long solidus", u"=\u0338", "\xA1\xD9"},
      {"katakana ka and voicing mark", u"\u30AB\u3099", "\xA5\xAC"},
      {"no composed form in the code page", u"a\u0308", "a?"},
      {"mark with nothing before it", u"\u0301e", "?e"},
      {"composed, then a mark that adds nothing", u"e\u0301\u0301", "\xA8\xA6?"},
      {"mark after a zero unit is not read", std::u16string(u"e\0\u0300", 3), "e"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf16UnitsToGbk(c.units), c.expected);
  }
}

// Every pair that composes into a character the code page holds gives that character's code.
TEST(Utf16UnitsToGbk, EveryCompositePairOfTheCodePage) {
  struct Composite {
    char16_t base;
    char16_t mark;
    char16_t composed;
  } composites[] = {
#include "text/cp936_composites.inc"
  };
  int held = 0;
  for (const Composite& c : composites) {
    const Text composed = Utf16UnitsToGbk(std::u16string(1, c.composed));
    SCOPED_TRACE(static_cast<int>(c.composed));
    if (composed == "?") continue;
    ++held;
    EXPECT_EQ(Utf16UnitsToGbk(std::u16string{c.base, c.mark}), composed);
  }
  EXPECT_GT(held, 80);
}

// A lead byte (81..FE) takes the byte after it whatever that is, as Windows' conversion does: a
// pair that is no character becomes one "?" (U+003F), the second byte with it even when it is
// ASCII. A lead byte before the end of the text is a "?" alone.
TEST(GbkToUtf16Units, LeadByteTakesTheNextByte) {
  struct Case {
    const char* name;
    std::string_view gbk;
    std::u16string expected;
  } cases[] = {
      {"lead before a digit", "\x81\x31", u"?"},
      {"lead before a blank, then a letter",
       "\x81\x20"
       "a",
       u"?a"},
      {"lead before 7F",
       "\x81\x7F"
       "b",
       u"?b"},
      {"lead before FF, which alone is U+F8F5",
       "\xD6\xFF"
       "b",
       u"?b"},
      {"lead at the very end", "x\xD6", u"x?"},
      {"lead before the zero byte",
       std::string_view("\xD6\0"
                        "1",
                        3),
       u"?"},
      {"valid pairs", "\xD6\xD0\xA1\xA1\xA3\xB1", u"中\u3000１"},
      {"zero byte ends the text", std::string_view("ab\0cd", 5), u"ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GbkToUtf16Units(c.gbk), c.expected);
  }
}

// Windows writes some code units that the code page does not hold as the code of another
// character (its best fit); that code converts back to the other character.
TEST(Utf16UnitsToGbk, BestFitCodes) {
  struct Case {
    const char* name;
    char16_t unit;
    Text expected;
    char16_t back;
  } cases[] = {
      {"compatibility ideograph", 0xF9C3, "\xDF\x7C", 0x907C},
      {"circled ideograph sun", 0x3290, "\xC8\xD5", 0x65E5},
      {"capital A acute as small", 0x00C1, "\xA8\xA2", 0x00E1},
      {"yen sign as fullwidth", 0x00A5, "\xA3\xA4", 0xFFE5},
      {"superscript two as digit", 0x00B2, "2", u'2'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf16UnitsToGbk(std::u16string(1, c.unit)), c.expected);
    EXPECT_EQ(GbkToUtf16Units(c.expected), std::u16string(1, c.back));
  }
}

// The lone bytes 80 and FF are characters of their own in Windows' code page 936: its published
// table (the best-fit table for code page 936) lists 80 as U+20AC and FF as U+F8F5 among the
// single bytes, and the reverse mapping takes both back. A byte after either starts afresh.
TEST(CodePage, LoneBytes80AndFF) {
  EXPECT_EQ(GbkToUtf16Units("\x80"
                            "b"),
            u"\u20ACb");
  EXPECT_EQ(GbkToUtf16Units("\xFF"
                            "b"),
            u"\uF8F5b");
  EXPECT_EQ(GbkToUtf16Units("\xFF\xA1\xA1"), u"\uF8F5\u3000");
  EXPECT_EQ(GbkToUtf16Units("x\xFF"), u"x\uF8F5");
  EXPECT_EQ(Utf16UnitsToGbk(u"\uF8F5\u20AC"), "\xFF\x80");
  EXPECT_EQ(Utf16UnitsToGbk(u"\uF8F4\uF8F6"), "??");  // its neighbours have no form
}

// Windows maps the user-defined areas and a few scattered codes to the private-use area
// U+E000..U+E864, one code to one unit. Rows from each area, both ends of each.
TEST(CodePage, PrivateUseCodesBothWays) {
  struct Case {
    const char* area;
    const char* gbk;
    char16_t unit;
  } cases[] = {
      {"AAA1-AFFE first", "\xAA\xA1", 0xE000},
      {"AAA1-AFFE row end", "\xAA\xFE", 0xE05D},
      {"AAA1-AFFE last", "\xAF\xFE", 0xE233},
      {"F8A1-FEFE first", "\xF8\xA1", 0xE234},
      {"F8A1-FEFE last", "\xFE\xFE", 0xE4C5},
      {"A140-A7A0 first", "\xA1\x40", 0xE4C6},
      {"A140-A7A0 ASCII-letter trail", "\xA1\x41", 0xE4C7},
      {"A140-A7A0 before 7F", "\xA1\x7E", 0xE504},
      {"A140-A7A0 after 7F", "\xA1\x80", 0xE505},
      {"A140-A7A0 '@' trail", "\xA3\x40", 0xE586},
      {"A140-A7A0 last", "\xA7\xA0", 0xE765},
      {"A2 row", "\xA2\xAB", 0xE766},
      {"A2E3, not the euro sign", "\xA2\xE3", 0xE76C},
      {"A6 row", "\xA6\xD9", 0xE78D},
      {"A8BC", "\xA8\xBC", 0xE7C7},
      {"A8BF", "\xA8\xBF", 0xE7C8},
      {"A9 row", "\xA9\x89", 0xE7E7},
      {"D7 row", "\xD7\xFA", 0xE810},
      {"FE row first", "\xFE\x50", 0xE815},
      {"FE row after 7F", "\xFE\x80", 0xE844},
      {"FE row last", "\xFE\xA0", 0xE864},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.area);
    EXPECT_EQ(GbkToUtf16Units(c.gbk), std::u16string(1, c.unit));
    EXPECT_EQ(Utf16UnitsToGbk(std::u16string(1, c.unit)), c.gbk);
  }
  EXPECT_EQ(Utf16UnitsToGbk(u"\uE865"), "?");     // past the last one
  EXPECT_EQ(Utf16UnitsToGbk(u"\u20AC"), "\x80");  // the euro sign keeps its one-byte form
}

// Every unit of U+E000..U+E864 has its own two-byte code, which decodes back to it.
TEST(CodePage, PrivateUseAreaIsOneToOne) {
  std::set<Text> codes;
  for (char16_t u = 0xE000; u <= 0xE864; ++u) {
    const Text gbk = Utf16UnitsToGbk(std::u16string(1, u));
    ASSERT_EQ(gbk.size(), 2u) << std::hex << static_cast<int>(u);
    ASSERT_EQ(GbkToUtf16Units(gbk), std::u16string(1, u)) << std::hex << static_cast<int>(u);
    codes.insert(gbk);
  }
  EXPECT_EQ(codes.size(), 2149u);
}

// A user-defined code whose trail byte is an ASCII letter is one character, so the letter cannot
// join an address that follows it.
TEST(CodePage, TrailLetterOfPrivateUseCodeStaysInside) {
  EXPECT_EQ(GbkToUtf16Units("\xA1\x41"
                            "x@example.com"),
            u"\uE4C7x@example.com");
  EXPECT_EQ(GbkToUtf8("\xA1\x41"
                      "x"),
            "\xEE\x93\x87x");
}

TEST(CodePage, RoundTripOfEveryValidDoubleByteCharacter) {
  int checked = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      Text one{static_cast<char>(lead), static_cast<char>(trail)};
      std::u16string units = GbkToUtf16Units(one);
      if (units.size() != 1 || units[0] == u'?') continue;
      ++checked;
      ASSERT_EQ(Utf16UnitsToGbk(units), one) << std::hex << lead << " " << trail;
    }
  }
  EXPECT_EQ(checked, 21791 + 2149);  // the characters of GBK and the private-use codes
}

TEST(CodePage, Utf8AndOtherCharsets) {
  EXPECT_EQ(GbkFromUtf8("中a"),
            "\xD6\xD0"
            "a");
  EXPECT_EQ(GbkToUtf8("\xD6\xD0"
                      "a"),
            "中a");
  EXPECT_EQ(GbkFromUtf8("a\xFF"
                        "b"),
            "a?b");
  EXPECT_EQ(GbkFromUtf8("a\xE4\xB8"), "a??");  // a sequence cut short at the end, one ? a byte
  EXPECT_FALSE(ConvertToGbk("x", "NO-SUCH-CHARSET"));
  const std::optional<Text> out = ConvertToGbk("caf\xE9 \xA4", "ISO-8859-15");
  ASSERT_TRUE(out);
  EXPECT_EQ(*out, "caf\xA8\xA6 \x80");  // é has a pinyin form in GBK; the euro sign is 80
}

}  // namespace
}  // namespace vantrel
