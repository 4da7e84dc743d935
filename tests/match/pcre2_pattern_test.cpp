/*
 * Tests ToPcre2Pattern, which rewrites a UTF-16 pattern into PCRE2 syntax. Tables pair source and
 * expected text for the escapes, classes, braces and back-references where the languages differ,
 * and for case folding written out as explicit classes. Syntax the source language lacks must be
 * rejected with an offset inside the pattern. Multiline anchors become lookarounds, and an origin
 * map leads each output unit back to its source item.
 */
#include "match/pcre2_pattern.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Casts each unit to char, so readable expected text compares and prints as a plain string in
// gtest messages.
std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

TEST(ToPcre2Pattern, RewritesWhereTheLanguagesDiffer) {
  struct Case {
    const char* name;
    std::u16string pattern;
    std::u16string expected;
  } cases[] = {
      {"unchanged", u"\\w+([-+.]\\w+)*@\\d\\s\\b(?:x)(?=y)(?!z)",
       u"\\w+([-+.]\\w+)*@\\d\\s\\b(?:x)(?=y)(?!z)"},
      {"vertical tab", u"a\\vb[\\v]", u"a\\x0bb[\\x0b]"},
      {"letters without meaning", u"\\y\\A\\z\\Z\\G\\K\\Q\\E\\R\\h\\p\\X", u"yAzZGKQERhpX"},
      {"\\B in a class is B", u"\\B[\\B]", u"\\B[B]"},
      {"bracket inside a class", u"[[:a:]]", u"[\\[:a:]]"},
      {"empty classes close at once", u"[]a][^]b]", u"[]a][^]b]"},
      {"escaped bracket ends no class", u"[\\]x]", u"[\\]x]"},
      {"brace that is no quantifier", u"a{x}{,2}x{1, 2}{", u"a\\{x}\\{,2}x\\{1, 2}\\{"},
      {"counted quantifiers kept", u"a{2}b{2,}c{2,3}", u"a{2}b{2,}c{2,3}"},
      {"back-reference or octal by the groups before it",
       u"\\1\\101(a)\\1\\2\\8\\0[\\1]\\477\\01(?:b)\\2",
       u"\\x01\\x41(a)\\g{1}\\x028\\x00[\\x01]\\x277\\x01(?:b)\\x02"},
      {"two digits: the back-reference nm, else n and a literal, else octal",
       u"\\12(a)\\12\\101\\21(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)\\12\\123",
       u"\\x0a(a)\\g{1}2\\g{1}01\\x11(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)\\g{12}\\g{12}3"},
      {"quantified back-reference in a group of its own", u"(a)\\1*\\1{2}\\1{,2}\\1?",
       u"(a)(?:\\g{1})*(?:\\g{1}){2}\\g{1}\\{,2}(?:\\g{1})?"},
      {"anchors on one line kept", u"^a$", u"^a$"},
      {"control escape", u"\\cA\\c1", u"\\cA\\\\c1"},
      {"unicode and hex escapes kept", u"\\u0041\\x41", u"\\u0041\\x41"},
      {"lazy quantifiers", u"a*?b+?c??d{2,3}?", u"a*?b+?c??d{2,3}?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // In the back-reference rows a digit escape becomes \g{n} only once n groups have opened. For
    // example, \1 before any group becomes \x01, but after (a) it becomes \g{1}. \8 becomes the
    // literal 8, and \477 becomes \x27 followed by a literal 7. A non-capturing (?:b) adds no
    // group.
    const Pcre2Pattern out = ToPcre2Pattern(c.pattern);
    ASSERT_TRUE(out.ok()) << out.error;
    EXPECT_EQ(Narrow(out.text), Narrow(c.expected));
    // The origin map has one entry per output unit plus one for the end position.
    EXPECT_EQ(out.origin.size(), out.text.size() + 1);
  }
}

// Ignoring case, characters beyond ASCII and classes are written out with what they match, and
// PCRE2's own folding is turned off for them.
TEST(ToPcre2Pattern, IgnoringCaseWritesOutTheFolds) {
  struct Case {
    const char* name;
    std::u16string pattern;
    std::u16string expected;
  } cases[] = {
      {"ASCII left to PCRE2", u"ab\\u0041", u"ab\\u0041"},
      {"character with a case group", u"\u03B1", u"(?-i:[\\u0391\\u03B1])"},
      {"character alone", u"\\u212A\\u4E2D", u"(?-i:\\u212A)(?-i:\\u4E2D)"},
      {"escapes beyond ASCII", u"\\xE9\\351", u"(?-i:[\\u00C9\\u00E9])(?-i:[\\u00C9\\u00E9])"},
      {"class with letters and a range", u"[^k\\u0430-\\u0431]",
       u"(?-i:[^k\\u0430-\\u0431\\u004B\\u0410-\\u0411\\u0430-\\u0431])"},
      {"class escapes and a last dash", u"[\\w-]", u"(?-i:[\\w\\-])"},
      {"last dash stays no range", u"[a-c -]", u"(?-i:[a-c \\-\\u0041-\\u0043])"},
      {"empty classes kept", u"[][^]", u"[][^]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Pcre2Pattern out = ToPcre2Pattern(c.pattern, {.ignoreCase = true});
    ASSERT_TRUE(out.ok()) << out.error;
    EXPECT_EQ(Narrow(out.text), Narrow(c.expected));
    EXPECT_EQ(out.origin.size(), out.text.size() + 1);
  }
}

TEST(ToPcre2Pattern, RejectsWhatThePatternLanguageDoesNotHave) {
  const std::u16string rejected[] = {u"(?<=a)b", u"(?<n>a)", u"(?i)a", u"(?>a)", u"(?#c)",
                                     u"(*UTF)a", u"a*+",     u"a++",   u"a?+",   u"a{2}+",
                                     u"a*{2}",   u"a\\",     u"(?"};
  for (const std::u16string& p : rejected) {
    SCOPED_TRACE(Narrow(p));
    const Pcre2Pattern out = ToPcre2Pattern(p);
    EXPECT_FALSE(out.ok());
    // The offset must fall inside the rejected pattern; for u"(?", of size 2, it must be 0 or 1.
    EXPECT_LT(out.errorOffset, p.size());
  }
}

TEST(ToPcre2Pattern, MultilineAnchorsTakeEitherLineBreak) {
  const Pcre2Pattern out = ToPcre2Pattern(u"^a$|[$^]", {.multiline = true});
  ASSERT_TRUE(out.ok()) << out.error;
  // ^ becomes (?<![^\n\r]) and $ becomes (?![^\n\r]), so either line break starts or ends a line;
  // inside a class, $ and ^ stay literal.
  EXPECT_EQ(Narrow(out.text), "(?<![^\\n\\r])a(?![^\\n\\r])|[$^]");
  // Once anchors become lookarounds, quantifying them is refused in multiline mode.
  for (const std::u16string p : {u"^*", u"$+", u"^{2}", u"a$?"}) {
    SCOPED_TRACE(Narrow(p));
    EXPECT_FALSE(ToPcre2Pattern(p, {.multiline = true}).ok());
  }
}

// Each unit of the rewritten pattern points back to the item of the source it was made from.
TEST(ToPcre2Pattern, OriginMapsBackToTheSource) {
  const Pcre2Pattern out = ToPcre2Pattern(u"\\va\\y[[]");
  ASSERT_TRUE(out.ok());
  ASSERT_EQ(Narrow(out.text), "\\x0bay[\\[]");
  // The four units of \x0b come from \v at 0, 'a' from 2, 'y' from \y at 3, '[' from 5, and both
  // units of \[ from 6. Then ']' comes from 7, and the end maps to 8.
  const std::size_t expected[] = {0, 0, 0, 0, 2, 3, 5, 6, 6, 7, 8};
  ASSERT_EQ(out.origin.size(), std::size(expected));
  for (std::size_t k = 0; k < std::size(expected); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(out.SourceOffset(k), expected[k]);
  }
}

}  // namespace
}  // namespace vantrel
