/*
 * These tests cover RegexObject. Create compiles a pattern, runs it over a subject at once and
 * keeps the results. MatchCount, MatchText, SubmatchText, MatchTexts and ReplaceMatches then read
 * those stored results, using 1-based indices. A failed Create, a Destroy, or no Create at all
 * leaves these readers empty, while error and errorOffset tell why the last Create failed. The
 * static MatchTextsOf is a one-shot search that must give the same texts and the same failure
 * reason as Create followed by MatchTexts. While a MissingComponentForTesting object is alive,
 * creation fails.
 */
#include "match/regex_object.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

#include <string>
#include <vector>

#include "match/find_emails.h"
#include "text/codepage.h"
#include "text/quote_marker.h"

namespace vantrel {
namespace {

// The settings the e-mail search uses: case ignored, one line, all matches.
const RegexOptions kEmailSearch{.caseSensitive = false, .multiline = false, .global = true};

// Indices start at 1. Index 0, one past the count and a negative index all read as empty text
// rather than failing, so callers cannot tell a missing match from an empty one by the text alone.
TEST(RegexObject, EmailPatternFindsBothAddresses) {
  RegexObject regex;
  ASSERT_TRUE(regex.Create(EmailPattern, "a@b.c x.y@z.w", kEmailSearch));
  ASSERT_EQ(regex.MatchCount(), 2);
  EXPECT_EQ(regex.MatchText(1), "a@b.c");
  EXPECT_EQ(regex.MatchText(2), "x.y@z.w");
  EXPECT_EQ(regex.MatchText(0), "");
  EXPECT_EQ(regex.MatchText(3), "");
  EXPECT_EQ(regex.MatchText(-1), "");
}

// Create with a subject handed over reads back exactly as with the subject copied: matches, their
// positions in the page, groups, the replacement, for the linear and the general engine alike.
TEST(RegexObject, HandedOverSubjectReadsLikeACopiedOne) {
  // The subject is a Text so that it can be copied into a local and moved from. The count is the
  // number of matches both objects must report.
  struct Case {
    const char* name;
    const char* pattern;
    Text subject;
    int count;
  } cases[] = {
      {"e-mail, ASCII", EmailPattern, "a@b.c x.y@z.w", 2},
      {"e-mail among double-byte text", EmailPattern,
       "\xD6\xD0\xCE\xC4u.v@w.xy\xA3\xAC\xD6\xD0p@q.rs", 2},
      {"groups over double-byte text", "(\\w+)=(\\w*)", "\xC4\xE3k=v\xBA\xC3 n= z=1", 3},
      {"non-ASCII literal", "\xD6\xD0(\\d)",
       "1\xD6\xD0"
       "2 \xD6\xD0"
       "3",
       2},
      {"back-reference (general engine)", "(a+)b\\1",
       "\xD6\xD0"
       "aabaa ab aba",
       2},
      {"empty subject", "a", "", 0},
      {"more matches than are fetched ahead", "\\w\\d",
       "a1 b2 \xD6\xD0"
       "c3 d4 e5 f6 g7 h8 i9 j0 k1 l2\xA3\xAC"
       "m3 n4",
       14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RegexObject copied;
    // The two-argument Create uses the option defaults checked in
    // AbsentOptionsMeanIgnoreCaseMultilineGlobal: case ignored, multiline, global.
    ASSERT_TRUE(copied.Create(c.pattern, c.subject));
    RegexObject moved;
    // The copy is made fresh for each case, so moving from it leaves c.subject intact for the
    // copied object and for later checks.
    Text handed = c.subject;
    ASSERT_TRUE(moved.Create(c.pattern, std::move(handed)));
    ASSERT_EQ(copied.MatchCount(), c.count);
    ASSERT_EQ(moved.MatchCount(), c.count);
    EXPECT_EQ(moved.SubmatchCount(), copied.SubmatchCount());
    for (int i = 1; i <= c.count; ++i) {
      // Both positions start at the same sentinel. The check then fails when the two positions
      // differ, or when only one object writes its position.
      int copiedAt = -9;
      int movedAt = -9;
      EXPECT_EQ(moved.MatchText(i, &movedAt), copied.MatchText(i, &copiedAt));
      EXPECT_EQ(movedAt, copiedAt);
      for (int g = 1; g <= copied.SubmatchCount(); ++g) {
        EXPECT_EQ(moved.SubmatchText(i, g, &movedAt), copied.SubmatchText(i, g, &copiedAt));
        EXPECT_EQ(movedAt, copiedAt);
      }
    }
    // The expected list is built from single MatchText reads, so MatchTexts must return matches 1
    // to count in the same order.
    std::vector<Text> oneByOne;
    for (int i = 1; i <= c.count; ++i) oneByOne.push_back(copied.MatchText(i));
    EXPECT_EQ(copied.MatchTexts(), oneByOne);
    EXPECT_EQ(moved.MatchTexts(), oneByOne);
    // "$&" inserts the whole match. Wrapping it in angle brackets makes each match's boundaries
    // visible, so a shifted match shows in the output.
    EXPECT_EQ(moved.ReplaceMatches("<$&>"), copied.ReplaceMatches("<$&>"));
  }
}

// An empty subject is not a failure: Create still returns true.
TEST(RegexObject, EmptySubjectRunsAndMatchesNothing) {
  RegexObject regex;
  EXPECT_TRUE(regex.Create(EmailPattern, "", kEmailSearch));
  EXPECT_EQ(regex.MatchCount(), 0);
  EXPECT_EQ(regex.SubmatchCount(), 0);
}

TEST(RegexObject, InvalidPatternFailsAndReadsEmpty) {
  // Besides plain syntax faults, the list holds a lookbehind, an inline flag group and quantified
  // anchors. The engine rejects these too, so they fail Create like any other invalid pattern.
  const char* const invalid[] = {"(",   "a)",      "[a",    "a{3,2}", "*a",
                                 "a\\", "(?<=a)b", "(?i)a", "^*",     "a$+"};
  for (const char* pattern : invalid) {
    SCOPED_TRACE(pattern);
    RegexObject regex;
    EXPECT_FALSE(regex.Create(pattern, "a(b)c"));
    EXPECT_EQ(regex.MatchCount(), 0);
    EXPECT_EQ(regex.MatchText(1), "");
    EXPECT_EQ(regex.SubmatchCount(), 0);
    // After a failed Create, ReplaceMatches gives empty text, not the subject unchanged. Compare
    // the "nothing matched" row of ReplaceMatchesOnBothEngines, which returns the subject.
    EXPECT_EQ(regex.ReplaceMatches("x"), "");
    EXPECT_EQ(regex.GetPattern(), pattern);  // the component holds the pattern it was given
  }
}

// The engine's own words and the place of the fault, counted in the pattern as written: the
// rewriting for the engine (\\w kept, \\v widened to four units, \\y narrowed to one) must not
// shift the offset.
TEST(RegexObject, ErrorSaysWhatAndWhere) {
  // The offset is counted in code units of the pattern as written. For "(" it is 1, just past the
  // end where the closing parenthesis was awaited. "\\v\\y\\w(" is 7 units long, so it reports 7.
  // In "a{3,2}" the offset 5 falls on the closing brace. The double-byte character is one unit, so
  // its row also ends at 2.
  struct Case {
    const char* pattern;
    const char* message;  // a part of the engine's message
    int offset;
  } cases[] = {
      {"(", "missing closing parenthesis", 1},
      {"\\v\\y\\w(", "missing closing parenthesis", 7},
      {"\\v\\ya)", "unmatched closing parenthesis", 5},
      {"[a", "missing terminating ]", 2},
      {"a{3,2}", "numbers out of order", 5},
      {"\\v*a**", "quantifier does not follow a repeatable item", 5},
      {"ab\\", "\\ at end of pattern", 2},
      {"x(?<=a)b", "unrecognized group syntax", 1},
      {"a*+", "possessive", 2},
      {"\xD6\xD0(", "missing closing parenthesis", 2},  // one code unit for the GBK character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    RegexObject regex;
    EXPECT_FALSE(regex.Create(c.pattern, "a(b)c"));
    // Only part of the engine's message is held, so this is a substring search. The full message
    // is printed when it is not found.
    EXPECT_NE(regex.error().find(c.message), std::string::npos) << regex.error();
    EXPECT_EQ(regex.errorOffset(), c.offset);
  }
}

// Before any Create the error is empty and the offset is -1. Both describe only the most recent
// Create, so a later Create that runs clears an earlier failure.
TEST(RegexObject, ErrorIsEmptyWhenMatchingRan) {
  RegexObject regex;
  EXPECT_EQ(regex.error(), "");
  EXPECT_EQ(regex.errorOffset(), -1);
  ASSERT_FALSE(regex.Create("(", "x"));
  ASSERT_TRUE(regex.Create("x", "y"));  // runs, matches nothing
  EXPECT_EQ(regex.error(), "");
  EXPECT_EQ(regex.errorOffset(), -1);
  ASSERT_FALSE(regex.Create("(", "x"));
  // Destroy also clears the error left by the failed Create just before it.
  regex.Destroy();
  EXPECT_EQ(regex.error(), "");
}

TEST(RegexObject, QuoteMarkerStandsForDoubleQuoteOnlyWhenAsked) {
  // With replaceQuoteMarker set, the marker in the pattern is turned into a double quote before
  // compiling. GetPattern returns that rewritten text, not the pattern as passed.
  const Text pattern = QuoteMarker() + "\\w+" + QuoteMarker();
  RegexObject regex;
  ASSERT_TRUE(regex.Create(pattern, "say \"hi\" now", {.replaceQuoteMarker = true}));
  EXPECT_EQ(regex.GetPattern(), "\"\\w+\"");
  ASSERT_EQ(regex.MatchCount(), 1);
  EXPECT_EQ(regex.MatchText(1), "\"hi\"");

  // Without the option the marker stays as literal text, and it does not occur in the subject, so
  // nothing matches.
  ASSERT_TRUE(regex.Create(pattern, "say \"hi\" now"));
  EXPECT_EQ(regex.GetPattern(), pattern);
  EXPECT_EQ(regex.MatchCount(), 0);
}

// The reported position is a byte offset into the subject. For the second row the two double-byte
// characters take bytes 0 to 3 and the blank is byte 4. The search starts at byte 2 and finds the
// address at byte 5.
TEST(RegexObject, PositionFollowsTheByteSearchFromFirstIndex) {
  struct Case {
    const char* name;
    const char* subject;
    int expectedPosition;
  } cases[] = {
      {"ASCII before the address", "xx a@b.c", 3},
      // First index 3 (two characters and a blank); the search starts at byte offset 2.
      {"two characters and a blank", "\xD6\xD0\xCE\xC4 a@b.c", 5},
      // First index 2; the search starts on the second byte of the first character, loses step
      // and passes over the address.
      {"search out of step",
       "\xD6\xD0\xD6\xD0"
       "a@b.c",
       -2},
  };
  // The third row's -2 is the same value reported when there is no subject at all.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RegexObject regex;
    ASSERT_TRUE(regex.Create(EmailPattern, c.subject, kEmailSearch));
    // The sentinel 99 shows that MatchText writes the position even though the text is found.
    int position = 99;
    EXPECT_EQ(regex.MatchText(1, &position), "a@b.c");
    EXPECT_EQ(position, c.expectedPosition);
  }
}

// Position 0 does not mean a match at the start of the subject. It is where the empty match text
// is found, so callers must check the text or the count as well.
TEST(RegexObject, PositionOfMissingMatchSearchesForTheEmptyText) {
  RegexObject regex;
  int position = 99;
  EXPECT_EQ(regex.MatchText(1, &position), "");
  EXPECT_EQ(position, -2);  // no subject at all
  ASSERT_TRUE(regex.Create(EmailPattern, "no address", kEmailSearch));
  EXPECT_EQ(regex.MatchText(1, &position), "");
  EXPECT_EQ(position, 0);  // the empty text is found at the first byte
}

// A Create that fails still holds its subject, so the position search for the (empty) match text
// finds it at the first byte, whatever made Create fail and whether the subject was copied or
// handed over.
TEST(RegexObject, PositionAfterAFailedCreateSearchesItsSubject) {
  // The three rows reach failure in different ways: a compile error, the step limit of the general
  // engine, and the missing-component guard.
  struct Case {
    const char* name;
    const char* pattern;
    Text subject;
    bool missingComponent;
  } cases[] = {
      {"invalid pattern", "(", "xy", false},
      {"runaway search", "(a|aa)+$", Text(64, 'a') + "!", false},
      {"missing component", "x", "xy", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The guard must be alive across both Creates of its row. An optional constructed in place
    // keeps it only for that row and ends it with the loop body.
    std::optional<RegexObject::MissingComponentForTesting> missing;
    if (c.missingComponent) missing.emplace();
    RegexObject copied, handed;
    ASSERT_FALSE(copied.Create(c.pattern, c.subject));
    // Text(c.subject) makes a temporary, so this call goes through the handed-over form of Create.
    ASSERT_FALSE(handed.Create(c.pattern, Text(c.subject)));
    for (const RegexObject* regex : {&copied, &handed}) {
      int position = 99;
      EXPECT_EQ(regex->MatchText(1, &position), "");
      EXPECT_EQ(position, 0);
      // SubmatchText on a failed object follows the same rule: empty text, with the position found
      // at byte 0.
      EXPECT_EQ(regex->SubmatchText(1, 1, &position), "");
      EXPECT_EQ(position, 0);
    }
  }
}

TEST(RegexObject, SubmatchesOfTheEmailPattern) {
  RegexObject regex;
  ASSERT_TRUE(regex.Create(EmailPattern, "a@b.c", kEmailSearch));
  EXPECT_EQ(regex.SubmatchCount(), 3);
  EXPECT_EQ(regex.SubmatchText(1, 1), "");
  EXPECT_EQ(regex.SubmatchText(1, 0), "");
  EXPECT_EQ(regex.SubmatchText(1, 4), "");
  EXPECT_EQ(regex.SubmatchText(2, 1), "");

  // The two dashes, the double-byte character and the blank take bytes 0 to 4. The address
  // therefore starts at byte 5, and "-v" starts at byte 12.
  ASSERT_TRUE(regex.Create(EmailPattern, "--\xD6\xD0 x.y@z.w-v", kEmailSearch));
  EXPECT_EQ(regex.SubmatchText(1, 1), ".y");
  EXPECT_EQ(regex.SubmatchText(1, 2), "");
  EXPECT_EQ(regex.SubmatchText(1, 3), "-v");
  int position = 99;
  EXPECT_EQ(regex.SubmatchText(1, 3, &position), "-v");
  EXPECT_EQ(position, 12);
}

// Only caseSensitive is given here, so multiline and global keep their defaults.
TEST(RegexObject, SubmatchesOnTheGeneralEngine) {
  RegexObject regex;
  ASSERT_TRUE(regex.Create("^(\\w+)\\s(\\w+)?(x)?", "ab cd", {.caseSensitive = true}));
  EXPECT_EQ(regex.SubmatchCount(), 3);
  EXPECT_EQ(regex.SubmatchText(1, 1), "ab");
  EXPECT_EQ(regex.SubmatchText(1, 2), "cd");
  // The group "(x)?" takes no part in the match, and a group that did not take part reads as empty
  // text.
  EXPECT_EQ(regex.SubmatchText(1, 3), "");
}

TEST(RegexObject, NothingBeforeCreateOrAfterDestroy) {
  RegexObject regex;
  EXPECT_EQ(regex.GetPattern(), "");
  EXPECT_EQ(regex.MatchCount(), 0);
  EXPECT_EQ(regex.SubmatchCount(), 0);
  EXPECT_EQ(regex.ReplaceMatches("x"), "");
  regex.Noop();
  // After Destroy, every reader below answers as it did before the first Create.
  ASSERT_TRUE(regex.Create("b", "abc"));
  regex.Destroy();
  EXPECT_EQ(regex.GetPattern(), "");
  EXPECT_EQ(regex.MatchCount(), 0);
  EXPECT_EQ(regex.MatchText(1), "");
  EXPECT_EQ(regex.ReplaceMatches("x"), "");
}

// RegexOptions fields are optional. An absent field takes the default: case ignored, multiline,
// global. Tracing "^b" over "b1\nB2": the defaults find "b" and "B". Case sensitivity drops "B".
// One line lets "^" match only at the start. Without global the search stops after the first
// match.
TEST(RegexObject, AbsentOptionsMeanIgnoreCaseMultilineGlobal) {
  struct Case {
    const char* name;
    std::optional<bool> caseSensitive, multiline, global;
    int expectedCount;
  } cases[] = {
      {"defaults", std::nullopt, std::nullopt, std::nullopt, 2},
      {"case sensitive", true, std::nullopt, std::nullopt, 1},
      {"not multiline", std::nullopt, false, std::nullopt, 1},
      {"not global", std::nullopt, std::nullopt, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RegexObject regex;
    // The braces fill the fields in declaration order: caseSensitive, multiline, then global.
    ASSERT_TRUE(regex.Create("^b", "b1\nB2", {c.caseSensitive, c.multiline, c.global}));
    EXPECT_EQ(regex.MatchCount(), c.expectedCount);
  }
}

TEST(RegexObject, PatternLanguage) {
  struct Case {
    const char* name;
    const char* pattern;
    const char* subject;
    int count;
    const char* first;
  } cases[] = {
      {"$ only at the very end", "a$", "a\n", 0, ""},
      {"$ at the end", "a$", "ba", 1, "a"},
      {"\\u escape", "\\u0041+", "xAAy", 1, "AA"},
      {"\\x escape", "\\x41", "xAy", 1, "A"},
      {"\\w is ASCII only", "\\w+", "caf\xA8\xA6!", 1, "caf"},
      {"dot takes a double-byte character", "a.b",
       "a\xD6\xD0"
       "b",
       1,
       "a\xD6\xD0"
       "b"},
      {"dot stops at a line feed", "a.b", "a\nb", 0, ""},
      {"letter escape is the letter", "\\y", "xyz", 1, "y"},
      {"\\v is the vertical tab", "\\v",
       "a\x0b"
       "b\nc",
       1, "\x0b"},
      {"empty class matches nothing", "a[]", "a]", 0, ""},
      {"negated empty class matches anything", "a[^]", "a\n", 1, "a\n"},
      {"double-byte literal in the pattern", "\xD6\xD0+", "x\xD6\xD0\xD6\xD0y", 1,
       "\xD6\xD0\xD6\xD0"},
      {"unset back-reference matches empty", "(a)?\\1b", "b", 1, "b"},
      {"quantified unset back-reference matches empty", "(a)?\\1+b", "b", 1, "b"},
      {"back-reference to an alternative not taken", "(?:(a)|b)\\1+c", "bc", 1, "bc"},
      {"back-reference with a counted quantifier", "(a)?\\1{2,3}b", "b", 1, "b"},
      {"empty matches step one unit", "x*", "ab", 3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RegexObject regex;
    // kEmailSearch makes the search one line. That is why "a$" does not match before the final
    // line feed in the first row.
    ASSERT_TRUE(regex.Create(c.pattern, c.subject, kEmailSearch));
    EXPECT_EQ(regex.MatchCount(), c.count);
    EXPECT_EQ(regex.MatchText(1), c.first);
  }
}

// Rows where the settings matter: line breaks of either kind over many lines, letter case beyond
// ASCII, back-references against octal escapes, braces that are no quantifier.
TEST(RegexObject, PatternLanguageWithSettings) {
  // RegexOptions{} leaves every field absent, so the defaults apply. The other two sets change one
  // field and keep the rest.
  const RegexOptions caseless{};  // case ignored, multiline, global
  const RegexOptions exact{.caseSensitive = true};
  const RegexOptions oneLine{.multiline = false};
  struct Case {
    const char* name;
    Text pattern;
    Text subject;
    RegexOptions options;
    std::vector<Text> expected;
  } cases[] = {
      {"^ after CR", "^b", "a\rb\nb", caseless, {"b", "b"}},
      {"$ before CR", "a$", "a\r\na\na", caseless, {"a", "a", "a"}},
      {"^$ at each side of CR LF", "^$", "\r\n", caseless, {"", "", ""}},
      {"^ on one line only at the start", "^b", "a\rb", oneLine, {}},
      {"$ on one line only at the end", "a$", "a\r", oneLine, {}},
      {"Cyrillic", GbkFromUtf8("д"), GbkFromUtf8("Д"), caseless, {GbkFromUtf8("Д")}},
      {"Greek", GbkFromUtf8("Α"), GbkFromUtf8("α"), caseless, {GbkFromUtf8("α")}},
      {"full-width", GbkFromUtf8("ａ+"), GbkFromUtf8("Ａａ"), caseless, {GbkFromUtf8("Ａａ")}},
      {"Cyrillic range", GbkFromUtf8("[а-я]+"), GbkFromUtf8("Жж"), caseless, {GbkFromUtf8("Жж")}},
      {"Kelvin sign is no k", "\\u212A", "kK", caseless, {}},
      {"long s is no s", "\\u017F", "sS", caseless, {}},
      {"ohm sign is no omega", "\\u2126", GbkFromUtf8("ωΩ"), caseless, {}},
      {"capital theta symbol is no theta", "\\u03F4", GbkFromUtf8("θΘ"), caseless, {}},
      {"range holding the Kelvin sign takes no k", "[\\u2100-\\u2130]+", "kK", caseless, {}},
      {"negated Kelvin sign takes k", "[^\\u212A]", "k", caseless, {"k"}},
      {"escaped omega takes the capital",
       "\\u03C9",
       GbkFromUtf8("Ω"),
       caseless,
       {GbkFromUtf8("Ω")}},
      {"escaped Cyrillic range in a class",
       "[\\u0430-\\u044F]+",
       GbkFromUtf8("ЖжЁ"),
       caseless,
       {GbkFromUtf8("Жж")}},
      {"negated class leaves out both cases", GbkFromUtf8("[^д]"), GbkFromUtf8("Дд"), caseless, {}},
      {"ASCII class folds ASCII only", "[a-z]+", "KkY", caseless, {"KkY"}},
      {"negated ASCII class", "[^k]", "Kk", caseless, {}},
      {"last dash in a class", "[a-]+", "xA-a", caseless, {"A-a"}},
      {"octal escape beyond ASCII", "\\350", GbkFromUtf8("è"), caseless, {GbkFromUtf8("è")}},
      {"back-reference ignores case beyond ASCII",
       GbkFromUtf8("(д)\\1"),
       GbkFromUtf8("дД"),
       caseless,
       {GbkFromUtf8("дД")}},
      {"case kept when asked", GbkFromUtf8("д"), GbkFromUtf8("Д"), exact, {}},
      {"\\w stays ASCII", "\\w+", GbkFromUtf8("дДａ"), caseless, {}},
      {"\\d stays ASCII", "\\d", GbkFromUtf8("１"), caseless, {}},
      {"\\s stays ASCII", "\\s", GbkFromUtf8("　"), caseless, {}},
      {"\\W takes Cyrillic", "\\W", GbkFromUtf8("д"), caseless, {GbkFromUtf8("д")}},
      {"\\1 before any group is octal", "\\1", "a\x01", caseless, {"\x01"}},
      {"\\2 after one group is octal",
       "a\\2(b)",
       "a\x02"
       "b",
       caseless,
       {"a\x02"
        "b"}},
      {"\\1 after its group", "(a)\\1", "aa", caseless, {"aa"}},
      {"\\12 after one group is \\1 and 2", "(a)\\12", "aa2 a\n", caseless, {"aa2"}},
      {"three octal digits", "\\101", "A", exact, {"A"}},
      {"\\8 is the digit", "\\8", "8", caseless, {"8"}},
      {"octal in a class", "[\\1]", "\x01", caseless, {"\x01"}},
      {"escaped surrogate still compiles", "\\uD800|a", "A", caseless, {"A"}},
      {"{,2} is literal", "a{,2}", "aa a{,2}", caseless, {"a{,2}"}},
      {"{1, 2} is literal", "x{1, 2}", "xx x{1, 2}", caseless, {"x{1, 2}"}},
  };
  // Rows covering octal escapes show the rules: "\\1" before any group is octal, and "\\12" after
  // one group is back-reference 1 followed by a literal "2". So "(a)\\12" finds "aa2" in "aa2
  // a\n".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RegexObject regex;
    // EXPECT_TRUE is used rather than an assert, so a failed compile still goes on to compare the
    // found texts, and the engine's message is printed.
    EXPECT_TRUE(regex.Create(c.pattern, c.subject, c.options)) << regex.error();
    std::vector<Text> found;
    // Matches are collected by count and index, so an empty expected list means the row must match
    // nothing.
    for (int i = 1; i <= regex.MatchCount(); ++i) found.push_back(regex.MatchText(i));
    EXPECT_EQ(found, c.expected);
  }
}

// "$1" is group 1, "$&" the whole match, "$`" the text before it and "$'" the text after it. For
// "b" in "abc", "[$`$']" gives "[ac]". The empty matches of "x*" in "ab" come before a, before b
// and at the end, giving "-a-b-".
TEST(RegexObject, ReplaceMatchesOnBothEngines) {
  struct Case {
    const char* name;
    const char* pattern;
    const char* subject;
    std::optional<bool> global;
    const char* replacement;
    const char* expected;
  } cases[] = {
      {"groups, linear engine", EmailPattern, "to x.y@z.w, a@b.c!", true, "<$1|$&>",
       "to <.y|x.y@z.w>, <|a@b.c>!"},
      {"groups, general engine", "(\\w+)@(\\w+)\\b", "x@y and p@q", true, "$2@$1", "y@x and q@p"},
      {"first only without global", "o", "foo", false, "0", "f0o"},
      {"before and after", "b", "abc", true, "[$`$']", "a[ac]c"},
      {"empty matches", "x*", "ab", true, "-", "-a-b-"},
      {"word boundaries", "\\b", "ab cd", true, "|", "|ab| |cd|"},
      {"double-byte text kept", "a",
       "\xD6\xD0"
       "a\xCE\xC4",
       true, "\xA3\xC1", "\xD6\xD0\xA3\xC1\xCE\xC4"},
      {"nothing matched", "q", "abc", true, "x", "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RegexObject regex;
    // Only global is set from the row. An absent value falls back to the global default, and the
    // other options keep their defaults.
    ASSERT_TRUE(regex.Create(c.pattern, c.subject, {.global = c.global}));
    EXPECT_EQ(regex.ReplaceMatches(c.replacement), c.expected);
  }
}

TEST(RegexObject, CreateAgainReplacesEverything) {
  RegexObject regex;
  ASSERT_TRUE(regex.Create(EmailPattern, "a@b.c", kEmailSearch));
  // A second Create replaces the pattern, the matches and the group count. Nothing from the e-mail
  // search remains.
  ASSERT_TRUE(regex.Create("(x)(y)", "xy xy"));
  EXPECT_EQ(regex.GetPattern(), "(x)(y)");
  EXPECT_EQ(regex.MatchCount(), 2);
  EXPECT_EQ(regex.SubmatchCount(), 2);
  // A failing Create after a successful one also drops the earlier matches.
  EXPECT_FALSE(regex.Create("(", "xy"));
  EXPECT_EQ(regex.MatchCount(), 0);
}

TEST(RegexObject, CloneKeepsAnsweringAfterTheSourceIsGone) {
  auto source = std::make_unique<RegexObject>();
  ASSERT_TRUE(source->Create(EmailPattern, "a@b.c x.y@z.w", kEmailSearch));
  // The source is destroyed and freed before the clone is read, so the clone must hold its own
  // pattern, subject and results.
  std::unique_ptr<RegexObject> clone = source->Clone();
  source->Destroy();
  source.reset();
  EXPECT_EQ(clone->GetPattern(), EmailPattern);
  ASSERT_EQ(clone->MatchCount(), 2);
  EXPECT_EQ(clone->MatchText(2), "x.y@z.w");
  EXPECT_EQ(clone->SubmatchText(2, 1), ".y");
  // Both addresses become "-", and the blank between them is kept, which gives "- -".
  EXPECT_EQ(clone->ReplaceMatches("-"), "- -");
}

TEST(RegexObject, MissingComponentMakesCreateFail) {
  RegexObject regex;
  {
    // The guard works only for its own scope. Within it Create fails without keeping the pattern,
    // unlike an invalid pattern, which keeps it. Once the guard ends, Create works again.
    RegexObject::MissingComponentForTesting missing;
    EXPECT_FALSE(regex.Create(EmailPattern, "a@b.c", kEmailSearch));
    EXPECT_EQ(regex.GetPattern(), "");
    EXPECT_EQ(regex.MatchCount(), 0);
    EXPECT_EQ(regex.error(), "the regular-expression component could not be created");
    EXPECT_EQ(regex.errorOffset(), -1);
  }
  EXPECT_TRUE(regex.Create(EmailPattern, "a@b.c", kEmailSearch));
}

// MatchTextsOf gives what Create and MatchTexts give, whether the subject keeps only its image
// (every match ASCII: the byte image, or the image where "?" is a match byte) or its code units
// too, and fails as Create fails, with the same reason.
TEST(RegexObject, MatchTextsOfReadsLikeCreate) {
  struct Case {
    const char* name;
    const char* pattern;
    Text subject;
  } cases[] = {
      {"ASCII matches among double-byte text", EmailPattern,
       "\xD6\xD0u.v@w.xy\xA3\xAC\xD6\xD0p@q.rs \x80\xFF x@y.zz"},
      {"second bytes that look like ASCII", EmailPattern,
       "\xA1@b.cc \xD6xa@b.cc\xD6\xD0\xD6x@b.cc \x81 \x81z@q.rs \x80y@q.rs\xFFw@q.rs"},
      {"a match byte a lone first byte decodes to", "[?a-z]+@[a-z]+",
       "\x81\x81 ab@cd \x81-x@yz \x81x@yz"},
      {"matches holding double-byte text", ".@.", "\xD6\xD0@\xA3\xAC a@b"},
      {"general engine", "(a+)b\\1",
       "\xD6\xD0"
       "aabaa ab aba"},
      {"nothing found", EmailPattern, "\xD6\xD0 no address"},
      {"invalid pattern", "(", "a(b)c"},
      {"runaway search", "(a|aa)+$", Text(64, 'a') + "!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RegexObject created;
    const bool ran = created.Create(c.pattern, c.subject, kEmailSearch);
    Text handed = c.subject;
    // MatchTextsOf takes the subject by value and is given a moved copy. It returns a FoundMatches
    // whose ok(), texts() and error() are compared with what the Create above gave.
    const FoundMatches found =
        RegexObject::MatchTextsOf(c.pattern, std::move(handed), kEmailSearch);
    EXPECT_EQ(found.ok(), ran);
    EXPECT_EQ(found.texts(), created.MatchTexts());
    EXPECT_EQ(found.error(), created.error());
  }
  // The guard is declared after the loop, so only this last call runs while it is alive.
  RegexObject::MissingComponentForTesting missing;
  const FoundMatches missed = RegexObject::MatchTextsOf(EmailPattern, "a@b.c", kEmailSearch);
  EXPECT_FALSE(missed.ok());
  EXPECT_TRUE(missed.texts().empty());
  EXPECT_EQ(missed.error(), "the regular-expression component could not be created");
}

// The same over random mixes of ASCII, double-byte characters whose second byte looks like ASCII,
// lone and single high bytes, and now and then a zero byte, for patterns whose every match is
// ASCII.
TEST(RegexObject, MatchTextsOfReadsLikeCreateOverAnyMix) {
  const std::string pieces[] = {"a",      "Z",        "@",        ".",     "-",    " ",
                                "x@y.zz", "\xD6\xD0", "\xA1@",    "\xB0x", "\x81", "\x81\x81",
                                "\x80",   "\xFF",     "\xD6\x7F", "9_+"};
  const char* const patterns[] = {EmailPattern, "[a-z]+@\\d", "\\w+@", "[?a-z]+@[a-z]+"};
  // The fixed seed makes the 400 rounds the same on every run, so a failing round can be
  // reproduced.
  std::mt19937 random(11);
  for (int round = 0; round < 400; ++round) {
    std::string text;
    // Every third text long enough for several blocks of sixty-four bytes.
    const int count = static_cast<int>(random() % (round % 3 == 0 ? 400 : 50));
    for (int k = 0; k < count; ++k) text += pieces[random() % std::size(pieces)];
    if (round % 7 == 0) text.insert(random() % (text.size() + 1), 1, '\0');  // the text ends there
    // Patterns are chosen in turn by round, so each of the four runs in 100 of the 400 rounds.
    const char* pattern = patterns[round % std::size(patterns)];
    SCOPED_TRACE("round " + std::to_string(round) + ": " + pattern);
    RegexObject created;
    // All four patterns are valid, so Create must succeed in every round before its texts can
    // serve as the reference.
    ASSERT_TRUE(created.Create(pattern, MakeText(text), kEmailSearch));
    const FoundMatches found = RegexObject::MatchTextsOf(pattern, MakeText(text), kEmailSearch);
    ASSERT_TRUE(found.ok()) << found.error();
    ASSERT_EQ(found.texts(), created.MatchTexts());
  }
}

// Bytes of an ASCII-safe character set are searched as they are: a byte of 0x80 or above matches
// nothing, the text ends at a zero byte; a pattern not shown to match ASCII alone is refused, and
// an invalid one fails as Create does.
TEST(RegexObject, MatchTextsOfAsciiSafeBytes) {
  // SubjectBytes::kAsciiSafe selects the raw-byte search described above. The bytes are searched
  // as they are, with no conversion of the subject.
  struct Case {
    const char* name;
    const char* pattern;
    Text subject;
    bool ok;
    std::vector<Text> texts;
  } cases[] = {
      {"addresses between UTF-8 characters",
       EmailPattern,
       "a\xC3\xA9"
       "b@c.de x\xFFy@z.com \xE4\xB8\x82@q.cn",
       true,
       {"b@c.de", "y@z.com"}},
      {"word characters stop at high bytes",
       "\\w+@\\w+",
       "ab\xE9"
       "cd@ef\xE9\xE9"
       "gh",
       true,
       {"cd@ef"}},
      {"a zero byte ends the text", EmailPattern, Text("a@b.cc\0x@y.zz", 13), true, {"a@b.cc"}},
      {"a pattern that may match a high byte",
       "a.b",
       "a\xE9"
       "b",
       false,
       {}},
      {"no literal to show the matches ASCII", "x*", "xx", false, {}},
      {"invalid pattern", "(", "a(b)c", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Text subject = c.subject;
    const FoundMatches found = RegexObject::MatchTextsOf(c.pattern, std::move(subject),
                                                         kEmailSearch, SubjectBytes::kAsciiSafe);
    EXPECT_EQ(found.ok(), c.ok);
    EXPECT_EQ(found.texts(), c.texts);
    EXPECT_EQ(found.size(), c.texts.size());
    // The error is empty exactly when the search succeeded. That holds for the refused patterns
    // too, not only for the invalid one.
    EXPECT_EQ(found.error().empty(), c.ok);
  }
}

// A subject of a megabyte or more has its byte image written in two halves at once, cut after an
// ASCII byte: with the middle inside a long run of high bytes whose last byte takes a digit, and
// with a zero byte in either half, the texts are those Create finds.
TEST(RegexObject, MatchTextsOfReadsLikeCreateOverALargeMix) {
  const std::string pieces[] = {"x@y.zz ", "\xD6\xD0", "\xA1@b.cc ", "\x81", "9_+@q.rs ",
                                "\x80",    "a.b ",     "\xB0x",      "\r\n"};
  std::mt19937 random(12);
  std::string page;
  while (page.size() < (std::size_t{3} << 19)) page += pieces[random() % std::size(pieces)];
  const std::size_t middle = page.size() / 2;
  std::string highRun = " ";
  // The run is a blank followed by 3000 two-byte pieces, 6001 bytes in all. Placed at middle -
  // 3000, it covers the middle. The "\x81" and the address with its leading digit follow right
  // after it.
  for (int k = 0; k < 3000; ++k) highRun += "\xD6\xD0";
  struct Case {
    const char* name;
    std::size_t at;
    std::string text;
  } cases[] = {
      {"the middle inside a run of high bytes", middle - 3000, highRun + "\x81" + "1a@b.cc "},
      {"a zero byte in the first half", middle / 2, std::string(1, '\0')},
      {"a zero byte in the second half", middle + middle / 2, std::string(1, '\0')},
      {"the middle as it fell", middle, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = page;
    // replace overwrites as many bytes as it inserts, so the page length stays the same. The empty
    // text of the last row leaves the page as built.
    text.replace(c.at, c.text.size(), c.text);
    RegexObject created;
    ASSERT_TRUE(created.Create(EmailPattern, MakeText(text), kEmailSearch));
    const FoundMatches found =
        RegexObject::MatchTextsOf(EmailPattern, MakeText(text), kEmailSearch);
    ASSERT_TRUE(found.ok()) << found.error();
    // Requiring more than 1000 matches shows that both halves of the page were actually searched.
    ASSERT_GT(found.size(), 1000u);
    ASSERT_EQ(found.texts(), created.MatchTexts());
  }
}

// A runaway search on the general engine reaches its step limit: Create fails instead of hanging.
TEST(RegexObject, RunawayPatternFailsCreate) {
  // The step limit is not a fault in the pattern, so there is no offset to report and errorOffset
  // stays -1.
  RegexObject regex;
  EXPECT_FALSE(regex.Create("(a|aa)+$", Text(64, 'a') + "!"));
  EXPECT_EQ(regex.MatchCount(), 0);
  EXPECT_EQ(regex.error(), "match limit exceeded");
  EXPECT_EQ(regex.errorOffset(), -1);
}

// A long run of words and dots ahead of the address makes a backtracking search quadratic; the
// e-mail pattern runs on the linear engine and still finds the address.
TEST(RegexObject, EmailPatternSurvivesLongRunsOfWordsAndDots) {
  Text subject;
  // This builds 524,288 "a." pairs, 1 MiB of text ahead of the blank and the address, and none of
  // it holds an "@".
  for (int i = 0; i < 512 * 1024; ++i) subject += "a.";
  subject += " x.y@z.w";
  RegexObject regex;
  ASSERT_TRUE(regex.Create(EmailPattern, subject, kEmailSearch));
  ASSERT_EQ(regex.MatchCount(), 1);
  EXPECT_EQ(regex.MatchText(1), "x.y@z.w");
}

}  // namespace
}  // namespace vantrel
