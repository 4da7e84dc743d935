// The harvest road's ways of Fetch, against loopback servers that record each request: the
// address read as typed (FetchRequest::urlAsTyped), credentials kept to their host, IPv6 and
// international names, proxies chosen as curl chooses them, bodies compressed unasked, a body cut
// by a stall, and the progress told along the way.
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "net/fetch.h"
#include "net/fetch_settings.h"
#include "net/web_visit.h"
#include "tests/net/describe_failure.h"
#include "tests/net/loopback_server.h"
#include "text/codepage.h"

namespace vantrel {
namespace {

using testing::Connection;
using testing::LoopbackServer;
using testing::Response;

// Answers every request with the request itself.
void Echo(Connection& connection, const std::string& request) {
  connection.Send(Response("HTTP/1.1 200 OK", "Content-Type: text/plain\r\n", request));
}

std::string FirstLine(const std::string& request) {
  return request.substr(0, request.find("\r\n"));
}

// The value of the header line `name` ("Referer"); empty when the request has none.
std::string HeaderValue(const std::string& request, const std::string& name) {
  const std::size_t at = request.find("\r\n" + name + ": ");
  if (at == std::string::npos) return {};
  const std::size_t start = at + name.size() + 4;
  return request.substr(start, request.find("\r\n", start) - start);
}

bool HasHeader(const std::string& request, const std::string& name) {
  return request.find("\r\n" + name + ":") != std::string::npos;
}

// A request as the harvest makes it.
FetchRequest AsTyped(const std::string& utf8) {
  FetchRequest request;
  request.url = GbkFromUtf8(utf8);
  request.urlAsTyped = true;
  request.decodeContent = true;
  request.bounded = true;
  request.bodyAsText = true;
  return request;
}

class FetchRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WebVisitGlobalInit();
    SetFetchSettings(FetchSettings{});
  }
  void TearDown() override { SetFetchSettings(FetchSettings{}); }
};

TEST_F(FetchRoadTest, TheAddressGoesOutWithoutItsFragmentBlanksOrCredentials) {
  LoopbackServer server(Echo);
  const std::string origin = server.Origin();
  const std::string hostPort = "127.0.0.1:" + std::to_string(server.port());
  struct Case {
    const char* name;
    std::string typed;
    std::string requestLine;
    std::string referer;
    std::string authorization;  // empty: none
  } cases[] = {
      {"a fragment", origin + "/a.html#contact", "GET /a.html HTTP/1.1", origin + "/a.html", ""},
      {"pasted with blanks and a line end", " \u3000" + origin + "/page.html \r\n",
       "GET /page.html HTTP/1.1", origin + "/page.html", ""},
      {"no scheme", hostPort + "/x?y=1#z", "GET /x?y=1 HTTP/1.1", origin + "/x?y=1", ""},
      // "user:pw" in Base64 is dXNlcjpwdw==.
      {"user information", "http://user:pw@" + hostPort + "/b#f", "GET /b HTTP/1.1", origin + "/b",
       "Basic dXNlcjpwdw=="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = server.Requests().size();
    const FetchOutcome outcome = Fetch(AsTyped(c.typed));
    ASSERT_TRUE(outcome.ok()) << DescribeFailure(outcome);
    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), before + 1);
    const std::string& request = requests.back();
    EXPECT_EQ(FirstLine(request), c.requestLine);
    EXPECT_EQ(HeaderValue(request, "Referer"), c.referer);
    EXPECT_EQ(HeaderValue(request, "Authorization"), c.authorization);
    EXPECT_EQ(request.find('#'), std::string::npos) << request;
    EXPECT_EQ(request.find("user"), std::string::npos) << request;
    EXPECT_EQ(outcome.finalUrl, c.referer);
  }
}

