// The roads a page takes to the search, side by side: what the harvest finds in a page (its own
// bytes for an ASCII-safe encoding, the byte image for GBK, a conversion for the rest) must be what
// converting the page to code page 936, "?" for every character the code page lacks, and searching
// that text finds. Among the pages, the traps a look-alike conversion falls into: "x²@y.com" is no
// "x2@y.com", "Ýo@z.com" no "Yo@z.com", a soft hyphen no "-".
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/harvest/page_harvest.h"
#include "match/find_emails.h"
#include "net/encoding_labels.h"
#include "net/page_charset.h"
#include "net/web_visit.h"
#include "tests/net/loopback_http_server.h"
#include "tests/net/test_platform.h"

namespace vantrel {
namespace {

using testing::LoopbackHttpServer;

// Bytes written as a literal, zero bytes included.
template <std::size_t N>
std::string Bytes(const char (&literal)[N]) {
  return std::string(literal, N - 1);
}

std::vector<Text> Texts(const std::vector<std::string>& ascii) {
  return std::vector<Text>(ascii.begin(), ascii.end());
}

bool Holds(const std::vector<std::string_view>& names, const Encoding& encoding) {
  return std::find(names.begin(), names.end(), encoding.name) != names.end();
}

bool PlatformConverts(const Encoding& encoding) {
  return !Holds(testing::MissingCodePages(), encoding);
}

// The second road: the page converted whole to code-page 936 text and that text searched.
FoundMatches ConvertedAndSearched(const std::string& body, const Text& headers) {
  const PageCharset charset = ChoosePageCharset(body, headers);
  return FindEmails(DecodePageText(MakeText(body), charset));
}

struct Row {
  const char* name;
  const char* label;  // the Content-Type's charset
  std::string body;
  PageRoad road;
  std::vector<std::string> addresses;
};

const Row kRows[] = {
    // ASCII-safe encodings: the page's own bytes.
    {"UTF-8 look-alikes",
     "utf-8",
     "x\xC2\xB2@y.com \xC3\x9Do@z.com me@ex\xC2\xAD"
     "ample.com ok@fine.com",
     PageRoad::kOwnBytes,
     {"o@z.com", "ok@fine.com"}},
    {"windows-1252 look-alikes",
     "windows-1252",
     "x\xB2@y.com \xDDo@z.com me@ex\xAD"
     "ample.com ok@fine.com",
     PageRoad::kOwnBytes,
     {"o@z.com", "ok@fine.com"}},
    {"latin1 names windows-1252",
     "latin1",
     "x\xB2@y.com \xDDo@z.com",
     PageRoad::kOwnBytes,
     {"o@z.com"}},
    {"us-ascii names windows-1252",
     "us-ascii",
     "a\xE9z@x.com ok@x.com",
     PageRoad::kOwnBytes,
     {"z@x.com", "ok@x.com"}},
    {"ISO-8859-2 s caron", "iso-8859-2", "pr\xB9s@m.cz", PageRoad::kOwnBytes, {"s@m.cz"}},
    {"ISO-8859-15 euro sign", "iso-8859-15", "\xA4x@y.eu", PageRoad::kOwnBytes, {"x@y.eu"}},
    // Cyrillic a is in code page 936, as a character of two high bytes.
    {"KOI8-R Cyrillic",
     "koi8-r",
     "\xC1"
     "dmin@x.ru",
     PageRoad::kOwnBytes,
     {"dmin@x.ru"}},
    {"windows-1251 Cyrillic", "windows-1251", "\xE0z@c.ru", PageRoad::kOwnBytes, {"z@c.ru"}},
    {"macintosh sharp s", "macintosh", "gru\xA7x@y.de", PageRoad::kOwnBytes, {"x@y.de"}},
    {"windows-874 Thai", "windows-874", "\xA1z@y.th", PageRoad::kOwnBytes, {"z@y.th"}},
    {"EUC-JP kana, half-width kana, JIS X 0212",
     "euc-jp",
     "\xA4\xA2x@y.jp \x8E\xB1z@y.jp \x8F\xB0\xA1w@y.jp",
     PageRoad::kOwnBytes,
     {"x@y.jp", "z@y.jp", "w@y.jp"}},
    {"x-user-defined", "x-user-defined", "a\x80z@c.de", PageRoad::kOwnBytes, {"z@c.de"}},
    // Composing "e" and the acute after it would drop the "e" the bytes hold.
    {"UTF-8 combining mark after a letter",
     "utf-8",
     "ab@x.ce\xCC\x81 ",
     PageRoad::kOwnBytes,
     {"ab@x.ce"}},
    // U+4E02 is 81 40 in code page 936: its second byte "@" is no "@" of the page.
    {"UTF-8 character whose code ends in @",
     "utf-8",
     "a\xE4\xB8\x82z@x.com \xE4\xB8\x82@y.com",
     PageRoad::kOwnBytes,
     {"z@x.com"}},
    {"UTF-8 outside the BMP",
     "utf-8",
     "x\xF0\x9F\x98\x80y@z.com",
     PageRoad::kOwnBytes,
     {"y@z.com"}},
    {"UTF-8 bytes that are no character",
     "utf-8",
     "a\xFFz@c.de \xE4\xB8q@c.de",
     PageRoad::kOwnBytes,
     {"z@c.de", "q@c.de"}},
    {"UTF-8 byte-order mark",
     "utf-8",
     "\xEF\xBB\xBF"
     "a@b.cc",
     PageRoad::kOwnBytes,
     {"a@b.cc"}},
    {"a zero byte ends the page",
     "utf-8",
     Bytes("a@b.cc\0x@y.zz"),
     PageRoad::kOwnBytes,
     {"a@b.cc"}},
    {"an ASCII page in Big5", "big5", "a@b.cc", PageRoad::kOwnBytes, {"a@b.cc"}},
    // GBK by every label: the byte image.
    {"GBK, a second byte @",
     "gbk",
     "\xD6\xD0"
     "a@b.cn \x81\x40x@y.cn \xA1@b.cn",
     PageRoad::kByteImage,
     {"a@b.cn", "x@y.cn"}},
    {"gb2312 names GBK", "gb2312", "\xB0\x61@c.cn a\xB0z@c.cn", PageRoad::kByteImage, {}},
    // The rest: converted in the page's buffer.
    {"GB18030 four bytes with digits",
     "gb18030",
     "x\x81\x30\x81\x30@y.cn ok@y.cn",
     PageRoad::kConversion,
     {"ok@y.cn"}},
    {"Big5 second byte a",
     "big5",
     "ab\xA4\x61@c.tw x\xA4\x40y@c.tw",
     PageRoad::kConversion,
     {"y@c.tw"}},
    {"Shift_JIS second byte a, half-width kana",
     "shift_jis",
     "ab\x83\x61@c.jp \xB1z@c.jp",
     PageRoad::kConversion,
     {"z@c.jp"}},
    {"EUC-KR is code page 949",
     "euc-kr",
     "ab\x81\x61@c.kr \xB0\xA1z@c.kr",
     PageRoad::kConversion,
     {"z@c.kr"}},
    {"UTF-16LE look-alike",
     "utf-16le",
     Bytes("x\0\xB2\0@\0y\0.\0c\0o\0m\0 \0o\0k\0@\0f\0.\0c\0o\0m\0"),
     PageRoad::kConversion,
     {"ok@f.com"}},
    {"UTF-16BE outside the BMP",
     "utf-16be",
     Bytes("\xD8\x3D\xDE\0\0a\0@\0b\0.\0c\0c"),
     PageRoad::kConversion,
     {"a@b.cc"}},
    {"UTF-16LE lone surrogate keeps the units in step",
     "utf-16le",
     Bytes("\x3D\xD8"
           "a\0@\0b\0.\0c\0c\0"),
     PageRoad::kConversion,
     {"a@b.cc"}},
    {"ISO-2022-JP escapes",
     "iso-2022-jp",
     "ab\x1B$B$\"\x1B(Bc@d.jp",
     PageRoad::kConversion,
     {"c@d.jp"}},
};

class PageRoadsTest : public ::testing::Test {
 protected:
  void SetUp() override { WebVisitGlobalInit(); }
};

TEST_F(PageRoadsTest, EveryRoadFindsWhatTheConvertedPageHolds) {
  LoopbackHttpServer server;
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const Encoding* encoding = EncodingForLabel(row.label);
    ASSERT_NE(encoding, nullptr);
    const std::string contentType = std::string("text/html; charset=") + row.label;
    server.Serve("/page", {200, contentType, row.body});
    const PageHarvest harvest = HarvestUrl(MakeText(server.Url("/page")));
    ASSERT_TRUE(harvest.addresses.ok()) << harvest.addresses.error();
    EXPECT_EQ(harvest.charset.encoding, encoding);
    if (!PlatformConverts(*encoding)) continue;  // read as GBK there; not what the row is about
    EXPECT_EQ(harvest.road, row.road);
    EXPECT_EQ(harvest.addresses.texts(), Texts(row.addresses));
    const FoundMatches converted =
        ConvertedAndSearched(row.body, MakeText("Content-Type: " + contentType));
    ASSERT_TRUE(converted.ok()) << converted.error();
    EXPECT_EQ(converted.texts(), Texts(row.addresses));
  }
}

// Each byte of 0x80 or above, alone and followed by another high byte, before each kind of ASCII
// byte an address may hold: in every ASCII-safe encoding no such sequence takes the ASCII byte
// into a character, so the page's own bytes and its conversion find the same addresses.
TEST_F(PageRoadsTest, NoHighByteOfAnAsciiSafeEncodingTakesAnAsciiByte) {
  const std::string after = "a1_.-+@Z";
  std::string page;
  for (int high = 0x80; high <= 0xFF; ++high) {
    for (const int second : {-1, 0xA1, 0xB0, 0xFE}) {
      for (const char c : after) {
        page += "q";
        page += static_cast<char>(high);
        if (second >= 0) page += static_cast<char>(second);
        page += c;
        page += "z@x.cn ";
      }
    }
  }
  for (const char* name :
       {"UTF-8",         "IBM866",       "ISO-8859-2",   "ISO-8859-3",     "ISO-8859-4",
        "ISO-8859-5",    "ISO-8859-6",   "ISO-8859-7",   "ISO-8859-8",     "ISO-8859-8-I",
        "ISO-8859-10",   "ISO-8859-13",  "ISO-8859-14",  "ISO-8859-15",    "ISO-8859-16",
        "KOI8-R",        "KOI8-U",       "macintosh",    "windows-874",    "windows-1250",
        "windows-1251",  "windows-1252", "windows-1253", "windows-1254",   "windows-1255",
        "windows-1256",  "windows-1257", "windows-1258", "x-mac-cyrillic", "EUC-JP",
        "x-user-defined"}) {
    SCOPED_TRACE(name);
    const Encoding* encoding = EncodingNamed(name);
    ASSERT_NE(encoding, nullptr);
    EXPECT_TRUE(IsAsciiSafe(encoding->layout));
    if (!PlatformConverts(*encoding) || Holds(testing::ConvertersTakingAsciiBytes(), *encoding))
      continue;
    const PageCharset charset{encoding, CharsetSource::kContentType, 0};
    PageOptions options;
    options.encoding = encoding;
    const PageHarvest harvest = HarvestSavedPage(MakeText(page), false, options);
    ASSERT_EQ(harvest.road, PageRoad::kOwnBytes);
    const FoundMatches converted = FindEmails(DecodePageText(MakeText(page), charset));
    ASSERT_TRUE(converted.ok());
    // One address a piece; a conversion that took an ASCII byte into a character would differ
    // from the own bytes there.
    EXPECT_EQ(harvest.addresses.texts().size(), std::size_t{128 * 4 * 8});
    EXPECT_EQ(harvest.addresses.texts(), converted.texts());
  }
}

}  // namespace
}  // namespace vantrel
