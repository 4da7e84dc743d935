#include "match/linear_subset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "match/find_emails.h"
#include "match/subject.h"

namespace vantrel {
namespace {

TEST(IsLinearSubset, TakesOnlyWhatBothEnginesReadAlike) {
  struct Case {
    const char* pattern;
    bool expected;
  } cases[] = {
      {EmailPattern, true},
      {"abc", true},
      {"a.c", true},
      {"\\w+\\W\\d\\D", true},
      {"[a-z0-9_.+-]+", true},
      {"[^\\w@]", true},
      {"[-a]", true},
      {"[a\\-z\\]]", true},
      {"(?:ab|cd)*?e", true},
      {"(a)(b)?(c){2,3}d{4}e{5,}", true},
      {"a|", true},
      {"(a?)", true},
      {"\\.\\*\\?\\(\\)\\[\\{\\|\\\\\\/", true},
      {"", true},
      {"^a", false},
      {"a$", false},
      {"\\ba", false},
      {"\\s", false},
      {"(a)\\1", false},
      {"(?=a)", false},
      {"(?!a)", false},
      {"(?i)a", false},
      {"a*+", false},
      {"a**", false},
      {"a{2}{3}", false},
      {"(a*)*", false},
      {"(a?)+", false},
      {"(a|)+", false},
      {"(?:)*", false},
      {"[]", false},
      {"[^]", false},
      {"[]a]", false},
      {"[[:alpha:]]", false},
      {"[\\w-.]", false},
      {"[a-\\w]", false},
      {"[b-a]", false},
      {"a{", false},
      {"a{,3}", false},
      {"a{3,2}", false},
      {"}", false},
      {"]", false},
      {"\\_", false},
      {"\\u0041", false},
      {"\\x41", false},
      {"\\n", false},
      {"(", false},
      {")", false},
      {"a)", false},
      {"[a", false},
      {"a\\", false},
      {"\xD6\xD0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(IsLinearSubset(c.pattern), c.expected);
  }
}

TEST(IsLinearSubset, DeepNestingGoesToTheGeneralEngine) {
  std::string deep(100, '(');
  deep += 'a';
  deep += std::string(100, ')');
  EXPECT_FALSE(IsLinearSubset(deep));
  std::string shallow(10, '(');
  shallow += 'a';
  shallow += std::string(10, ')');
  EXPECT_TRUE(IsLinearSubset(shallow));
}

// The members as a string of the bytes 0x01-0x80 that are in the set, for comparing with the
// expected characters.
std::string MemberBytes(const LiteralRun& run) {
  std::string out;
  for (int c = 1; c <= 0x80; ++c)
    if (run.members[static_cast<std::size_t>(c)]) out += static_cast<char>(c);
  return out;
}

std::string Sorted(std::string s) {
  std::sort(s.begin(), s.end(), [](char a, char b) {
    return static_cast<unsigned char>(a) < static_cast<unsigned char>(b);
  });
  return s;
}

const char kWord[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";

TEST(DeriveLiteralRun, EmailPatternNeedsTheAtSignInARunOfItsCharacters) {
  const auto run = DeriveLiteralRun(EmailPattern, true);
  ASSERT_TRUE(run.has_value());
  EXPECT_EQ(run->literal, '@');
  EXPECT_EQ(MemberBytes(*run), Sorted(std::string(kWord) + "+-.@"));
  EXPECT_EQ(run->before, 1u);  // \w+ ahead of it
  EXPECT_EQ(run->after, 3u);   // \w+ \. \w+ behind it
  for (int high = 0x80; high <= 0xFF; ++high) EXPECT_FALSE(run->members[high]) << high;
}

// A literal is kept only when every match must hold it: through sequences, groups, counted and
// required repeats, but not through optional items or alternatives that do without it.
TEST(DeriveLiteralRun, LiteralIsOnlyWhatEveryMatchHolds) {
  struct Case {
    const char* pattern;
    bool ignoreCase;
    char literal;  // 0: no literal run
  } cases[] = {
      {"\\w+@\\w+", false, '@'},
      {"(a|b)@", true, '@'},
      {"a@|b@", true, '@'},
      {"(?:x@y)+", true, '@'},
      {"[@]b", true, '@'},
      {"a{2}\\.", true, '.'},
      {"\\d-\\d", false, '-'},
      {"a+", false, 'a'},
      {"a+", true, 0},  // "a" or "A": no single byte
      {"[aA]b", false, 'b'},
      {"x@?", false, 'x'},  // the "@" is optional, the "x" is not
      {"x?@?", false, 0},   // can match the empty text
      {"@|#", false, 0},
      {"a@|b", false, 0},
      {"(@x)*y", true, 0},
      {"a{0}@", false, '@'},
      {"(@){0}b", true, 0},
      {"\\w+", true, 0},
      {"", false, 0},
      {"^a@", false, 0},    // anchors are outside the subset
      {"a@\\b", false, 0},  // so are word boundaries
      {"(a)\\1@", false, 0},
      {"(?=a)@", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + (c.ignoreCase ? " ignoreCase" : ""));
    const auto run = DeriveLiteralRun(c.pattern, c.ignoreCase);
    if (c.literal == 0) {
      EXPECT_FALSE(run.has_value());
    } else {
      ASSERT_TRUE(run.has_value());
      EXPECT_EQ(run->literal, c.literal);
      EXPECT_TRUE(run->members[static_cast<unsigned char>(c.literal)]);
    }
  }
}

// The room around the literal counts the fewest characters of the outermost items on each side;
// a literal inside a group, a quantified one, or an outermost alternation gives no room.
TEST(DeriveLiteralRun, RoomAroundTheLiteralIsTheLeastTheItemsAroundItMatch) {
  struct Case {
    const char* pattern;
    char literal;
    std::size_t before;
    std::size_t after;
  } cases[] = {
      {"a{2,5}b?(cd|e)@x*(?:yz)+", '@', 3, 2},
      {"@\\d", '@', 0, 1},
      {"\\w@", '@', 1, 0},
      {"(a@b)", '@', 0, 0},
      {"a@{1,3}b", '@', 0, 0},
      {"a@b|c@d", '@', 0, 0},
      {"(?:ab|c)-(x|yz){2}", '-', 1, 2},
      {"a{3}@b{1000}c{1000}", '@', 3, 2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    const auto run = DeriveLiteralRun(c.pattern, true);
    ASSERT_TRUE(run.has_value());
    EXPECT_EQ(run->literal, c.literal);
    EXPECT_EQ(run->before, c.before);
    EXPECT_EQ(run->after, c.after);
  }
}

// The members are every byte any match can hold: "." and negations take the high bytes that
// stand for non-ASCII characters (and everything but a line feed), case folding adds the other
// case, ranges are whole.
TEST(DeriveLiteralRun, MembersCoverEveryCharacterAMatchCanHold) {
  struct Case {
    const char* pattern;
    bool ignoreCase;
    std::string members;  // the bytes 0x01-0x80 in the set, in order
  } cases[] = {
      {"[a-c]@", false, "@abc"},        {"[a-c]@", true, "@ABCabc"},
      {"[Z-a]+@", false, "@Z[\\]^_`a"}, {"x@\\d", true, "0123456789@Xx"},
      {"[.+-]@", false, "+-.@"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    const auto run = DeriveLiteralRun(c.pattern, c.ignoreCase);
    ASSERT_TRUE(run.has_value());
    EXPECT_EQ(MemberBytes(*run), Sorted(c.members));
  }
  for (const char* pattern : {".@", "\\W@", "\\D@", "[^a]@"}) {
    SCOPED_TRACE(pattern);
    const auto run = DeriveLiteralRun(pattern, true);
    ASSERT_TRUE(run.has_value());
    for (int high = 0x80; high <= 0xFF; ++high) EXPECT_TRUE(run->members[high]) << high;
  }
  const auto dot = DeriveLiteralRun(".@", false);
  ASSERT_TRUE(dot.has_value());
  EXPECT_FALSE(dot->members['\n']);
  EXPECT_TRUE(dot->members['\r']);
  const auto notA = DeriveLiteralRun("[^a]@", true);
  ASSERT_TRUE(notA.has_value());
  EXPECT_FALSE(notA->members['a']);
  EXPECT_FALSE(notA->members['A']);
}

}  // namespace
}  // namespace vantrel
