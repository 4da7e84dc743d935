// The linear-time engine against the general engine: for every pattern the linear engine takes,
// both must find the same matches and the same groups. Subjects are generated from a fixed seed;
// a failure names the round, the options and the subject, so it can be replayed.
#include "match/regex_engine.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "match/find_emails.h"
#include "match/linear_engine.h"
#include "match/linear_subset.h"
#include "text/codepage.h"

namespace vantrel {
namespace {

constexpr std::uint32_t kSeed = 0x5EED2026;
constexpr int kRounds = 300;

// Pieces of GBK text: word characters of both cases, the e-mail punctuation, blanks, line breaks,
// double-byte characters (among them letters with a case of their own: Ж ж α Α), the single-byte
// euro sign and a stray lead byte (which decodes to "?").
const std::string kPieces[] = {
    "a",        "b",  "c",        "x",        "A",       "B",    "Z",        "0",        "7",
    "_",        "-",  "+",        ".",        "@",       "@",    " ",        "\t",       "\r\n",
    "\n",       "\r", "\xD6\xD0", "\xA3\xC1", "\x80",    "\x81", "\xA7\xA8", "\xA7\xD8", "\xA6\xC1",
    "\xA6\xA1", "ab", "a.b",      "x@y.z",    "A.B@C.D", "..",   "--",       "__",       "a-b+c",
};

std::string MakeSubject(std::mt19937& random) {
  std::string text;
  const int count = static_cast<int>(random() % 48);
  for (int k = 0; k < count; ++k) text += kPieces[random() % std::size(kPieces)];
  return text;
}

std::string Printable(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

struct Found {
  std::vector<Span> matches;
  std::vector<std::vector<Span>> groups;
};

Found RunEngine(const RegexEngine& engine, const Subject& subject, bool global) {
  const MatchList list = engine.Execute(subject, global);
  EXPECT_TRUE(list.ok()) << list.error;
  Found found{list.matches, {}};
  for (std::size_t i = 0; i < list.matches.size(); ++i)
    found.groups.push_back(engine.Groups(subject, list, i));
  return found;
}

const char* const kPatterns[] = {
    EmailPattern,
    "\\w+",
    "\\W+",
    "\\d+\\.?\\d*",
    "\\D\\d",
    "a.c",
    ".+@",
    ".*?x",
    "[a-c]+",
    "[^a-c@]+",
    "[\\W_]+",
    "[^\\W]+",
    "[^\\D]",
    "[Z-a]+",
    "[.@-]",
    "(a|ab)(c|bcd)?",
    "(\\w+)@(\\w+)",
    "(\\w)(\\w)?(\\w)?",
    "(?:ab|a)+?b",
    "(a)|(b)|(x)",
    "\\w{2,3}",
    "\\w{2,}?",
    "(\\w{2})+",
    "(.)(.)",
    "a*",
    "a?",
    "(a?)",
    "a|",
    "(a|b)?c",
    "a{0}b",
    "(a){0}b",
    "x*?",
    "A\\.B",
    "([-+.]\\w+)*@",
    "((a)|(b))+",
    "(\\w+\\.)+\\w+",
};

TEST(Engines, LinearEngineTakesEveryTablePattern) {
  for (const char* pattern : kPatterns) {
    SCOPED_TRACE(pattern);
    EXPECT_NE(MakeLinearEngine(pattern, {}), nullptr);
  }
}

TEST(Engines, LinearAndGeneralEnginesAgree) {
  for (const char* pattern : kPatterns) {
    for (bool ignoreCase : {true, false}) {
      for (bool global : {true, false}) {
        const EngineOptions options{.ignoreCase = ignoreCase, .multiline = false};
        auto linear = MakeLinearEngine(pattern, options);
        auto general = MakeGeneralEngine(pattern, options);
        ASSERT_NE(linear, nullptr) << pattern;
        ASSERT_NE(general, nullptr) << pattern;
        ASSERT_EQ(linear->GroupCount(), general->GroupCount()) << pattern;
        std::mt19937 random(kSeed);
        for (int round = 0; round < kRounds; ++round) {
          const std::string text = MakeSubject(random);
          SCOPED_TRACE(std::string("pattern ") + pattern + (ignoreCase ? " ignoreCase" : "") +
                       (global ? " global" : "") + " round " + std::to_string(round) +
                       " subject \"" + Printable(text) + "\"");
          const Subject withImage = Subject::WithImage(text);
          const Found a = RunEngine(*linear, withImage, global);
          const Found b = RunEngine(*general, withImage, global);
          ASSERT_EQ(a.matches, b.matches);
          ASSERT_EQ(a.groups, b.groups);
        }
      }
    }
  }
}

// Patterns drawn at random from the linear subset's elements (nested groups, alternation, lazy and
// counted quantifiers, classes with escapes), each compared over generated subjects.
class PatternMaker {
 public:
  explicit PatternMaker(std::uint32_t seed) : random_(seed) {}

  std::string Alternation(int depth) {
    std::string out = Sequence(depth);
    if (Chance(4)) out += "|" + Sequence(depth);
    return out;
  }

 private:
  bool Chance(int oneIn) { return random_() % static_cast<std::uint32_t>(oneIn) == 0; }
  template <std::size_t N>
  const char* Pick(const char* const (&items)[N]) {
    return items[random_() % N];
  }

  std::string Sequence(int depth) {
    std::string out;
    const int count = 1 + static_cast<int>(random_() % 3);
    for (int i = 0; i < count; ++i) out += Atom(depth) + Quantifier();
    return out;
  }

  std::string Atom(int depth) {
    static const char* const kSimple[] = {"a", "b", "x", "A",   "@",   "\\.", "-",   "\\+",
                                          "_", "0", ".", "\\w", "\\W", "\\d", "\\D", " "};
    static const char* const kClassItems[] = {"a-c", "x",   "@",   "\\w", "\\d", "\\W",
                                              "_",   "\\.", "A-Z", "0-9", "+",   " "};
    const auto kind = static_cast<std::uint32_t>(random_() % 10);
    if (kind < 6 || depth >= 3) return Pick(kSimple);
    if (kind < 8) {
      std::string out = Chance(3) ? "[^" : "[";
      const int items = 1 + static_cast<int>(random_() % 3);
      for (int i = 0; i < items; ++i) out += Pick(kClassItems);
      if (Chance(4)) out += "-";
      return out + "]";
    }
    return std::string(Chance(3) ? "(?:" : "(") + Alternation(depth + 1) + ")";
  }

  std::string Quantifier() {
    static const char* const kQuantifiers[] = {"*", "+", "?", "{2}", "{1,2}", "{0,2}", "{2,}"};
    if (Chance(2)) return "";
    std::string out = Pick(kQuantifiers);
    if (Chance(3)) out += "?";
    return out;
  }

  std::mt19937 random_;
};

TEST(Engines, RandomSubsetPatternsAgree) {
  PatternMaker maker(kSeed);
  int compared = 0;
  for (int p = 0; p < 400; ++p) {
    const std::string pattern = maker.Alternation(0);
    const bool ignoreCase = p % 2 == 0;
    auto linear = MakeLinearEngine(pattern, {.ignoreCase = ignoreCase});
    if (!linear) continue;  // outside the subset (an empty-matching loop, mostly)
    auto general = MakeGeneralEngine(pattern, {.ignoreCase = ignoreCase});
    ASSERT_NE(general, nullptr) << pattern;
    ++compared;
    std::mt19937 random(kSeed + static_cast<std::uint32_t>(p));
    for (int round = 0; round < 60; ++round) {
      const std::string text = MakeSubject(random);
      SCOPED_TRACE("pattern " + pattern + (ignoreCase ? " ignoreCase" : "") + " round " +
                   std::to_string(round) + " subject \"" + Printable(text) + "\"");
      const Subject subject = Subject::WithImage(text);
      const Found a = RunEngine(*linear, subject, true);
      const Found b = RunEngine(*general, subject, true);
      ASSERT_EQ(a.matches, b.matches);
      ASSERT_EQ(a.groups, b.groups);
    }
  }
  EXPECT_GT(compared, 200);  // the generator must mostly stay inside the subset
}

// The search of literal runs against the search of the whole image, on random subset patterns that
// hold a required byte somewhere (joined to a random pattern, inside a group or a counted repeat)
// and random subjects: the same matches in the same order, and the same groups.
TEST(Engines, LiteralRunSearchFindsWhatTheWholeImageSearchFinds) {
  PatternMaker maker(kSeed ^ 0x2Au);
  std::mt19937 shape(kSeed);
  const char* const kLiterals[] = {"@", "\\.", "-", "x", "\\+"};
  int withRuns = 0;
  for (int p = 0; p < 400; ++p) {
    const std::string literal = kLiterals[shape() % std::size(kLiterals)];
    std::string pattern;
    switch (shape() % 4) {
      case 0:
        pattern = maker.Alternation(1) + literal + maker.Alternation(1);
        break;
      case 1:
        pattern = "(" + maker.Alternation(1) + literal + ")";
        break;
      case 2:
        pattern = "(?:" + literal + maker.Alternation(2) + "){1,2}";
        break;
      default:
        pattern = maker.Alternation(1) + "(" + literal + "|" + literal + maker.Alternation(2) + ")";
        break;
    }
    const bool ignoreCase = p % 3 != 0;
    const EngineOptions options{.ignoreCase = ignoreCase};
    auto runs = MakeLinearEngine(pattern, options, LiteralRunSearch::kWhenDerivable);
    auto whole = MakeLinearEngine(pattern, options, LiteralRunSearch::kNever);
    if (!runs) continue;  // outside the subset
    ASSERT_NE(whole, nullptr) << pattern;
    if (DeriveLiteralRun(pattern, ignoreCase)) ++withRuns;
    std::mt19937 random(kSeed + static_cast<std::uint32_t>(p));
    for (int round = 0; round < 40; ++round) {
      const std::string text = MakeSubject(random) + MakeSubject(random);
      const bool global = round % 4 != 3;
      SCOPED_TRACE("pattern " + pattern + (ignoreCase ? " ignoreCase" : "") +
                   (global ? " global" : "") + " round " + std::to_string(round) + " subject \"" +
                   Printable(text) + "\"");
      const Subject subject = Subject::WithImage(text);
      const Found a = RunEngine(*runs, subject, global);
      const Found b = RunEngine(*whole, subject, global);
      ASSERT_EQ(a.matches, b.matches);
      ASSERT_EQ(a.groups, b.groups);
    }
  }
  EXPECT_GT(withRuns, 200);  // most generated patterns must take the run search
}

// Runs at the very start and end of the subject, runs that hold the literal several times, runs
// cut by a non-ASCII character or a line feed, and a literal in a run that holds no match.
TEST(Engines, LiteralRunSearchAtRunEdges) {
  struct Case {
    const char* pattern;
    const char* subject;
    int expected;
  } cases[] = {
      {EmailPattern, "a@b.c", 1},
      {EmailPattern, "a@b.c@d.e x@y.z", 2},
      {EmailPattern, "@@a@b.c@@", 1},
      {EmailPattern, "a@b\xD6\xD0.c x@y.zz", 1},
      {EmailPattern,
       "a@\xD6\xD0"
       "b.c",
       0},
      {EmailPattern, "user@ @host a.b@c", 0},
      {".@.", "a@b\nc@d\n@", 2},
      {"[^ ]@[^ ]", "\xD6\xD0@\xD6\xD0 x@y", 2},
      {"\\w+-\\w+", "a-b-c-d e--f", 2},
      {EmailPattern, "x@y.z", 1},              // exactly the room the pattern needs
      {EmailPattern, "@y.z x@y. x@.zz @", 0},  // the literal without that room
      {EmailPattern, "@@@a@b.c", 1},           // room only around a later literal
      {"a{3}@\\d{2}", "aa@12 aaa@1 aaa@12", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " over \"" + Printable(c.subject) + "\"");
    const EngineOptions options{.ignoreCase = true};
    ASSERT_TRUE(DeriveLiteralRun(c.pattern, true).has_value());
    auto runs = MakeLinearEngine(c.pattern, options, LiteralRunSearch::kWhenDerivable);
    auto general = MakeGeneralEngine(c.pattern, options);
    ASSERT_NE(runs, nullptr);
    ASSERT_NE(general, nullptr);
    const Subject subject = Subject::WithImage(c.subject);
    const Found a = RunEngine(*runs, subject, true);
    EXPECT_EQ(static_cast<int>(a.matches.size()), c.expected);
    EXPECT_EQ(a.matches, RunEngine(*general, subject, true).matches);
  }
}

// In the image every non-ASCII code unit is a byte of 0x80 or above (its character's first byte);
// none of them may be taken for a letter when case is ignored, nor for a word character or digit,
// whichever lead byte it is.
TEST(Engines, NonAsciiCodeUnitsMatchOnlyDotAndNegations) {
  std::string text = "\x80\xFF";  // the euro sign and the one-byte U+F8F5
  for (int lead = 0x81; lead <= 0xFE; ++lead) text += {static_cast<char>(lead), '\xA1'};
  const int all = 2 + (0xFE - 0x81 + 1);
  struct Case {
    const char* pattern;
    int expected;
  } cases[] = {{".", all}, {"\\W", all},     {"\\D", all}, {"[^a]", all},
               {"\\w", 0}, {"[\\x00-z]", 0}, {"[a-z]", 0}, {"\\d", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    auto general = MakeGeneralEngine(c.pattern, {.ignoreCase = true});
    ASSERT_NE(general, nullptr);
    const Subject subject = Subject::WithImage(text);
    const MatchList list = general->Execute(subject, true);
    ASSERT_TRUE(list.ok()) << list.error;
    EXPECT_EQ(static_cast<int>(list.matches.size()), c.expected);
    if (auto linear = MakeLinearEngine(c.pattern, {.ignoreCase = true})) {
      const MatchList linearList = linear->Execute(subject, true);
      ASSERT_TRUE(linearList.ok()) << linearList.error;
      EXPECT_EQ(linearList.matches, list.matches);
    }
  }
}

// The linear engine sees every non-ASCII code unit as a byte of 0x80 or above that no ASCII letter
// matches. That stays exact while the general engine, folding by Unicode, folds no character of
// code page 936 onto an ASCII letter (the Kelvin sign and the long s would be such characters),
// and while no character decodes to a surrogate, which would change what UTF mode sees.
TEST(Engines, NoDoubleByteCharacterFoldsOntoAnAsciiLetter) {
  std::string page;
  int characters = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      const std::string code = {static_cast<char>(lead), static_cast<char>(trail)};
      const std::u16string units = GbkToUtf16Units(code);
      if (units.size() != 1 || units[0] < 0x80) continue;  // not a double-byte character
      ASSERT_FALSE(units[0] >= 0xD800 && units[0] <= 0xDFFF) << lead << " " << trail;
      page += code;
      ++characters;
    }
  }
  ASSERT_GT(characters, 20000);
  const Subject subject = Subject::WithImage(page);
  for (const char* pattern : {"[a-z]", "[^\\x00-\\x7f]"}) {
    SCOPED_TRACE(pattern);
    auto general = MakeGeneralEngine(pattern, {.ignoreCase = true});
    ASSERT_NE(general, nullptr);
    const MatchList list = general->Execute(subject, true);
    ASSERT_TRUE(list.ok()) << list.error;
    const std::size_t expected = pattern[1] == '^' ? static_cast<std::size_t>(characters) : 0;
    EXPECT_EQ(list.matches.size(), expected);
  }
}

TEST(Engines, MakeEnginePrefersTheLinearEngine) {
  auto email = MakeEngine(EmailPattern, {.ignoreCase = true});
  ASSERT_NE(email, nullptr);
  EXPECT_TRUE(email->NeedsImage());
  auto anchored = MakeEngine("^\\w+$", {});
  ASSERT_NE(anchored, nullptr);
  EXPECT_FALSE(anchored->NeedsImage());
  EXPECT_EQ(MakeEngine("(", {}), nullptr);
}

// Only a pattern whose every possible character is ASCII, as its literal run shows, names the
// bytes its matches are made of; the general engine never does.
TEST(Engines, AsciiMatchBytesOnlyWhenThePatternSaysSo) {
  struct Case {
    const char* pattern;
    bool ascii;
  } cases[] = {
      {EmailPattern, true}, {"a+@", true},   {"[a-z]+@\\d", true}, {".@", false},
      {"[^ ]@", false},     {"\\W@", false}, {"a|b", false},       {"^a", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    auto engine = MakeEngine(c.pattern, {.ignoreCase = true});
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->AsciiMatchBytes().has_value(), c.ascii);
  }
}

// A pattern of the subset that RE2 refuses (more than 1000 repeats) says why, and the general
// engine takes it instead.
TEST(Engines, LinearEngineRefusalCarriesRe2sMessage) {
  EngineError error;
  EXPECT_EQ(MakeLinearEngine("a{1001}", {}, &error), nullptr);
  EXPECT_EQ(error.message, "invalid repetition size: {1001}");
  EXPECT_EQ(error.offset, -1);
  EngineError none;
  auto engine = MakeEngine("a{1001}", {}, &none);
  ASSERT_NE(engine, nullptr);
  EXPECT_FALSE(engine->NeedsImage());
  EXPECT_EQ(none.message, "");
}

TEST(Engines, GeneralEngineErrorCarriesPcre2sMessageAndOffset) {
  EngineError error;
  EXPECT_EQ(MakeGeneralEngine("ab(c", {}, &error), nullptr);
  EXPECT_EQ(error.message, "missing closing parenthesis");
  EXPECT_EQ(error.offset, 4);
}

// A pattern with catastrophic backtracking stops at the step limit: Execute fails at once
// instead of running for ever.
TEST(Engines, GeneralEngineStopsARunawaySearch) {
  auto engine = MakeGeneralEngine("(a|aa)+$", {});
  ASSERT_NE(engine, nullptr);
  const Subject subject = Subject::OfUnits(std::string(64, 'a') + "!");
  const MatchList list = engine->Execute(subject, true);
  EXPECT_FALSE(list.ok());
  EXPECT_EQ(list.error, "match limit exceeded");
}

}  // namespace
}  // namespace vantrel