// The credentials of the address go to its server, on a redirect to the same server as well, and
// never to another.
TEST_F(FetchRoadTest, CredentialsStayWithTheirServer) {
  LoopbackServer other(Echo);
  LoopbackServer first([](Connection& connection, const std::string& request) {
    const std::string line = FirstLine(request);
    if (line.starts_with("GET /to-other ")) {
      connection.Send(
          Response("HTTP/1.1 302 Found", "Location: http://other.test/end\r\n", "moved"));
    } else if (line.starts_with("GET /to-self ")) {
      connection.Send(Response("HTTP/1.1 302 Found", "Location: /end\r\n", "moved"));
    } else {
      Echo(connection, request);
    }
  });
  FetchSettings settings;
  settings.loopbackRoutes = {{"other.test", 80, other.port()}};
  SetFetchSettings(settings);
  const std::string userAt = "http://me:secret@127.0.0.1:" + std::to_string(first.port());
  // "me:secret" in Base64.
  const std::string basic = "Basic bWU6c2VjcmV0";

  const FetchOutcome toSelf = Fetch(AsTyped(userAt + "/to-self"));
  ASSERT_TRUE(toSelf.ok()) << DescribeFailure(toSelf);
  ASSERT_EQ(first.Requests().size(), 2u);
  EXPECT_EQ(HeaderValue(first.Requests()[0], "Authorization"), basic);
  EXPECT_EQ(HeaderValue(first.Requests()[1], "Authorization"), basic);

  const FetchOutcome toOther = Fetch(AsTyped(userAt + "/to-other"));
  ASSERT_TRUE(toOther.ok()) << DescribeFailure(toOther);
  EXPECT_EQ(toOther.finalUrl, "http://other.test/end");
  ASSERT_EQ(other.Requests().size(), 1u);
  EXPECT_EQ(FirstLine(other.Requests()[0]), "GET /end HTTP/1.1");
  EXPECT_FALSE(HasHeader(other.Requests()[0], "Authorization")) << other.Requests()[0];
  EXPECT_EQ(other.Requests()[0].find("secret"), std::string::npos);
}

TEST_F(FetchRoadTest, AnIpv6LiteralReachesItsServer) {
  std::unique_ptr<LoopbackServer> server;
  try {
    server = std::make_unique<LoopbackServer>(Echo, testing::LoopbackAddress::kIpv6);
  } catch (const std::runtime_error& error) {
    GTEST_SKIP() << "this machine has no IPv6 loopback address ::1 (" << error.what()
                 << "), so an IPv6 literal cannot be fetched here";
  }
  const std::string port = std::to_string(server->port());
  const FetchOutcome outcome = Fetch(AsTyped("http://[::1]:" + port + "/p#x"));
  ASSERT_TRUE(outcome.ok()) << DescribeFailure(outcome);
  ASSERT_EQ(server->Requests().size(), 1u);
  EXPECT_EQ(FirstLine(server->Requests()[0]), "GET /p HTTP/1.1");
  EXPECT_EQ(HeaderValue(server->Requests()[0], "Host"), "[::1]:" + port);
  EXPECT_EQ(outcome.host, "[::1]");
  EXPECT_EQ(outcome.finalUrl, "http://[::1]:" + port + "/p");
}

// Through a proxy, which is the test server, the request names the host as the name service
// would be asked for it: in IDNA.
TEST_F(FetchRoadTest, AnInternationalNameGoesOutInIdna) {
  LoopbackServer proxy(Echo);
  FetchRequest request = AsTyped("http://例子.测试/页");
  request.proxyRules = ProxyRules{proxy.Origin(), "", "", "", ""};
  const FetchOutcome outcome = Fetch(request);
  ASSERT_TRUE(outcome.ok()) << DescribeFailure(outcome);
  ASSERT_EQ(proxy.Requests().size(), 1u);
  const std::string seen = proxy.Requests()[0];
  EXPECT_EQ(FirstLine(seen), "GET http://xn--fsqu00a.xn--0zwm56d/%D2%B3 HTTP/1.1");
  EXPECT_EQ(HeaderValue(seen, "Host"), "xn--fsqu00a.xn--0zwm56d");
  EXPECT_EQ(outcome.host, "xn--fsqu00a.xn--0zwm56d");
  EXPECT_EQ(outcome.proxy, "http://127.0.0.1:" + std::to_string(proxy.port()));
}

