/*
 * Tests FindEmails and EmailPattern. The pattern string is pinned byte for byte. A table of pages
 * checks that matches come back in page order, with repeats and letter case kept. A moved page is
 * compared against a copied one, and a failure to create the regular-expression component checks
 * the error path. Results are read only through ok(), error() and texts() of FoundMatches.
 */
#include "match/find_emails.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "match/regex_object.h"

namespace vantrel {
namespace {

TEST(EmailPattern, IsTheFixedPattern) {
  EXPECT_EQ(std::strlen(EmailPattern), 43u);
  EXPECT_STREQ(EmailPattern, "\\w+([-+.]\\w+)*@\\w+([-.]\\w+)*\\.\\w+([-.]\\w+)*");
}

TEST(FindEmails, ListsEveryMatchInOrder) {
  struct Case {
    const char* name;
    Text page;
    std::vector<Text> expected;
  } cases[] = {
      {"two addresses", "mail a@b.c or x.y@z.w", {"a@b.c", "x.y@z.w"}},
      {"repeats kept", "a@b.c, a@b.c", {"a@b.c", "a@b.c"}},
      {"letter case kept", "Write to A.B@C.D today", {"A.B@C.D"}},
      {"among double-byte text",
       "\xD6\xD0\xCE\xC4"
       "mail:user-1+tag@mail.example-host.cn\xA3\xAC",
       {"user-1+tag@mail.example-host.cn"}},
      {"nothing to find", "no at sign here", {}},
      {"empty page", "", {}},
  };
  for (const Case& c : cases) {
    // Tags any failure with the row's name, since all rows share one loop.
    SCOPED_TRACE(c.name);
    const FoundMatches found = FindEmails(c.page);
    EXPECT_TRUE(found.ok());
    // A successful search must also leave the error text empty.
    EXPECT_TRUE(found.error().empty());
    EXPECT_EQ(found.texts(), c.expected);
  }
}

// A page handed over (moved in) gives the same matches, in the same order, as the same page copied
// in; the handed-over page's bytes are overwritten by the search, so any slip shows here.
TEST(FindEmails, HandedOverPageGivesTheSameMatchesAsACopiedOne) {
  Text longPage;
  for (int i = 0; i < 2000; ++i) {
    longPage +=
        "\xC4\xE3\xBA\xC3 row" + std::to_string(i) + ".name@host" + std::to_string(i % 7) + ".cn; ";
  }
  struct Case {
    const char* name;
    Text page;
    std::size_t count;
  } cases[] = {
      {"ASCII", "mail a@b.c or x.y@z.w, again a@b.c", 3},
      {"double-byte text around and between",
       "\xD6\xD0\xCE\xC4"
       "mail:user-1+tag@mail.example-host.cn\xA3\xAC\xD6\xD0x@y.zz\xCE\xC4",
       2},
      {"double-byte character inside an address splits it",
       "ab\xD6\xD0"
       "cd@ef.gh",
       1},
      {"a lone lead byte at the end", "q@r.st\x81", 1},
      {"long page", longPage, 2000},
      {"nothing to find", "no at sign \xD6\xD0 here", 0},
      {"empty page", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FoundMatches copied = FindEmails(c.page);
    // The copy is moved, not c.page, so the table row stays intact for the copied search above.
    Text handed = c.page;
    const FoundMatches moved = FindEmails(std::move(handed));
    ASSERT_TRUE(copied.ok());
    ASSERT_TRUE(moved.ok());
    EXPECT_EQ(copied.texts().size(), c.count);
    // The counts come from the table, and the moved result must equal the copied one entry for
    // entry.
    EXPECT_EQ(moved.texts(), copied.texts());
  }
}

TEST(FindEmails, SaysWhyWhenTheSearchCannotRun) {
  // Held for the whole test; the expected error below shows that the search then cannot create its
  // regular-expression component.
  RegexObject::MissingComponentForTesting missing;
  const FoundMatches found = FindEmails("a@b.c");
  EXPECT_FALSE(found.ok());
  EXPECT_EQ(found.error(), "the regular-expression component could not be created");
  // A failed search returns no matches at all.
  EXPECT_TRUE(found.texts().empty());
}

}  // namespace
}  // namespace vantrel
