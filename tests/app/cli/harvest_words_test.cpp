// The command line's message helpers without a catalogue: the English forms for each count, and
// arguments that look like printf directives put in as they are.
#include "app/cli/harvest_words.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrel {
namespace {

TEST(HarvestWords, TheCountTakesTheFormForItsNumber) {
  struct Case {
    std::uint64_t count;
    const char* text;
  } const cases[] = {
      {0, "0 addresses"},
      {1, "1 address"},
      {2, "2 addresses"},
      {4294967297u, "4294967297 addresses"},  // beyond what ngettext takes
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TrCount("%s address", "%s addresses", c.count), c.text) << c.count;
  }
}

TEST(HarvestWords, FormatPutsEachArgumentInAsItIs) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  } const cases[] = {
      {"plain", Format("cannot connect to %s: %s", "h port 1", "refused"),
       "cannot connect to h port 1: refused"},
      {"an argument holding directives", Format("unknown option %s", std::string("%s%n%d")),
       "unknown option %s%n%d"},
      {"an empty argument", Format("[%s]", ""), "[]"},
      {"a long argument", Format("%s.", std::string(5000, 'a')), std::string(5000, 'a') + "."},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, c.expected) << c.name;
}

}  // namespace
}  // namespace vantrel
