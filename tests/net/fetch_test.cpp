/*
 * Runs Fetch end to end against local servers that each test starts, and checks what each
 * FetchOutcome reports: the error kind and cause, status and reason, final URL, body and its cut
 * flags, and the wording DescribeFailure gives each failure. The fixture resets the process-wide
 * fetch settings before and after every test, so a test that sets a short stall timeout, a CA file
 * or loopback routes cannot pass them on to the next test. Most tests are tables of cases run
 * under SCOPED_TRACE, so a failing row names its URL or label.
 */
#include "net/fetch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "net/fetch_settings.h"
#include "net/web_visit.h"
#include "tests/net/describe_failure.h"
#include "tests/net/loopback_server.h"
#include "tests/net/test_platform.h"
#include "tests/net/tls_fixture.h"
#include "text/text_ops.h"

namespace vantrel {
namespace {

using testing::Connection;
using testing::LoopbackServer;
using testing::Response;

// Copies the bytes into a std::string so EXPECT_EQ can compare them with string literals and print
// them.
std::string Str(const Bytes& bytes) { return std::string(View(bytes)); }

// The request path of a raw request.
std::string PathOf(const std::string& request) {
  // Takes the text between the first and second spaces of the request line, so "GET /a%20b
  // HTTP/1.1" gives "/a%20b".
  const std::size_t first = request.find(' ');
  return request.substr(first + 1, request.find(' ', first + 1) - first - 1);
}

// The default bound is the largest 32-bit signed value, so no test body is cut unless a caller
// passes a smaller one; bodyAsText sends the bytes to bodyText instead of body.
FetchOutcome FetchUrl(const std::string& url, std::int64_t maxBodyBytes = 2147483647,
                      bool bodyAsText = false) {
  FetchRequest request;
  request.url = MakeText(url);
  request.maxBodyBytes = maxBodyBytes;
  request.bodyAsText = bodyAsText;
  return Fetch(request);
}

class FetchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // WebVisitGlobalInit runs before any fetch, and every test starts from default settings.
    WebVisitGlobalInit();
    SetFetchSettings(FetchSettings{});
  }
  // A second reset, so settings a test changed do not stay in force for suites that run later in
  // the same process.
  void TearDown() override { SetFetchSettings(FetchSettings{}); }
};

TEST_F(FetchTest, RefusedConnectionSaysWhereAndWhy) {
  // A port with no listener, so the connect is refused at once instead of timing out.
  const testing::ClosedPort closed = testing::UnusedPort();
  const FetchOutcome outcome = FetchUrl("http://127.0.0.1:" + std::to_string(closed.port()) + "/");
  EXPECT_EQ(outcome.error, FetchError::kConnect);
  EXPECT_FALSE(outcome.ok());
  EXPECT_FALSE(outcome.errorText.empty());  // libcurl's own message
  EXPECT_EQ(outcome.host, "127.0.0.1");
  EXPECT_EQ(outcome.port, closed.port());
  EXPECT_EQ(outcome.httpStatus, 0);
  EXPECT_TRUE(outcome.body.empty());
  EXPECT_EQ(DescribeFailure(outcome), "cannot connect to 127.0.0.1 port " +
                                          std::to_string(closed.port()) + ": Connection refused");
}

TEST_F(FetchTest, RefusedProxyIsNamedInsteadOfTheServer) {
  const testing::ClosedPort closed = testing::UnusedPort();
  const std::string proxy = "127.0.0.1:" + std::to_string(closed.port());
  FetchRequest request;
  request.url = MakeText("http://example.test/page");
  request.proxy = MakeText(proxy);
  const FetchOutcome outcome = Fetch(request);
  EXPECT_EQ(outcome.error, FetchError::kConnect);
  EXPECT_EQ(outcome.proxy, "http://" + proxy);
  EXPECT_EQ(DescribeFailure(outcome),
            "cannot connect to proxy http://" + proxy + ": Connection refused");
}

