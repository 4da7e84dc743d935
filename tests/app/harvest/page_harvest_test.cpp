// The harvest of one page as a value: what was read, the encoding it was read in and the page's
// addresses, for fetched pages and for saved bytes.
#include "app/harvest/page_harvest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/regex_object.h"
#include "net/encoding_labels.h"
#include "net/web_visit.h"
#include "tests/net/loopback_http_server.h"
#include "tests/net/loopback_server.h"
#include "text/codepage.h"

namespace vantrel {
namespace {

using testing::LoopbackHttpServer;

// Turns the expected UTF-8 addresses into code page 936 Text, the form the harvested texts are
// compared in.
std::vector<Text> Texts(const std::vector<std::string>& utf8) {
  std::vector<Text> texts;
  for (const std::string& t : utf8) texts.push_back(GbkFromUtf8(t));
  return texts;
}

class PageHarvestTest : public ::testing::Test {
 protected:
  // Runs the global init before each test, so the fetches made by HarvestUrl come after it.
  void SetUp() override { WebVisitGlobalInit(); }
};

TEST_F(PageHarvestTest, AFetchedPageGivesItsOutcomeCharsetAndAddresses) {
  LoopbackHttpServer server;
  const std::string page = "联系：a@b.c, X@Y.Z; a@b.c";
  // The charset in the Content-Type makes this page UTF-8; the other two pages give none and fall
  // back to GBK.
  server.Serve("/page", {200, "text/html; charset=utf-8", page});
  // The 404 body is 36 bytes, and an error page is still searched for addresses.
  server.Serve("/gone", {404, "text/html", "Gone. Write to webmaster@example.org"});
  server.Serve("/long", {200, "text/html", "first@x.org " + std::string(200, '.') + " late@x.org"});
  // Nothing listens on this port, so the fetch fails and the harvest has status 0, no body and no
  // addresses.
  const testing::ClosedPort closed = testing::UnusedPort();
  struct Row {
    const char* name;
    std::string url;
    std::int64_t maxBodyBytes;
    bool fetched;  // outcome.ok()
    long status;
    std::size_t bodyBytes;
    bool cut;
    const char* charset;
    std::vector<std::string> addresses;  // UTF-8
  };
  const std::vector<Row> rows = {
      {"addresses in page order, repeats kept",
       server.Url("/page"),
       kDefaultPageBound,
       true,
       200,
       page.size(),
       false,
       "UTF-8",
       {"a@b.c", "X@Y.Z", "a@b.c"}},
      {"an error page is searched too",
       server.Url("/gone"),
       kDefaultPageBound,
       true,
       404,
       36,
       false,
       "GBK",
       {"webmaster@example.org"}},
      {"cut at the bound: only what was read",
       server.Url("/long"),
       20,
       true,
       200,
       20,
       true,
       "GBK",
       {"first@x.org"}},
      {"a failed fetch is the empty page",
       "http://127.0.0.1:" + std::to_string(closed.port()) + "/",
       kDefaultPageBound,
       false,
       0,
       0,
       false,
       "GBK",
       {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PageOptions options;
    options.maxBodyBytes = row.maxBodyBytes;
    const PageHarvest harvest = HarvestUrl(GbkFromUtf8(row.url), options);
    EXPECT_EQ(harvest.outcome.ok(), row.fetched);
    EXPECT_EQ(harvest.outcome.httpStatus, row.status);
    EXPECT_EQ(harvest.bodyBytes, row.bodyBytes);
    EXPECT_EQ(harvest.cut, row.cut);
    // The cut is reported both on the harvest and on its outcome, and the two must agree.
    EXPECT_EQ(harvest.outcome.cut, row.cut);
    ASSERT_NE(harvest.charset.encoding, nullptr);
    EXPECT_EQ(harvest.charset.encoding->name, row.charset);
    // No encoding is set in options, so the charset always comes from the page or the default.
    EXPECT_FALSE(harvest.encodingGiven);
    // The body was handed on to the decoding, not kept beside the addresses.
    EXPECT_TRUE(harvest.outcome.bodyText.empty());
    ASSERT_TRUE(harvest.addresses.ok()) << harvest.addresses.error();
    EXPECT_EQ(harvest.addresses.texts(), Texts(row.addresses));
  }
}

TEST_F(PageHarvestTest, SavedBytesAreReadAsAPageWithoutContentType) {
  const std::string utf16 = std::string("\xFF\xFEu\0@\0v\0.\0w\0", 12);
  // A meta that declares gbk, followed by UTF-16LE text. The second row using it shows that a
  // given encoding replaces the meta's choice while the source still reads kMeta.
  const std::string metaGbk = "<meta charset=\"gbk\">" + std::string("a\0@\0b\0.\0c\0", 10);
  struct Row {
    const char* name;
    std::string bytes;
    bool cut;
    const char* given;  // --encoding, or null
    const char* charset;
    CharsetSource source;
    std::vector<std::string> addresses;
  };
  const std::vector<Row> rows = {
      {"plain bytes",
       "mail x@y.z or x@y.z",
       false,
       nullptr,
       "GBK",
       CharsetSource::kDefault,
       {"x@y.z", "x@y.z"}},
      {"UTF-8 bytes",
       "联系：me@example.cn",
       false,
       nullptr,
       "UTF-8",
       CharsetSource::kUtf8Bytes,
       {"me@example.cn"}},
      {"byte-order mark",
       utf16,
       false,
       nullptr,
       "UTF-16LE",
       CharsetSource::kByteOrderMark,
       {"u@v.w"}},
      // Read as GBK the text ends at the first zero byte; read as the encoding given it shows.
      {"meta", metaGbk, false, nullptr, "GBK", CharsetSource::kMeta, {}},
      {"the encoding given over the meta",
       metaGbk,
       false,
       "utf-16le",
       "UTF-16LE",
       CharsetSource::kMeta,
       {"a@b.c"}},
      {"cut, as the caller read it",
       "a@b.c",
       true,
       nullptr,
       "GBK",
       CharsetSource::kDefault,
       {"a@b.c"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PageOptions options;
    if (row.given != nullptr) options.encoding = EncodingForLabel(row.given);
    // Built from data and size, so the zero bytes of the UTF-16 rows are not cut off.
    Text bytes(row.bytes.data(), row.bytes.size());
    // The cut flag is whatever the caller reports; bodyBytes is always the full length of the
    // bytes handed in.
    const PageHarvest harvest = HarvestSavedPage(std::move(bytes), row.cut, options);
    EXPECT_EQ(harvest.bodyBytes, row.bytes.size());
    EXPECT_EQ(harvest.cut, row.cut);
    // Saved bytes have no HTTP exchange, so the status stays 0.
    EXPECT_EQ(harvest.outcome.httpStatus, 0);
    ASSERT_NE(harvest.charset.encoding, nullptr);
    EXPECT_EQ(harvest.charset.encoding->name, row.charset);
    EXPECT_EQ(harvest.charset.source, row.source);
    EXPECT_EQ(harvest.encodingGiven, row.given != nullptr);
    ASSERT_TRUE(harvest.addresses.ok()) << harvest.addresses.error();
    EXPECT_EQ(harvest.addresses.texts(), Texts(row.addresses));
  }
}

// What the front ends tell apart when a page gives no address: a search that ran and found none,
// and one that could not run (each says its own message).
TEST_F(PageHarvestTest, ASearchThatFoundNoneIsToldFromOneThatCouldNotRun) {
  const PageHarvest found = HarvestSavedPage(Text("a@b.c"), false);
  ASSERT_TRUE(found.addresses.ok());
  EXPECT_EQ(found.addresses.texts().size(), 1u);
  const PageHarvest none = HarvestSavedPage(Text("no address"), false);
  ASSERT_TRUE(none.addresses.ok());
  EXPECT_TRUE(none.addresses.texts().empty());
  // While `missing` is alive, the same page that found one address gives a failed search with a
  // non-empty error.
  RegexObject::MissingComponentForTesting missing;
  const PageHarvest unsearched = HarvestSavedPage(Text("a@b.c"), false);
  EXPECT_FALSE(unsearched.addresses.ok());
  EXPECT_FALSE(unsearched.addresses.error().empty());
  EXPECT_TRUE(unsearched.addresses.texts().empty());
}

}  // namespace
}  // namespace vantrel
