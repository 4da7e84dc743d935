// The window's end of the road: the addresses a search found appended to the result box, or the
// message that says why there are none.
#include "app/seam/append_addresses.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "app/harvest/page_harvest.h"
#include "match/find_emails.h"
#include "match/regex_object.h"
#include "tests/app/seam/recording_services.h"
#include "text/codepage.h"

namespace vantrel {
namespace {

using testing::RecordingServices;

// The search and the appends, as the window road runs them for a page.
int FindAndAppend(const Text& page, WindowServices& services) {
  return AppendAddresses(FindEmails(page), services);
}

const Text& NoMatch() {
  static const Text text = GbkFromUtf8("匹配失败，请检检查正则语句是否有误，数量：0");
  return text;
}
const Text& CreateFailed() {
  static const Text text = GbkFromUtf8("正则创建失败，请检查正则表达式语句是否有误！");
  return text;
}

TEST(AppendAddresses, AppendsEachAddressWithLineBreak) {
  struct Case {
    const char* name;
    Text boxBefore;
    Text page;
    int expected;
    Text boxAfter;
  } cases[] = {
      {"two addresses, empty box", "", "mail a@b.c or x.y@z.w", 2, "a@b.c\r\nx.y@z.w\r\n"},
      {"joined to old text", "old", "see a@b.c", 1, "olda@b.c\r\n"},
      {"repeats kept", "", "a@b.c, a@b.c; a@b.c", 3, "a@b.c\r\na@b.c\r\na@b.c\r\n"},
      {"letter case kept", "", "Write to A.B@C.D today", 1, "A.B@C.D\r\n"},
      {"among double-byte text", "",
       "\xD6\xD0\xCE\xC4"
       "mail:user-1+tag@mail.example-host.cn\xA3\xAC",
       1, "user-1+tag@mail.example-host.cn\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingServices services;
    services.texts[Control::kResultBox] = c.boxBefore;
    EXPECT_EQ(FindAndAppend(c.page, services), c.expected);
    EXPECT_EQ(services.texts[Control::kResultBox], c.boxAfter);
    EXPECT_EQ(static_cast<int>(services.appended.size()), c.expected);  // one append per match
    EXPECT_TRUE(services.messages.empty());
    // The read-join-write of each append is the window's one atomic service, never done here.
    EXPECT_EQ(services.reads, 0);
    EXPECT_EQ(services.writes, 0);
  }
}

TEST(AppendAddresses, SamePageTwiceListsItTwice) {
  RecordingServices services;
  const Text page = "mail a@b.c or x.y@z.w";
  EXPECT_EQ(FindAndAppend(page, services), 2);
  EXPECT_EQ(FindAndAppend(page, services), 2);
  EXPECT_EQ(services.texts[Control::kResultBox], "a@b.c\r\nx.y@z.w\r\na@b.c\r\nx.y@z.w\r\n");
}

// A page handed over lists the same addresses in the same order, and shows the same message, as the
// same page copied in.
TEST(AppendAddresses, HandedOverPageListsWhatACopiedOneLists) {
  struct Case {
    const char* name;
    Text page;
    int expected;
  } cases[] = {
      {"ASCII", "mail a@b.c or x.y@z.w, a@b.c", 3},
      {"double-byte text",
       "\xD6\xD0\xCE\xC4"
       "mail:user-1+tag@mail.example-host.cn\xA3\xAC\xD6\xD0x@y.zz",
       2},
      {"no address", "\xD6\xD0\xCE\xC4 no at sign", 0},
      {"empty page", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingServices copied;
    EXPECT_EQ(FindAndAppend(c.page, copied), c.expected);
    RecordingServices moved;
    Text handed = c.page;
    EXPECT_EQ(AppendAddresses(FindEmails(std::move(handed)), moved), c.expected);
    EXPECT_EQ(moved.appended, copied.appended);
    EXPECT_EQ(moved.texts[Control::kResultBox], copied.texts[Control::kResultBox]);
    ASSERT_EQ(moved.messages.size(), copied.messages.size());
    EXPECT_EQ(moved.messages.size(), c.expected == 0 ? 1u : 0u);
    for (std::size_t i = 0; i < moved.messages.size(); ++i) {
      EXPECT_EQ(moved.messages[i].text, copied.messages[i].text);
    }
  }
}

TEST(AppendAddresses, NoAddressShowsTheNoMatchMessage) {
  for (const char* page : {"no at sign here", "", "a@b", "@b.c"}) {
    SCOPED_TRACE(page);
    RecordingServices services;
    services.texts[Control::kResultBox] = "kept";
    EXPECT_EQ(FindAndAppend(page, services), 0);
    EXPECT_EQ(services.texts[Control::kResultBox], "kept");
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, NoMatch());
    EXPECT_EQ(services.messages[0].style, 16);
    EXPECT_FALSE(services.messages[0].title.has_value());
  }
}

TEST(AppendAddresses, MissingComponentShowsTheCreateMessage) {
  RecordingServices services;
  services.texts[Control::kResultBox] = "kept";
  {
    RegexObject::MissingComponentForTesting missing;
    EXPECT_EQ(FindAndAppend("a@b.c", services), 0);
  }
  EXPECT_EQ(services.texts[Control::kResultBox], "kept");
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0].text, CreateFailed());
  EXPECT_EQ(services.messages[0].style, 16);
  EXPECT_FALSE(services.messages[0].title.has_value());
}

// A whole harvest: a failure leaves the box alone and shows the window's words for it, with the
// style and title of the window's other messages; the search's own messages and the addresses
// are as for AppendAddresses.
TEST(AppendHarvest, AFailureIsWordedByTheWindowAndShownInsteadOfTheAddresses) {
  FetchOutcome refused;
  refused.error = FetchError::kConnect;
  refused.systemText = "Connection refused";
  FetchOutcome missing;
  missing.httpStatus = 404;
  missing.reason = "Not Found";
  FetchOutcome fetched;
  fetched.httpStatus = 200;
  struct Case {
    const char* name;
    FetchOutcome outcome;
    Text page;
    bool searchRuns;
    int appended;
    Text message;  // the one message shown; empty for none
    std::size_t failures;
  };
  const std::vector<Case> cases = {
      {"refused, its partial page unlisted", refused, "a@b.c", true, 0, "failure 1", 1},
      {"404 without an address", missing, "<h1>Not Found</h1>", true, 0, "failure 1", 1},
      {"404 with an address", missing, "mail a@b.c", true, 1, Text(), 0},
      {"a page without an address", fetched, "nothing", true, 0, NoMatch(), 0},
      {"a search that cannot run, before the fetch's failure", refused, "a@b.c", false, 0,
       CreateFailed(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageHarvest harvest;
    harvest.outcome = c.outcome;
    {
      std::optional<RegexObject::MissingComponentForTesting> missingComponent;
      if (!c.searchRuns) missingComponent.emplace();
      harvest.addresses = FindEmails(c.page);
    }
    RecordingServices services;
    services.texts[Control::kResultBox] = "kept\r\n";
    EXPECT_EQ(AppendHarvest(harvest, services), c.appended);
    EXPECT_EQ(static_cast<int>(services.appended.size()), c.appended);
    if (c.appended == 0) {
      EXPECT_EQ(services.texts[Control::kResultBox], "kept\r\n");
    }
    EXPECT_EQ(services.failures.size(), c.failures);
    ASSERT_EQ(services.messages.size(), c.message.empty() ? 0u : 1u);
    if (c.message.empty()) continue;
    EXPECT_EQ(services.messages[0].text, c.message);
    EXPECT_EQ(services.messages[0].style, 16);
    EXPECT_FALSE(services.messages[0].title.has_value());
  }
}

}  // namespace
}  // namespace vantrel