// Both cases fail during the TLS handshake for different reasons: when the server's certificate is
// trusted, the name localhost does not match it; when no CA file is given, the certificate is not
// trusted for 127.0.0.1.
TEST_F(FetchTest, CertificateProblemsAreTlsFailures) {
  const testing::TlsServer& tls = testing::Tls();
  ASSERT_NE(tls.port, 0) << "the HTTPS test server did not start";
  const std::string port = std::to_string(tls.port);
  struct Case {
    bool trusted;
    std::string url;
    std::string description;
  } cases[] = {
      {true, "https://localhost:" + port + "/echo", "certificate does not name localhost"},
      {false, "https://127.0.0.1:" + port + "/echo", "certificate not trusted for 127.0.0.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // GTEST_SKIP ends the whole test, so the untrusted case comes last, after the trusted case has
    // already been checked.
    if (!c.trusted && testing::RunningUnderWine()) {
      GTEST_SKIP() << "Wine's Schannel accepts any server certificate when no CA file is given "
                      "(the system store is never consulted), so the untrusted case cannot fail "
                      "here; the case before it was checked";
    }
    // A fresh settings object for each case, so the CA file set for the first case is gone in the
    // second.
    FetchSettings settings;
    if (c.trusted) settings.trustedCaFile = tls.certificateFile;
    SetFetchSettings(settings);
    const FetchOutcome outcome = FetchUrl(c.url);
    EXPECT_EQ(outcome.error, FetchError::kTls);
    EXPECT_FALSE(outcome.errorText.empty());
    EXPECT_EQ(DescribeFailure(outcome), c.description) << outcome.errorText;
    EXPECT_TRUE(outcome.body.empty());
  }
}

// The routes chain one relative and one absolute redirect: /start goes to /middle, which goes to
// /end?q=1, and the outcome describes only the last hop.
TEST_F(FetchTest, StatusReasonAndFinalUrl) {
  // Filled in after the server starts, because it needs the server's origin; the handler reads it
  // only when a request arrives, which happens after it is set.
  std::string absolute;  // an absolute redirect target on the same server
  LoopbackServer server([&](Connection& connection, const std::string& request) {
    const std::string path = PathOf(request);
    if (path == "/missing") {
      connection.Send(Response("HTTP/1.1 404 Not Found", "", "no such page"));
    } else if (path == "/start") {
      connection.Send(Response("HTTP/1.1 302 Found", "Location: /middle\r\n", ""));
    } else if (path == "/middle") {
      connection.Send(
          Response("HTTP/1.1 301 Moved Permanently", "Location: " + absolute + "\r\n", ""));
    } else {
      connection.Send(Response("HTTP/1.1 200 Fine Indeed", "", "page " + path));
    }
  });
  const std::string origin = server.Origin();
  absolute = origin + "/end?q=1";
  struct Case {
    std::string url;
    long status;
    std::string reason;
    std::string finalUrl;
    std::string body;
  } cases[] = {
      {origin + "/missing", 404, "Not Found", origin + "/missing", "no such page"},
      {origin + "/start", 200, "Fine Indeed", origin + "/end?q=1", "page /end?q=1"},
      {"HTTP://127.0.0.1:" + std::to_string(server.port()) + "/a b", 200, "Fine Indeed",
       origin + "/a%20b", "page /a%20b"},
  };
  // The third case has an uppercase scheme and a space in the path; the final URL and the path the
  // server saw both carry the space as %20.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const FetchOutcome outcome = FetchUrl(c.url);
    EXPECT_TRUE(outcome.ok()) << DescribeFailure(outcome);
    // A 404 still counts as a successful fetch: DescribeFailure is empty whenever a response
    // arrived.
    EXPECT_EQ(DescribeFailure(outcome), "");
    EXPECT_EQ(outcome.httpStatus, c.status);
    EXPECT_EQ(outcome.reason, c.reason);
    EXPECT_EQ(outcome.finalUrl, c.finalUrl);
    EXPECT_EQ(Str(outcome.body), c.body);
    EXPECT_FALSE(outcome.cut);
    EXPECT_GT(outcome.seconds, 0.0);
  }
}

