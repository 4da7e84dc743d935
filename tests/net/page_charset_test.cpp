/*
 * Checks the page-charset path: label lookup, iconv support for each encoding, the charset of the
 * last Content-Type line, the meta prescan, the order in which ChoosePageCharset picks an encoding
 * and its source, and the code page 936 text DecodePageText produces. Each test runs a table of
 * rows under SCOPED_TRACE so a failure names its row. One contact string, in UTF-8 and converted
 * to GBK, is the non-ASCII sample shared by the tests.
 */
#include "net/page_charset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "net/encoding_labels.h"
#include "net/meta_prescan.h"
#include "tests/net/test_platform.h"
#include "text/codepage.h"

namespace vantrel {
namespace {

// "联系邮箱：admin@example.com" in UTF-8 and in GBK.
const std::string kUtf8Contact =
    "\xE8\x81\x94\xE7\xB3\xBB\xE9\x82\xAE\xE7\xAE\xB1\xEF\xBC\x9A"
    "admin@example.com";
// Built from kUtf8Contact, which is defined above it and so is initialized first within this file;
// the GBK rows below rely on this conversion being right.
const std::string kGbkContact = std::string(View(GbkFromUtf8(kUtf8Contact)));

// A null encoding becomes "(none)", so rows can expect no match as a string and a failure prints a
// name either way.
std::string NameOf(const Encoding* encoding) {
  return encoding == nullptr ? "(none)" : std::string(encoding->name);
}

// Rows show that lookup ignores case, trims surrounding tabs, spaces, CR and LF, and folds aliases
// to one encoding; labels outside the table, a blank inside a label and the empty label all give
// null.
TEST(EncodingLabelsTest, LabelsNameTheEncodingsOfTheLabelTable) {
  struct Row {
    const char* label;
    const char* encoding;  // "(none)": the label names nothing
  };
  const Row rows[] = {
      {"latin1", "windows-1252"},
      {"ISO-8859-1", "windows-1252"},
      {"ascii", "windows-1252"},
      {"us-ascii", "windows-1252"},
      {"gb2312", "GBK"},
      {"GBK", "GBK"},
      {"x-gbk", "GBK"},
      {"chinese", "GBK"},
      {"gb18030", "gb18030"},
      {" \tutf-8\r\n", "UTF-8"},
      {"UTF8", "UTF-8"},
      {"utf-16", "UTF-16LE"},
      {"unicodefffe", "UTF-16BE"},
      {"sjis", "Shift_JIS"},
      {"ks_c_5601-1987", "EUC-KR"},
      {"iso-8859-9", "windows-1254"},
      {"tis-620", "windows-874"},
      {"hz-gb-2312", "replacement"},
      {"x-user-defined", "x-user-defined"},
      // Not in the table, however common elsewhere.
      {"cp936", "(none)"},
      {"euc-cn", "(none)"},
      {"utf-32", "(none)"},
      {"utf-8x", "(none)"},
      {"utf -8", "(none)"},
      {"", "(none)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_EQ(NameOf(EncodingForLabel(row.label)), row.encoding);
  }
}

// Each listed name must be found with an iconv name, and converting a two-character sample to GBK
// must succeed and keep the first character; for a code page the platform reports missing,
// conversion must instead fail.
TEST(EncodingLabelsTest, IconvDecodesEveryEncodingOfTheTable) {
  const char* const names[] = {
      "UTF-8",        "IBM866",       "ISO-8859-2",   "ISO-8859-3",     "ISO-8859-4",
      "ISO-8859-5",   "ISO-8859-6",   "ISO-8859-7",   "ISO-8859-8",     "ISO-8859-8-I",
      "ISO-8859-10",  "ISO-8859-13",  "ISO-8859-14",  "ISO-8859-15",    "ISO-8859-16",
      "KOI8-R",       "KOI8-U",       "macintosh",    "windows-874",    "windows-1250",
      "windows-1251", "windows-1252", "windows-1253", "windows-1254",   "windows-1255",
      "windows-1256", "windows-1257", "windows-1258", "x-mac-cyrillic", "GBK",
      "gb18030",      "Big5",         "EUC-JP",       "ISO-2022-JP",    "Shift_JIS",
      "EUC-KR",       "UTF-16BE",     "UTF-16LE"};
  // Read once before the loop; a listed encoding that does convert fails this test rather than
  // being skipped.
  const std::vector<std::string_view> missing = testing::MissingCodePages();
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const Encoding* encoding = EncodingNamed(name);
    ASSERT_NE(encoding, nullptr);
    ASSERT_NE(encoding->iconvName, nullptr);
    // "ab": iconv knows the name when the "a" comes out. (Only the "a" is compared: windows-1258's
    // decoder holds the last character back, and the converter does not flush it.)
    const bool wide = encoding->name.starts_with("UTF-16");
    // The UTF-16 samples hold the same "ab" in two bytes a character, low byte first for LE and
    // zero byte first for BE, so one first-character check fits every encoding.
    const std::string sample = !wide                          ? std::string("ab")
                               : encoding->name == "UTF-16LE" ? std::string("a\0b\0", 4)
                                                              : std::string("\0a\0b", 4);
    // A page naming an encoding this platform cannot convert is read as if it named none.
    if (std::find(missing.begin(), missing.end(), encoding->name) != missing.end()) {
      EXPECT_FALSE(ConvertToGbk(sample, encoding->iconvName));
      continue;
    }
    const std::optional<Text> out = ConvertToGbk(sample, encoding->iconvName);
    ASSERT_TRUE(out) << encoding->name;
    EXPECT_EQ(out->substr(0, 1), MakeText("a"));
  }
}

// Rows show that header and parameter names match in any case, blanks around "=" are allowed,
// quotes are removed and a charset later in the parameter list is found; a similar name such as
// xcharset or another header does not count. Only the last Content-Type line is read, so one
// without a charset gives empty even after one with it.
TEST(ContentTypeCharsetLabelTest, ReadsTheCharsetOfTheLastContentTypeLine) {
  struct Row {
    const char* name;
    const char* headers;
    const char* label;
  };
  const Row rows[] = {
      {"plain", "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n\r\n", "utf-8"},
      {"quoted", "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=\"GBK\"\r\n", "GBK"},
      {"any case and blanks", "HTTP/1.1 200 OK\r\ncontent-TYPE:text/html;CharSet = Big5\r\n",
       "Big5"},
      {"second parameter", "Content-Type: text/html; q=1; charset=koi8-r", "koi8-r"},
      {"no charset", "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n", ""},
      {"no Content-Type", "HTTP/1.1 200 OK\r\nX-Charset: charset=utf-8\r\n", ""},
      {"not a charset parameter", "HTTP/1.1 200 OK\r\nContent-Type: text/html; xcharset=koi8-r\r\n",
       ""},
      {"last line wins", "Content-Type: text/html; charset=utf-8\r\nContent-Type: text/html\r\n",
       ""},
      {"no response: blanks", "                                        ", ""},
      {"empty", "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ContentTypeCharsetLabel(MakeText(row.headers)), row.label);
  }
}

// The prescan accepts charset, or http-equiv with content in either order, in any case and after
// "/". Meta text inside comments, attribute values or plain text, a metadata tag, an unfinished
// tag and anything from kPrescanBytes on give nothing. The first declaration naming a known
// encoding wins; UTF-16 labels become UTF-8 and x-user-defined becomes windows-1252.
TEST(MetaPrescanTest, FindsTheDeclarationABrowserWouldFind) {
  struct Row {
    const char* name;
    std::string head;
    const char* encoding;
  };
  const Row rows[] = {
      {"meta charset", "<html><head><meta charset=\"utf-8\"></head>", "UTF-8"},
      {"unquoted, upper case", "<HTML><HEAD><META CHARSET=UTF-8>", "UTF-8"},
      {"slash before the attribute", "<meta/charset=gb2312>", "GBK"},
      {"http-equiv and content",
       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\" />", "GBK"},
      {"content before http-equiv",
       "<meta content='text/html; charset=\"big5\"' http-equiv=content-type>", "Big5"},
      {"content without http-equiv", "<meta content=\"text/html; charset=utf-8\">", "(none)"},
      {"single quotes", "<meta charset='windows-1252'>", "windows-1252"},
      {"first meta without one", "<meta name=\"x\" content=\"y\"><meta charset=\"big5\">", "Big5"},
      {"unknown label, then a known one", "<meta charset=\"x-nothing\"><meta charset=koi8-r>",
       "KOI8-R"},
      {"the first of two charset attributes", "<meta charset=koi8-r charset=utf-8>", "KOI8-R"},
      {"UTF-16 means UTF-8", "<meta charset=\"utf-16\">", "UTF-8"},
      {"UTF-16BE in content means UTF-8",
       "<meta http-equiv=content-type content=\"text/html;charset=utf-16be\">", "UTF-8"},
      {"x-user-defined means windows-1252", "<meta charset=x-user-defined>", "windows-1252"},
      {"inside a comment", "<!-- <meta charset=\"utf-8\"> --><meta charset=big5>", "Big5"},
      {"inside another tag's attribute", "<div title=\"<meta charset=utf-8>\">", "(none)"},
      {"in text, not a tag", "<p>charset=utf-8</p>", "(none)"},
      {"metadata is no meta", "<metadata charset=utf-8>", "(none)"},
      {"unfinished tag", "<meta charset=\"utf-8", "(none)"},
      {"past the first 1024 bytes", std::string(kPrescanBytes, ' ') + "<meta charset=utf-8>",
       "(none)"},
      {"none", "<html><body>hello</body></html>", "(none)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(NameOf(PrescanForMetaEncoding(row.head)), row.encoding);
  }
}

// Order checked: a byte-order mark first; then a Content-Type label the table knows, with an
// unknown label falling through to the meta; then bytes that are valid UTF-8 to the end or to a
// zero byte; otherwise GBK with kDefault, which also covers ASCII-only, cut-off UTF-8 and empty
// bodies.
TEST(ChoosePageCharsetTest, TakesTheBomThenTheHeaderThenTheMetaThenTheBytes) {
  struct Row {
    const char* name;
    std::string body;
    std::string headers;
    const char* encoding;
    CharsetSource source;
  };
  // A bare header line without a status line, which the charset reader accepts.
  const std::string gbkHeader = "Content-Type: text/html; charset=gbk";
  const Row rows[] = {
      {"UTF-8 mark over the header",
       "\xEF\xBB\xBF"
       "abc",
       gbkHeader, "UTF-8", CharsetSource::kByteOrderMark},
      {"UTF-16LE mark",
       "\xFF\xFE"
       "a",
       gbkHeader, "UTF-16LE", CharsetSource::kByteOrderMark},
      {"UTF-16BE mark",
       "\xFE\xFF"
       "a",
       "", "UTF-16BE", CharsetSource::kByteOrderMark},
      {"header over meta", "<meta charset=utf-8>", gbkHeader, "GBK", CharsetSource::kContentType},
      {"unknown header label: meta", "<meta charset=utf-8>",
       "Content-Type: text/html; charset=x-no-such-set", "UTF-8", CharsetSource::kMeta},
      {"UTF-8 by its bytes", kUtf8Contact, "Content-Type: text/html", "UTF-8",
       CharsetSource::kUtf8Bytes},
      {"UTF-8 bytes up to a zero byte", kUtf8Contact + std::string("\0\xFF", 2), "", "UTF-8",
       CharsetSource::kUtf8Bytes},
      // The last byte of the page ends a character of two, three and four bytes.
      {"UTF-8 ending in a 2-byte character", "x@y.z caf\xC3\xA9", "", "UTF-8",
       CharsetSource::kUtf8Bytes},
      {"UTF-8 ending in a 3-byte character", "x@y.z \xE8\x81\x94\xE7\xB3\xBB", "", "UTF-8",
       CharsetSource::kUtf8Bytes},
      {"UTF-8 ending in a 4-byte character", "x@y.z \xF0\x9F\x98\x80", "", "UTF-8",
       CharsetSource::kUtf8Bytes},
      {"UTF-8 cut inside its last character", "x@y.z \xE8\x81\x94\xE7\xB3", "", "GBK",
       CharsetSource::kDefault},
      {"UTF-8 cut inside a 4-byte character", "x@y.z \xF0\x9F\x98", "", "GBK",
       CharsetSource::kDefault},
      {"GBK bytes", kGbkContact, "", "GBK", CharsetSource::kDefault},
      {"ASCII", "abc@example.com", "", "GBK", CharsetSource::kDefault},
      {"empty", "", "", "GBK", CharsetSource::kDefault},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const PageCharset chosen = ChoosePageCharset(row.body, MakeText(row.headers));
    EXPECT_EQ(NameOf(chosen.encoding), row.encoding);
    // Compared by name, so a failing row reports both source names.
    EXPECT_EQ(CharsetSourceName(chosen.source), CharsetSourceName(row.source));
  }
}

// Rows show a UTF-8 mark dropped, UTF-16 with either mark and the bare utf-16 label read
// little-endian, characters without a code page 936 form becoming "?", the replacement encoding
// giving a single "?", and a zero byte ending the text whether or not it was converted. A UTF-16
// meta on an ASCII page is read as UTF-8, so the bytes come out unchanged.
TEST(DecodePageTextTest, DecodesByTheChosenEncoding) {
  const std::string gbkText = kGbkContact;
  struct Row {
    const char* name;
    std::string body;
    std::string headers;
    std::string expected;  // code page 936
  };
  const Row rows[] = {
      // Read as code page 936, "：" in UTF-8 ends in a lead byte that swallows the "a" of "admin".
      {"UTF-8 by header", kUtf8Contact, "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=UTF-8",
       gbkText},
      {"UTF-8 by meta", "<meta charset=\"utf-8\">" + kUtf8Contact, "",
       "<meta charset=\"utf-8\">" + gbkText},
      {"UTF-8 by its bytes", kUtf8Contact, "HTTP/1.1 200 OK\r\nContent-Type: text/html", gbkText},
      {"UTF-8 ending in a 2-byte character", "x@y.z caf\xC3\xA9", "", "x@y.z caf\xA8\xA6"},
      {"UTF-8 ending in a 3-byte character", "x@y.z " + kUtf8Contact.substr(0, 12), "",
       "x@y.z " + gbkText.substr(0, 8)},
      // Outside the BMP: a surrogate pair, each half without a code-page 936 form.
      {"UTF-8 ending in a 4-byte character", "x@y.z \xF0\x9F\x98\x80", "", "x@y.z ??"},
      {"UTF-8 byte-order mark dropped", "\xEF\xBB\xBF" + kUtf8Contact, "", gbkText},
      {"UTF-8 mark over a GBK label", "\xEF\xBB\xBF" + kUtf8Contact,
       "Content-Type: text/html; charset=gbk", gbkText},
      {"UTF-16LE with a mark",
       std::string("\xFF\xFE"
                   "a\0@\0b\0.\0c\0",
                   12),
       "", "a@b.c"},
      {"UTF-16BE with a mark", std::string("\xFE\xFF\0a\0@\0b\0.\0c", 12), "", "a@b.c"},
      {"utf-16 label is little-endian", std::string("a\0@\0b\0.\0c\0", 10),
       "Content-Type: text/plain; charset=utf-16", "a@b.c"},
      {"ASCII page with a wrong UTF-16 meta", "<meta charset=\"utf-16\">abc@example.com", "",
       "<meta charset=\"utf-16\">abc@example.com"},
      {"GBK page as it is", gbkText, "Content-Type: text/html; charset=gbk", gbkText},
      {"GB2312 label on GBK bytes", gbkText, "Content-Type: text/html; charset=GB2312", gbkText},
      {"no sign at all", gbkText, "", gbkText},
      {"latin1 is windows-1252", "caf\xE9 \x80 x@y.z", "Content-Type: text/html; charset=latin1",
       std::string("caf\xA8\xA6 \x80 x@y.z")},
      {"unmappable becomes ?", "\xE2\x82\xAC\xE2\x98\x83 a@b.c",
       "Content-Type: text/html; charset=utf-8", std::string("\x80? a@b.c")},
      {"header outranks meta", "<meta charset=\"utf-8\">" + gbkText,
       "Content-Type: text/html; charset=gbk", "<meta charset=\"utf-8\">" + gbkText},
      {"unknown label is ignored", kUtf8Contact, "Content-Type: text/html; charset=x-no-such-set",
       gbkText},
      {"replacement encoding", "a@b.c", "Content-Type: text/html; charset=iso-2022-kr", "?"},
      {"x-user-defined", "a\x80@b.c", "Content-Type: text/html; charset=x-user-defined", "a?@b.c"},
      {"zero byte ends the text", std::string("a@b.c\0x@y.z", 11), "", "a@b.c"},
      {"zero byte ends UTF-8 text", kUtf8Contact + std::string("\0\xFF", 2), "", gbkText},
      {"zero byte ends a converted ASCII text", std::string("a@b.c\0x@y.z", 11),
       "Content-Type: text/html; charset=utf-8", "a@b.c"},
      {"empty body", "", "Content-Type: text/html; charset=utf-8", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The same choice as ChoosePageCharsetTest feeds the decoder, so a failing row may come from
    // either the choice or the conversion.
    const PageCharset charset = ChoosePageCharset(row.body, MakeText(row.headers));
    EXPECT_EQ(DecodePageText(MakeText(row.body), charset), MakeText(row.expected));
  }
}

}  // namespace
}  // namespace vantrel
