// The window road of one harvest: the URL box read once, the page's addresses appended to the
// result box, or the message that says why there are none, for pages served on the loopback.
#include "app/seam/harvest_page.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "match/regex_object.h"
#include "net/web_visit.h"
#include "tests/app/seam/recording_services.h"
#include "tests/net/loopback_http_server.h"
#include "tests/net/loopback_server.h"
#include "text/codepage.h"

namespace vantrel {
namespace {

using testing::LoopbackHttpServer;
using testing::RecordingServices;

TEST(HarvestPage, AppendsThePagesAddressesOrSaysWhyThereAreNone) {
  WebVisitGlobalInit();
  LoopbackHttpServer server;
  server.Serve("/page", {200, "text/html; charset=utf-8", "联系：a@b.c, X@Y.Z; a@b.c"});
  server.Serve("/none", {200, "text/html", "nothing here"});
  server.Serve("/gone", {404, "text/html", "Gone. Write to webmaster@example.org"});
  server.Serve("/missing", {404, "text/html", "<h1>Not Found</h1>"});
  server.Serve("/broken", {500, "text/html", ""});
  const testing::ClosedPort closed = testing::UnusedPort();
  const std::string refused = "http://127.0.0.1:" + std::to_string(closed.port()) + "/";
  const Text noMatch = GbkFromUtf8("匹配失败，请检检查正则语句是否有误，数量：0");
  struct Row {
    const char* name;
    std::string url;
    std::vector<Text> appended;  // one append per address
    bool noMatchMessage;
    std::optional<FailureKind> failure;  // the failure worded and shown instead
  };
  const std::vector<Row> rows = {
      {"addresses in page order, repeats kept",
       server.Url("/page"),
       {"a@b.c\r\n", "X@Y.Z\r\n", "a@b.c\r\n"},
       false,
       std::nullopt},
      {"an error page's addresses too",
       server.Url("/gone"),
       {"webmaster@example.org\r\n"},
       false,
       std::nullopt},
      {"no address", server.Url("/none"), {}, true, std::nullopt},
      // A fetch that failed, or an error page without an address, says why instead.
      {"refused", refused, {}, false, FailureKind::kCannotConnect},
      {"an unknown host", "http://nosuch.invalid/contact", {}, false, FailureKind::kHostNotFound},
      {"an empty URL box", "", {}, false, FailureKind::kNoUrl},
      {"404 without an address", server.Url("/missing"), {}, false, FailureKind::kHttpError},
      {"500 with an empty page", server.Url("/broken"), {}, false, FailureKind::kHttpError},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RecordingServices services;
    services.texts[Control::kUrlBox] = GbkFromUtf8(row.url);
    services.texts[Control::kResultBox] = "old\r\n";
    HarvestPage(services);
    EXPECT_EQ(services.reads, 1);
    EXPECT_EQ(services.writes, 0);
    EXPECT_EQ(services.appended, row.appended);
    const bool message = row.noMatchMessage || row.failure.has_value();
    ASSERT_EQ(services.messages.size(), message ? 1u : 0u);
    ASSERT_EQ(services.failures.size(), row.failure ? 1u : 0u);
    if (message) {
      // The window's words for the failure, or the search's own message.
      EXPECT_EQ(services.messages[0].text, row.failure ? MakeText("failure 1") : noMatch);
      EXPECT_EQ(services.messages[0].style, 16);
      EXPECT_FALSE(services.messages[0].title.has_value());
    }
    if (row.failure) {
      EXPECT_EQ(services.failures[0].kind, *row.failure);
    }
  }
}

// The facts each failure carries, as a real fetch leaves them.
TEST(HarvestPage, AFailureCarriesWhatTheUserIsToldOfIt) {
  WebVisitGlobalInit();
  LoopbackHttpServer server;
  server.Serve("/missing", {404, "text/html", "<h1>Not Found</h1>"});
  const testing::ClosedPort closed = testing::UnusedPort();
  const auto failureFor = [](const std::string& url) {
    RecordingServices services;
    services.texts[Control::kUrlBox] = GbkFromUtf8(url);
    HarvestPage(services);
    EXPECT_EQ(services.failures.size(), 1u) << url;
    return services.failures.empty() ? HarvestFailure{} : services.failures[0];
  };

  const HarvestFailure refused =
      failureFor("http://127.0.0.1:" + std::to_string(closed.port()) + "/x");
  EXPECT_EQ(refused.host, "127.0.0.1");
  EXPECT_EQ(refused.port, closed.port());
  EXPECT_EQ(refused.proxy, "");
  EXPECT_FALSE(refused.detail.empty());  // the system's words for the refusal

  const HarvestFailure unknown = failureFor("http://nosuch.invalid/contact");
  EXPECT_EQ(unknown.host, "nosuch.invalid");

  const HarvestFailure missing = failureFor(server.Url("/missing"));
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(missing.reason, "Not Found");
  EXPECT_EQ(missing.bytes, std::string("<h1>Not Found</h1>").size());
}

// The URL box is read as the command line reads an address: blanks and a pasted line end around
// it dropped, its fragment not sent, user information sent as credentials, other schemes refused
// without a request.
TEST(HarvestPage, ReadsTheUrlBoxAsAnAddressIsTyped) {
  WebVisitGlobalInit();
  testing::LoopbackServer server([](testing::Connection& connection, const std::string&) {
    connection.Send(testing::Response("HTTP/1.1 200 OK", "", "Write to a@b.c"));
  });
  const std::string origin = server.Origin();
  const std::string hostPort = "127.0.0.1:" + std::to_string(server.port());
  struct Row {
    const char* name;
    std::string typed;        // UTF-8
    std::string requestHead;  // what the server receives first; empty: no request
  };
  const std::vector<Row> rows = {
      {"a trailing blank, as pasted", origin + "/page.html ", "GET /page.html HTTP/1.1\r\n"},
      {"ideographic spaces and a line end", "\u3000" + origin + "/p\u3000\r\n",
       "GET /p HTTP/1.1\r\n"},
      {"a fragment", origin + "/a.html#contact", "GET /a.html HTTP/1.1\r\n"},
      {"no scheme", hostPort + "/q", "GET /q HTTP/1.1\r\n"},
      {"another scheme", "ftp://" + hostPort + "/x", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::size_t before = server.Requests().size();
    RecordingServices services;
    services.texts[Control::kUrlBox] = GbkFromUtf8(row.typed);
    HarvestPage(services);
    const std::vector<std::string> requests = server.Requests();
    if (row.requestHead.empty()) {
      EXPECT_EQ(requests.size(), before);
      EXPECT_TRUE(services.appended.empty());
      EXPECT_EQ(services.messages.size(), 1u);
    } else {
      ASSERT_EQ(requests.size(), before + 1);
      EXPECT_TRUE(requests.back().starts_with(row.requestHead)) << requests.back();
      EXPECT_EQ(requests.back().find('#'), std::string::npos);
      EXPECT_EQ(services.appended, std::vector<Text>{"a@b.c\r\n"});
    }
  }
}

// When the pattern cannot be created, even a failed fetch says so, as the window always has.
TEST(HarvestPage, ASearchThatCannotRunShowsTheCreateMessage) {
  WebVisitGlobalInit();
  LoopbackHttpServer server;
  server.Serve("/page", {200, "text/html", "a@b.c"});
  const testing::ClosedPort closed = testing::UnusedPort();
  for (const std::string& url :
       {server.Url("/page"), "http://127.0.0.1:" + std::to_string(closed.port()) + "/"}) {
    SCOPED_TRACE(url);
    RecordingServices services;
    services.texts[Control::kUrlBox] = GbkFromUtf8(url);
    {
      RegexObject::MissingComponentForTesting missing;
      HarvestPage(services);
    }
    EXPECT_TRUE(services.appended.empty());
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text,
              GbkFromUtf8("正则创建失败，请检查正则表达式语句是否有误！"));
    EXPECT_EQ(services.messages[0].style, 16);
  }
}

}  // namespace
}  // namespace vantrel