// The values WebVisit hands back through its arguments arrive in the outcome, and the request's
// own values go out as they are.
TEST_F(FetchTest, OutcomeHoldsWhatTheResponseBlockSays) {
  // The handler sends a 302 that sets cookie b=3; with noRedirect set, that 302 is itself the
  // outcome.
  LoopbackServer server([](Connection& connection, const std::string& request) {
    if (PathOf(request) == "/moved") {
      connection.Send(Response("HTTP/1.1 302 Found",
                               "Set-Cookie: b=3; path=/\r\nLocation: /next\r\n", "moved"));
    } else {
      connection.Send(Response("HTTP/1.1 200 OK", "X-A: 1\r\n", "plain"));
    }
  });
  const Text url = MakeText(server.Origin() + "/moved");
  FetchRequest request;
  request.url = url;
  request.verb = HttpVerb::kPost;
  request.sendBody = true;
  request.postText = "p=q";
  request.cookies = Text("a=1; b=2");
  request.headers = "X-One: 1";
  // The POST carries a form body, caller cookies a=1 and b=2 and one caller header, and the 302
  // must not be followed.
  request.noRedirect = true;
  const FetchOutcome moved = Fetch(request);
  ASSERT_TRUE(moved.ok()) << DescribeFailure(moved);
  EXPECT_EQ(moved.rawHeaders.rfind("HTTP/1.1 302 Found\r\n", 0), 0u);
  EXPECT_EQ(moved.location, std::optional<Text>("/next"));
  EXPECT_EQ(moved.newCookies, "b=3");
  // Merged cookies: the response's b=3 replaces the caller's b=2 and comes first, while newCookies
  // holds only what the response set.
  EXPECT_EQ(moved.cookies, "b=3; a=1");
  // The request's header block puts the caller's headers first, then Referer set to the URL, the
  // fixed Accept lines, the form Content-Type because of the POST body, and the caller's cookies
  // last.
  EXPECT_EQ(moved.headers, "X-One: 1\r\nReferer: " + url +
                               "\r\nAccept: */*\r\nAccept-Language: zh-cn\r\n"
                               "Content-Type: application/x-www-form-urlencoded\r\n"
                               "Cookie: a=1; b=2");
  EXPECT_EQ(Str(moved.postBytes), "p=q");
  // A single request on the server confirms the redirect was not followed, and the Cookie line
  // sent is the caller's own string, not the merged one.
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_NE(server.Requests()[0].find("\r\nCookie: a=1; b=2\r\n"), std::string::npos);

  // No Location line, no caller cookies: no target, and no cookie string comes back.
  request.url = MakeText(server.Origin() + "/plain");
  // The request is otherwise unchanged: still a POST with noRedirect, now to a path that answers
  // 200.
  request.cookies.reset();
  const FetchOutcome plain = Fetch(request);
  ASSERT_TRUE(plain.ok()) << DescribeFailure(plain);
  EXPECT_EQ(plain.location, std::nullopt);
  EXPECT_NE(FindText(plain.rawHeaders, "X-A: 1", 1), -1);
  EXPECT_EQ(plain.newCookies, "");
  EXPECT_EQ(plain.cookies, "");
}

// Page of 10 bytes: bounds of 11 or 10 keep it whole and uncut; 9 keeps "012345678" and is cut; 0
// and a negative bound keep nothing, yet still count as a cut, while the fetch itself succeeds
// with status 200.
TEST_F(FetchTest, BodyBoundCutsExactly) {
  const std::string page = "0123456789";
  LoopbackServer server([&](Connection& connection, const std::string&) {
    connection.Send(Response("HTTP/1.1 200 OK", "", page));
  });
  struct Case {
    std::int64_t bound;
    std::string body;
    bool cut;
  } cases[] = {
      {11, page, false}, {10, page, false}, {9, "012345678", true},
      {1, "0", true},    {0, "", true},     {-5, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bound);
    const FetchOutcome outcome = FetchUrl(server.Origin() + "/", c.bound);
    EXPECT_TRUE(outcome.ok()) << DescribeFailure(outcome);
    EXPECT_EQ(Str(outcome.body), c.body);
    // Bytes go to body unless the caller asks for text, and never to both fields at once.
    EXPECT_TRUE(outcome.bodyText.empty());
    EXPECT_EQ(outcome.cut, c.cut);
    EXPECT_EQ(outcome.httpStatus, 200);
    // Asked for as text, the same bytes arrive there instead.
    const FetchOutcome asText = FetchUrl(server.Origin() + "/", c.bound, true);
    EXPECT_TRUE(asText.ok()) << DescribeFailure(asText);
    EXPECT_EQ(std::string(View(asText.bodyText)), c.body);
    EXPECT_TRUE(asText.body.empty());
    EXPECT_EQ(asText.cut, c.cut);
  }
}

