#include "match/find_emails.h"

#include <gtest/gtest.h>

#include <cstring>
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
    SCOPED_TRACE(c.name);
    const FoundMatches found = FindEmails(c.page);
    EXPECT_TRUE(found.ok());
    EXPECT_TRUE(found.error().empty());
    EXPECT_EQ(found.texts(), c.expected);
  }
}

TEST(FindEmails, SaysWhyWhenTheSearchCannotRun) {
  RegexObject::MissingComponentForTesting missing;
  const FoundMatches found = FindEmails("a@b.c");
  EXPECT_FALSE(found.ok());
  EXPECT_EQ(found.error(), "the regular-expression component could not be created");
  EXPECT_TRUE(found.texts().empty());
}

}  // namespace
}  // namespace vantrel