TEST_F(FetchRoadTest, ProxiesAreChosenByScheme) {
  LoopbackServer origin(Echo);
  // Answers a CONNECT with a refusal: the test reads what was asked.
  LoopbackServer proxy([](Connection& connection, const std::string& request) {
    if (request.starts_with("CONNECT ")) {
      connection.Send("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n");
      connection.Close();
    } else {
      Echo(connection, request);
    }
  });
  const std::string proxyUrl = proxy.Origin();
  struct Case {
    const char* name;
    ProxyRules rules;
    std::string url;
    bool viaProxy;
    std::string proxySees;  // its first line
  } cases[] = {
      {"http through http_proxy",
       {"", proxyUrl, "", "", ""},
       "http://page.test/a",
       true,
       "GET http://page.test/a HTTP/1.1"},
      {"https tunnelled through https_proxy",
       {"", "", proxyUrl, "", ""},
       "https://page.test/a",
       true,
       "CONNECT page.test:443 HTTP/1.1"},
      {"all_proxy when no other",
       {"", "", "", proxyUrl, ""},
       "http://page.test:8080/",
       true,
       "GET http://page.test:8080/ HTTP/1.1"},
      {"no_proxy names the host",
       {"", proxyUrl, "", "", "127.0.0.1"},
       origin.Origin() + "/d",
       false,
       ""},
      {"the https proxy does not serve http",
       {"", "", proxyUrl, "", ""},
       origin.Origin() + "/e",
       false,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = proxy.Requests().size();
    FetchRequest request = AsTyped(c.url);
    request.proxyRules = c.rules;
    const FetchOutcome outcome = Fetch(request);
    const std::vector<std::string> seen = proxy.Requests();
    ASSERT_EQ(seen.size(), before + (c.viaProxy ? 1 : 0));
    if (c.viaProxy) {
      EXPECT_EQ(FirstLine(seen.back()), c.proxySees);
      EXPECT_EQ(outcome.proxy, proxyUrl);
    } else {
      EXPECT_TRUE(outcome.ok()) << DescribeFailure(outcome);
      EXPECT_EQ(outcome.proxy, "");
      EXPECT_TRUE(View(outcome.bodyText).starts_with("GET /")) << View(outcome.bodyText);
    }
  }
}

TEST_F(FetchRoadTest, ARefusingProxyIsNamed) {
  const testing::ClosedPort closed = testing::UnusedPort();
  FetchRequest request = AsTyped("http://page.test/");
  request.proxyRules = ProxyRules{"127.0.0.1:" + std::to_string(closed.port()), "", "", "", ""};
  const FetchOutcome outcome = Fetch(request);
  EXPECT_EQ(outcome.error, FetchError::kConnect);
  EXPECT_EQ(DescribeFailure(outcome), "cannot connect to proxy http://127.0.0.1:" +
                                          std::to_string(closed.port()) + ": Connection refused");
}

// `text` compressed by zlib: `windowBits` 31 makes gzip, 15 the zlib stream of "deflate", -15
// the raw deflate stream some servers send for it.
std::string Compressed(const std::string& text, int windowBits) {
  z_stream stream{};
  EXPECT_EQ(
      deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY),
      Z_OK);
  std::string out(deflateBound(&stream, static_cast<uLong>(text.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

bool CurlDecodesBrotli() {
  return (curl_version_info(CURLVERSION_NOW)->features & CURL_VERSION_BROTLI) != 0;
}

// A body the server compressed without being asked arrives decoded for the harvest, the request
// asks for nothing, and WebVisit's requests still get the bytes as they came.
TEST_F(FetchRoadTest, ABodyCompressedUnaskedArrivesDecoded) {
  const std::string page = "<p>Write to a@example.com or b@example.com; a@example.com</p>";
  // The same page in brotli, made by its encoder at quality 11.
  const std::string brotli(
      "\x1B\x49\x00\xF8\x1D\xA9\x53\x9F\xBB\x70\x2D\x36\xF6\x26\xA7\x5C\xDA\x0A\x04\xA8\x3A\x79"
      "\xA7\x04\xD8\x05\xFF\x8B\x05",
      29);
  const std::string brotliPage =
      "br@example.com br@example.com br@example.com br@example.com br@example.com";
  struct Case {
    const char* encoding;
    std::string body;
    std::string decoded;
  };
  std::vector<Case> cases = {
      {"gzip", Compressed(page, 31), page},
      {"x-gzip", Compressed(page, 31), page},
      {"deflate", Compressed(page, 15), page},
      {"deflate", Compressed(page, -15), page},
  };
  if (CurlDecodesBrotli()) cases.push_back({"br", brotli, brotliPage});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.encoding);
    LoopbackServer server([&](Connection& connection, const std::string&) {
      connection.Send(Response(
          "HTTP/1.1 200 OK",
          "Content-Type: text/html\r\nContent-Encoding: " + std::string(c.encoding) + "\r\n",
          c.body));
    });
    const FetchOutcome harvested = Fetch(AsTyped(server.Origin() + "/"));
    ASSERT_TRUE(harvested.ok()) << DescribeFailure(harvested);
    EXPECT_EQ(std::string(View(harvested.bodyText)), c.decoded);
    FetchRequest plain;
    plain.url = MakeText(server.Origin() + "/");
    const FetchOutcome visited = Fetch(plain);
    ASSERT_TRUE(visited.ok()) << DescribeFailure(visited);
    EXPECT_EQ(std::string(View(visited.body)), c.body);
    ASSERT_EQ(server.Requests().size(), 2u);
    for (const std::string& request : server.Requests()) {
      EXPECT_FALSE(HasHeader(request, "Accept-Encoding")) << request;
    }
  }
}

// An encoding libcurl does not know is shown as it came, as browsers show it; a body that does not
// decode as its encoding says fails.
TEST_F(FetchRoadTest, AnUnknownEncodingArrivesAsItCame) {
  LoopbackServer server([](Connection& connection, const std::string& request) {
    const bool broken = request.starts_with("GET /broken ");
    connection.Send(Response("HTTP/1.1 200 OK",
                             broken ? "Content-Encoding: gzip\r\n" : "Content-Encoding: utf-8\r\n",
                             "plain a@example.com"));
  });
  const FetchOutcome unknown = Fetch(AsTyped(server.Origin() + "/unknown"));
  ASSERT_TRUE(unknown.ok()) << DescribeFailure(unknown);
  EXPECT_EQ(std::string(View(unknown.bodyText)), "plain a@example.com");
  EXPECT_EQ(server.Requests().size(), 2u);  // asked again, without decoding
  const FetchOutcome broken = Fetch(AsTyped(server.Origin() + "/broken"));
  EXPECT_EQ(broken.error, FetchError::kTransfer);
  EXPECT_TRUE(DescribeFailure(broken).starts_with("the transfer from 127.0.0.1 port "))
      << DescribeFailure(broken);
  EXPECT_EQ(server.Requests().size(), 3u);
}

// A small body that swells to 256 MB is read to the bound, decoded bytes counted, and no further.
TEST_F(FetchRoadTest, ACompressionBombStopsAtTheBound) {
  const std::string bomb = [] {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 31, 9, Z_DEFAULT_STRATEGY);
    const std::string zeros(std::size_t{1} << 20, '\0');
    std::string out;
    char buffer[64 * 1024];
    for (int megabyte = 0; megabyte < 256; ++megabyte) {
      stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
      stream.avail_in = static_cast<uInt>(zeros.size());
      const int flush = megabyte == 255 ? Z_FINISH : Z_NO_FLUSH;
      do {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        deflate(&stream, flush);
        out.append(buffer, sizeof buffer - stream.avail_out);
      } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return out;
  }();
  ASSERT_LT(bomb.size(), std::size_t{1} << 20);
  LoopbackServer server([&](Connection& connection, const std::string&) {
    connection.Send(Response("HTTP/1.1 200 OK", "Content-Encoding: gzip\r\n", bomb));
  });
  constexpr std::int64_t kBound = 4 << 20;
  FetchRequest request = AsTyped(server.Origin() + "/");
  request.maxBodyBytes = kBound;
  const FetchOutcome outcome = Fetch(request);
  ASSERT_TRUE(outcome.ok()) << DescribeFailure(outcome);
  EXPECT_TRUE(outcome.cut);
  EXPECT_EQ(outcome.bodyText.size(), static_cast<std::size_t>(kBound));
}

// Headers and "x@y.z" at once, then nothing: the stall ends the transfer with what arrived.
TEST_F(FetchRoadTest, AStallKeepsWhatArrived) {
  FetchSettings settings;
  settings.stallTimeout = std::chrono::milliseconds(500);
  SetFetchSettings(settings);
  LoopbackServer server([](Connection& connection, const std::string&) {
    connection.Send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nx@y.z");
    connection.Stall();
  });
  const FetchOutcome outcome = Fetch(AsTyped(server.Origin() + "/"));
  EXPECT_EQ(outcome.error, FetchError::kTimeout);
  EXPECT_EQ(outcome.cause, FetchCause::kStalled);
  EXPECT_TRUE(StalledInBody(outcome));
  EXPECT_EQ(outcome.httpStatus, 200);
  EXPECT_EQ(std::string(View(outcome.bodyText)), "x@y.z");
}

TEST_F(FetchRoadTest, ProgressIsToldAsTheBodyArrives) {
  LoopbackServer server([](Connection& connection, const std::string&) {
    connection.Send("HTTP/1.1 200 OK\r\nContent-Length: 3000\r\n\r\n");
    for (int i = 0; i < 3; ++i) {
      connection.Send(std::string(1000, 'a'));
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
  });
  std::vector<FetchProgress> told;
  FetchRequest request = AsTyped(server.Origin() + "/");
  request.progress = [&](const FetchProgress& progress) { told.push_back(progress); };
  const FetchOutcome outcome = Fetch(request);
  ASSERT_TRUE(outcome.ok()) << DescribeFailure(outcome);
  ASSERT_FALSE(told.empty());
  // What a slow machine cannot change: the bytes only grow, some were told while the body was
  // still arriving, and the last word is the whole body against its announced size.
  for (std::size_t i = 1; i < told.size(); ++i) EXPECT_GE(told[i].bytes, told[i - 1].bytes);
  EXPECT_TRUE(std::any_of(told.begin(), told.end(),
                          [](const FetchProgress& p) { return p.bytes > 0 && p.bytes < 3000; }));
  EXPECT_EQ(told.back().bytes, 3000);
  EXPECT_EQ(told.back().total, 3000);
}

}  // namespace
}  // namespace vantrel