TEST_F(FetchTest, EndlessBodyStopsAtTheBoundWithoutWaitingForTheRest) {
  // The server streams for a minute at most; a fetch that waited for the end would take that long.
  const std::string chunk = "abcdefghij-";
  // No Content-Length and Connection: close, so the body ends only when the server closes, after
  // up to 60 s of repeated chunks.
  LoopbackServer server([&](Connection& connection, const std::string&) {
    connection.Send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
    connection.SendEndlessly(chunk, std::chrono::seconds(60));
    connection.Close();
  });
  constexpr std::int64_t kBound = 3'000'001;
  const auto start = std::chrono::steady_clock::now();
  const FetchOutcome outcome = FetchUrl(server.Origin() + "/endless", kBound);
  // Well under the stream's 60 s, so passing this means the fetch stopped at the bound instead of
  // reading to the end.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_TRUE(outcome.ok()) << DescribeFailure(outcome);
  EXPECT_TRUE(outcome.cut);
  ASSERT_EQ(outcome.body.size(), static_cast<std::size_t>(kBound));
  // Repeats the chunk past the body's length, then truncates, giving the stream's exact prefix;
  // equality shows no bytes were lost or reordered before the cut.
  std::string expected;
  while (expected.size() < outcome.body.size()) expected += chunk;
  expected.resize(outcome.body.size());
  // EXPECT_TRUE on == means a mismatch does not print both multi-megabyte strings.
  EXPECT_TRUE(Str(outcome.body) == expected);
}

TEST_F(FetchTest, EachKindOfFailure) {
  FetchSettings settings;
  // A 0.5 s stall timeout, so the stalling case ends quickly and its description reads "0.5 s".
  settings.stallTimeout = std::chrono::milliseconds(500);
  SetFetchSettings(settings);
  LoopbackServer stalling([](Connection& connection, const std::string&) { connection.Stall(); });
  // Every request is redirected to /again, itself, so the redirect limit is reached with a 302 as
  // the last status.
  LoopbackServer looping([](Connection& connection, const std::string&) {
    connection.Send(Response("HTTP/1.1 302 Found", "Location: /again\r\n", ""));
  });
  LoopbackServer resetting([](Connection& connection, const std::string&) {
    // Promises 1000 bytes but sends 4; the pause before the reset lets the client read "part",
    // which the outcome keeps along with the 200 status.
    connection.Send("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\npart");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    connection.Reset();
  });
  struct Case {
    std::string url;
    FetchError error;
    std::string descriptionStart;
    long status;
    std::string body;
  } cases[] = {
      {"http://nosuch.invalid/x", FetchError::kResolve, "cannot resolve host nosuch.invalid", 0,
       ""},
      {stalling.Origin() + "/", FetchError::kTimeout,
       "the transfer from 127.0.0.1 port " + std::to_string(stalling.port()) +
           " stalled: nothing arrived for 0.5 s",
       0, ""},
      {looping.Origin() + "/again", FetchError::kTooManyRedirects,
       "more than 10 redirects, the last to " + looping.Origin() + "/again", 302, ""},
      {resetting.Origin() + "/", FetchError::kTransfer,
       "the transfer from 127.0.0.1 port " + std::to_string(resetting.port()) + " broke off: ", 200,
       "part"},
      {"http://127.0.0.1:70000/", FetchError::kBadUrl, "cannot fetch http://127.0.0.1:70000/: ", 0,
       ""},
      {"http://[::1]/", FetchError::kBadUrl, "cannot fetch http://[::1]/: ", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const FetchOutcome outcome = FetchUrl(c.url);
    EXPECT_EQ(outcome.error, c.error);
    const std::string description = DescribeFailure(outcome);
    // rfind at position 0 checks that the description starts with the expected prefix.
    EXPECT_EQ(description.rfind(c.descriptionStart, 0), 0u) << description;
    EXPECT_GT(description.size(), c.descriptionStart.size() - 1);
    EXPECT_EQ(outcome.httpStatus, c.status);
    EXPECT_EQ(Str(outcome.body), c.body);  // what WebVisit hands back
  }
}

// Failures that libcurl words for its own developers ("Out of memory" for a header line over its
// limit, "Received HTTP/0.9 when not allowed" for garbage) are told in a person's words.
TEST_F(FetchTest, BrokenAnswersAreToldInPlainWords) {
  // Each server sends one answer and closes; every case is a transfer error, told apart by its
  // cause.
  struct Case {
    const char* name;
    std::string answer;
    FetchCause cause;
    std::string description;  // after "127.0.0.1 port N"
  } cases[] = {
      {"an 8 MB header line", "HTTP/1.1 200 OK\r\nX-Big: " + std::string(8 << 20, 'a') + "\r\n\r\n",
       FetchCause::kHeaderTooLarge, " has a header too large to read"},
      {"thousands of header lines",
       "HTTP/1.1 200 OK\r\n" +
           [] {
             std::string lines;
             for (int i = 0; i < 2000; ++i) lines += "X-Line: " + std::string(200, 'b') + "\r\n";
             return lines;
           }(),
       FetchCause::kHeaderTooLarge, " has a header too large to read"},
      {"HTTP/0.9", "hello x@y.z\r\n", FetchCause::kNotHttp, " is not an HTTP response"},
      {"garbage", std::string("\0\1\2 garbage\r\n\r\n", 16), FetchCause::kNotHttp,
       " is not an HTTP response"},
      {"no answer", "", FetchCause::kNoReply, " closed the connection without an answer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new server for each case; it captures c by reference and lasts only for that iteration.
    LoopbackServer server([&](Connection& connection, const std::string&) {
      connection.Send(c.answer);
      connection.Close();
    });
    const FetchOutcome outcome = FetchUrl(server.Origin() + "/");
    EXPECT_EQ(outcome.error, FetchError::kTransfer);
    EXPECT_EQ(outcome.cause, c.cause);
    const std::string peer = "127.0.0.1 port " + std::to_string(server.port());
    const std::string description = DescribeFailure(outcome);
    // A missing reply is told from the peer's side; the other causes start with "the answer from"
    // for kNotHttp, or "the response from" for an oversized header.
    if (c.cause == FetchCause::kNoReply) {
      EXPECT_EQ(description, peer + c.description);
    } else {
      EXPECT_EQ(description,
                "the " + std::string(c.cause == FetchCause::kNotHttp ? "answer" : "response") +
                    " from " + peer + c.description);
    }
  }
}

// A URL without a port of its own goes to its scheme's port, whether the caller gives it or a
// redirect does: the common move from http to https, and one to another http host. The loopback
// routes take some.test's ports 443 and 80 to the test servers.
TEST_F(FetchTest, UrlsWithoutAPortReachTheSchemesPort) {
  const testing::TlsServer& tls = testing::Tls();
  ASSERT_NE(tls.port, 0) << "the HTTPS test server did not start";
  // Both servers answer with the request they received.
  LoopbackServer plain([](Connection& connection, const std::string& request) {
    connection.Send(Response("HTTP/1.1 200 OK", "", request));
  });
  LoopbackServer start([](Connection& connection, const std::string& request) {
    const std::string target = PathOf(request).substr(std::string("/to/").size());
    connection.Send(Response("HTTP/1.1 301 Moved Permanently", "Location: " + target + "\r\n", ""));
  });
  FetchSettings settings;
  settings.trustedCaFile = tls.certificateFile;
  // Routes some.test's ports 443 and 80 to the TLS and plain servers; the outcome still reports
  // 443 or 80, the scheme's port, not the local port actually used.
  settings.loopbackRoutes = {{"some.test", 443, tls.port}, {"some.test", 80, plain.port()}};
  SetFetchSettings(settings);
  struct Case {
    std::string url;
    std::string finalUrl;
    int port;
  } cases[] = {
      {start.Origin() + "/to/https://some.test/page", "https://some.test/page", 443},
      {start.Origin() + "/to/http://some.test/page", "http://some.test/page", 80},
      {"http://some.test/page", "http://some.test/page", 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const FetchOutcome outcome = FetchUrl(c.url);
    EXPECT_TRUE(outcome.ok()) << DescribeFailure(outcome) << ": " << outcome.errorText;
    EXPECT_EQ(outcome.httpStatus, 200);
    EXPECT_EQ(outcome.finalUrl, c.finalUrl);
    EXPECT_EQ(outcome.host, "some.test");
    EXPECT_EQ(outcome.port, c.port);
    // The echoed request shows Host: some.test with no port, as the server saw it.
    EXPECT_EQ(Str(outcome.body).rfind("GET /page HTTP/1.1\r\nHost: some.test\r\n", 0), 0u)
        << Str(outcome.body);
  }
}

TEST_F(FetchTest, ARedirectToAFileIsRefusedAndSaysWhy) {
  LoopbackServer server([](Connection& connection, const std::string&) {
    connection.Send(Response("HTTP/1.1 302 Found", "Location: file:///etc/passwd\r\n", ""));
  });
  // A redirect to file: is refused as a bad URL, and the description names both the URL asked for
  // and the redirect target.
  const FetchOutcome outcome = FetchUrl(server.Origin() + "/r");
  EXPECT_EQ(outcome.error, FetchError::kBadUrl);
  EXPECT_EQ(DescribeFailure(outcome), "cannot fetch " + server.Origin() +
                                          "/r: it redirects to file:///etc/passwd, and only "
                                          "http and https redirects are followed");
}

// Headers at once, then "x@y.z" and one byte every 100 ms until the client goes.
void Trickle(Connection& connection, const std::string&) {
  connection.Close();
  // Send returning false means the client has gone, which ends the trickle; 600 sends 100 ms apart
  // last about one minute.
  if (!connection.Send("HTTP/1.1 200 OK\r\n\r\nx@y.z")) return;
  for (int i = 0; i < 600; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!connection.Send(" ")) return;
  }
}

// bounded turns on the time bound and the low-speed rule; a maxTime of nullopt leaves the call
// with no time bound.
FetchOutcome FetchBounded(const std::string& url,
                          std::optional<std::chrono::milliseconds> maxTime) {
  FetchRequest request;
  request.url = MakeText(url);
  request.bounded = true;
  request.maxTime = maxTime;
  return Fetch(request);
}

// Timing tests assert what a slow machine cannot change: the reason, the body kept, and an upper
// bound in seconds far above the limit under test (half a minute, for a busy machine) and still
// below the next limit that could end the call (the trickle lasts a minute; the low-speed window
// is a minute).
constexpr double kLongAfterTheBound = 30.0;

// The time bound ends the call while the low-speed rule, whose minute has not passed, has its
// own count running: the reason is the time bound.
TEST_F(FetchTest, TheTimeBoundEndsATrickleWithWhatArrived) {
  // The 700 ms bound cuts the trickle; the result counts as a success with an empty description,
  // cutByTime is set, and cut, which is for the byte bound, stays false.
  LoopbackServer server(Trickle);
  const FetchOutcome outcome = FetchBounded(server.Origin() + "/", std::chrono::milliseconds(700));
  EXPECT_TRUE(outcome.ok()) << DescribeFailure(outcome);
  EXPECT_EQ(DescribeFailure(outcome), "");
  EXPECT_TRUE(outcome.cutByTime);
  EXPECT_FALSE(outcome.cut);
  EXPECT_EQ(outcome.httpStatus, 200);
  const std::string body = Str(outcome.body);
  EXPECT_TRUE(body.starts_with("x@y.z")) << body;
  // Everything after the first five characters must be spaces, so only the trickle's own bytes
  // were kept.
  EXPECT_EQ(body.find_first_not_of(' ', 5), std::string::npos) << body;
  EXPECT_LT(outcome.seconds, kLongAfterTheBound);
}

// Each limit that can end a call before a response is named as itself. While the TLS handshake
// runs (a server that never answers it), the smaller of the connect time-out and the time bound
// ends the call; once the request went out, only the time bound can, however small the connect
// time-out.
TEST_F(FetchTest, ATimeOutIsPutDownToTheLimitReached) {
  // The server never answers: for https URLs the handshake never finishes, and for http URLs the
  // request goes out but no response comes back.
  LoopbackServer silent([](Connection& connection, const std::string&) { connection.Stall(); });
  const std::string port = std::to_string(silent.port());
  const std::string peer = "127.0.0.1 port " + port;
  using std::chrono::milliseconds;
  struct Case {
    const char* name;
    std::string url;
    milliseconds connectTimeout;
    milliseconds maxTime;
    FetchCause cause;
    std::string descriptionStart;
  } cases[] = {
      {"handshake, connect time-out smaller", "https://127.0.0.1:" + port + "/", milliseconds(300),
       milliseconds(60000), FetchCause::kConnectTimeout,
       "cannot connect to " + peer + ": no connection within 0.3 s"},
      {"handshake, time bound smaller", "https://127.0.0.1:" + port + "/", milliseconds(60000),
       milliseconds(300), FetchCause::kTimeBound,
       "no response from " + peer + " within the time bound ("},
      {"request sent, no response", silent.Origin() + "/", milliseconds(60000), milliseconds(500),
       FetchCause::kTimeBound, "no response from " + peer + " within the time bound ("},
      {"request sent, connect time-out smaller", silent.Origin() + "/", milliseconds(250),
       milliseconds(750), FetchCause::kTimeBound,
       "no response from " + peer + " within the time bound ("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FetchRequest request;
    request.url = MakeText(c.url);
    request.bounded = true;
    request.connectTimeout = c.connectTimeout;
    request.maxTime = c.maxTime;
    const FetchOutcome outcome = Fetch(request);
    EXPECT_EQ(outcome.error, FetchError::kTimeout);
    EXPECT_EQ(outcome.cause, c.cause);
    // cutByTime is set exactly when the time bound, not some other limit, ended the call.
    EXPECT_EQ(outcome.cutByTime, c.cause == FetchCause::kTimeBound);
    EXPECT_TRUE(outcome.body.empty());
    const std::string description = DescribeFailure(outcome);
    EXPECT_TRUE(description.starts_with(c.descriptionStart)) << description;
    EXPECT_LT(outcome.seconds, kLongAfterTheBound);
  }
}

// The low-speed rule holds for bounded requests only: WebVisit's keep their contract and read a
// slow body to its end.
TEST_F(FetchTest, TheLowSpeedRuleEndsABoundedTrickleOnly) {
  FetchSettings settings;
  // A 1 s window, so the low-speed rule can fire while the server sends its 20 promised bytes one
  // per 200 ms, about three seconds in all.
  settings.lowSpeedWindow = std::chrono::seconds(1);
  SetFetchSettings(settings);
  LoopbackServer slow([](Connection& connection, const std::string&) {
    connection.Send("HTTP/1.1 200 OK\r\nContent-Length: 20\r\n\r\nx@y.z");
    for (int i = 0; i < 15; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      if (!connection.Send(" ")) return;
    }
  });
  // With no time bound, only the low-speed rule can end this call, so the cause is kTooSlow and
  // cutByTime stays false.
  const FetchOutcome bounded = FetchBounded(slow.Origin() + "/", std::nullopt);
  EXPECT_EQ(bounded.error, FetchError::kTimeout);
  EXPECT_EQ(bounded.cause, FetchCause::kTooSlow);
  EXPECT_FALSE(bounded.cutByTime);
  // What arrived before the rule ended the transfer is kept, and the rule ended it before the
  // body's 20 bytes were in (the trickle takes three seconds; no clock is asked).
  const std::string kept = Str(bounded.body);
  EXPECT_TRUE(kept.starts_with("x@y.z")) << kept;
  EXPECT_LT(kept.size(), 20u) << kept;
  EXPECT_EQ(DescribeFailure(bounded), "the transfer from 127.0.0.1 port " +
                                          std::to_string(slow.port()) +
                                          " was too slow: fewer than 1024 bytes a second for 1 s");
  const FetchOutcome unbounded = FetchUrl(slow.Origin() + "/");
  EXPECT_TRUE(unbounded.ok()) << DescribeFailure(unbounded);
  EXPECT_EQ(Str(unbounded.body), "x@y.z" + std::string(15, ' '));
}

}  // namespace
}  // namespace vantrel
