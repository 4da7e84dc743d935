// The harvest's reading of an address, as people type and paste them: what is sent (host, port,
// request target, credentials) and what is refused, and why.
#include "net/fetch_address.h"

#include <gtest/gtest.h>

#include <string>

#include "net/url.h"
#include "text/codepage.h"

namespace vantrel {
namespace {

struct Read {
  const char* name;
  std::string typed;  // UTF-8; the reading gets it in code page 936, as the windows hold it
  std::string url;    // FetchAddress::Url(): scheme, host, port, target
  int port;
  std::string path;  // UTF-8 of the bytes kept
};

TEST(ReadFetchAddress, ReadsAddressesAsABrowserDoes) {
  const Read reads[] = {
      {"plain", "http://127.0.0.1:8080/a.html", "http://127.0.0.1:8080/a.html", 8080, "/a.html"},
      {"the fragment stays at home", "http://127.0.0.1:8080/a.html#contact",
       "http://127.0.0.1:8080/a.html", 8080, "/a.html"},
      {"a fragment after a query", "http://h.test/p?x=1#top", "http://h.test/p?x=1", 80, "/p?x=1"},
      {"blanks and a pasted line end around it", " \thttp://h.test/page.html \r\n",
       "http://h.test/page.html", 80, "/page.html"},
      {"ideographic spaces around it", "\u3000http://h.test/页\u3000", "http://h.test/%D2%B3", 80,
       "/页"},
      {"an ideographic space inside stays", "http://h.test/a\u3000b", "http://h.test/a%A1%A1b", 80,
       "/a\u3000b"},
      {"a line break inside, as pasted from a mail", "http://h.test/long/\r\npath",
       "http://h.test/long/path", 80, "/long/path"},
      {"no scheme", "shop.example.com/page", "http://shop.example.com/page", 80, "/page"},
      {"a host and port without a scheme", "localhost:8080", "http://localhost:8080/", 8080, "/"},
      {"scheme and host in capitals", "HTTPS://Shop.Example.COM", "https://shop.example.com/", 443,
       "/"},
      {"slashes missing after the scheme", "http:h.test/x", "http://h.test/x", 80, "/x"},
      {"a slash too many", "http:///h.test/x", "http://h.test/x", 80, "/x"},
      {"port 0 is the scheme's", "https://h.test:0/", "https://h.test/", 443, "/"},
      {"the scheme's own port left out", "http://h.test:80/", "http://h.test/", 80, "/"},
      {"a blank in the path", "http://h.test/a b?q=1 2", "http://h.test/a%20b?q=1%202", 80,
       "/a b?q=1 2"},
      {"an IPv6 literal", "http://[::1]:8080/p", "http://[::1]:8080/p", 8080, "/p"},
      {"an IPv6 literal without a port", "https://[::1]/", "https://[::1]/", 443, "/"},
      {"an international name", "http://例子.测试/联系",
       "http://xn--fsqu00a.xn--0zwm56d/%C1%AA%CF%B5", 80, "/联系"},
      {"user information", "http://user:pa%40ss@h.test/x", "http://h.test/x", 80, "/x"},
  };
  for (const Read& read : reads) {
    SCOPED_TRACE(read.name);
    const StepResult<FetchAddress> address = ReadFetchAddress(GbkFromUtf8(read.typed));
    ASSERT_TRUE(address.ok()) << address.error().text;
    EXPECT_EQ(address.value().Url(), read.url);
    EXPECT_EQ(address.value().port, read.port);
    EXPECT_EQ(address.value().secure, read.url.starts_with("https:"));
    EXPECT_EQ(address.value().path, GbkFromUtf8(read.path));
  }
}

// The command line's arguments are UTF-8: a name may hold characters code page 936 lacks, and a
// path character it lacks goes out as percent-encoded UTF-8 instead of "?".
TEST(ReadFetchAddress, ReadsUtf8AddressesWithEveryCharacter) {
  struct Case {
    const char* name;
    std::string typed;
    std::string url;
    std::string path;  // the bytes that go out
  } cases[] = {
      {"blanks and ideographic spaces around it", "\u3000 http://h.test/页\u3000\r\n",
       "http://h.test/%D2%B3", "/\xD2\xB3"},
      {"a name with a letter code page 936 lacks", "http://köln.test/", "http://xn--kln-sna.test/",
       "/"},
      {"a Korean name and path", "http://한국.test/한", "http://xn--3e0b707e.test/%ED%95%9C",
       "/%ED%95%9C"},
      {"characters with and without a code-page 936 form", "http://h.test/a한b页?q=한#한",
       "http://h.test/a%ED%95%9Cb%D2%B3?q=%ED%95%9C", "/a%ED%95%9Cb\xD2\xB3?q=%ED%95%9C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StepResult<FetchAddress> address =
        ReadFetchAddress(MakeText(c.typed), AddressText::kUtf8);
    ASSERT_TRUE(address.ok()) << address.error().text;
    EXPECT_EQ(address.value().Url(), c.url);
    EXPECT_EQ(address.value().path, MakeText(c.path));
  }
}

// User information is taken apart as credentials, never read as the host.
TEST(ReadFetchAddress, TakesUserInformationAsCredentials) {
  struct Case {
    std::string typed;
    bool credentials;
    std::string user;
    std::string password;
  } cases[] = {
      {"http://user:pa%40ss@h.test/x", true, "user", "pa@ss"},
      {"http://me@h.test/", true, "me", ""},
      {"http://h.test/a@b", false, "", ""},
      {"http://h.test/", false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const StepResult<FetchAddress> address = ReadFetchAddress(MakeText(c.typed));
    ASSERT_TRUE(address.ok()) << address.error().text;
    EXPECT_EQ(address.value().host, "h.test");
    EXPECT_EQ(address.value().credentials, c.credentials);
    EXPECT_EQ(address.value().user, c.user);
    EXPECT_EQ(address.value().password, c.password);
  }
}

TEST(ReadFetchAddress, RefusesWhatCannotBeFetchedAndSaysWhy) {
  struct Refused {
    std::string typed;
    std::string reason;
  } refused[] = {
      {"ftp://h.test/x", "only http and https addresses can be fetched"},
      {"mailto:a@b.c", "only http and https addresses can be fetched"},
      {"file:///etc/passwd", "only http and https addresses can be fetched"},
      {"javascript:alert(1)", "only http and https addresses can be fetched"},
      {"C:\\pages\\a.html", "only http and https addresses can be fetched"},
      {"", "no address given"},
      {" \r\n\u3000", "no address given"},
      {"http://", "no usable host name in the address"},
      {"http://a b/", "no usable host name in the address"},
      {"http://h.test:99999/", "the port is not a number from 1 to 65535"},
      {"http://h.test:port/", "the port is not a number from 1 to 65535"},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.typed);
    const StepResult<FetchAddress> address = ReadFetchAddress(GbkFromUtf8(r.typed));
    ASSERT_FALSE(address.ok());
    EXPECT_EQ(address.error().error, FetchError::kBadUrl);
    EXPECT_EQ(address.error().text, r.reason);
  }
}

// Full-width characters that a mapping could make "/", "@" or a blank never give a host of
// another meaning: the name is refused, or its IDNA form holds only a name's characters.
TEST(ReadFetchAddress, AnInternationalNameNeverBecomesAnotherHost) {
  for (const char* typed :
       {"http://例子．测试／evil.test/", "http://me＠evil.test/", "http://例\u3000子.测试/"}) {
    SCOPED_TRACE(typed);
    const StepResult<FetchAddress> address = ReadFetchAddress(GbkFromUtf8(typed));
    if (!address.ok()) {
      EXPECT_EQ(address.error().text, "the host name is not one that international names allow");
      continue;
    }
    const std::string& host = address.value().host;
    EXPECT_EQ(host.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-._"), std::string::npos)
        << host;
    EXPECT_NE(host, "evil.test");
    EXPECT_FALSE(address.value().credentials);
  }
}

// The second byte of a double-byte character may look like "@" or "\": it is never taken for
// user information, nor for the end of a blank.
TEST(ReadFetchAddress, ReadsDoubleByteCharactersWhole) {
  // 丂 is 0x81 0x40 in code page 936: its second byte is "@".
  const StepResult<FetchAddress> address = ReadFetchAddress(GbkFromUtf8("http://丂.test/丂"));
  ASSERT_TRUE(address.ok()) << address.error().text;
  EXPECT_FALSE(address.value().credentials);
  EXPECT_TRUE(address.value().host.starts_with("xn--")) << address.value().host;
  EXPECT_EQ(address.value().path, "/\x81\x40");
  // The bytes 0xA1 0xA1 that end "x\xC4\xA1\xA1" are the second byte of 0xC4 0xA1 and a lone
  // first byte, not an ideographic space to trim.
  const StepResult<FetchAddress> tail = ReadFetchAddress("http://h.test/x\xC4\xA1\xA1");
  ASSERT_TRUE(tail.ok()) << tail.error().text;
  EXPECT_EQ(tail.value().path, "/x\xC4\xA1\xA1");
}

// WebVisit's reading stays byte for byte its own: the cases this reading takes differently.
TEST(ReadFetchAddress, LeavesWebVisitsReadingAlone) {
  EXPECT_EQ(UrlGetDomain("http://user:pw@h.test/"), "user");
  EXPECT_EQ(UrlGetDomain("http://[::1]:8080/p"), "[");
  EXPECT_EQ(UrlGetPath("http://h.test/a.html#top"), "/a.html#top");
}

}  // namespace
}  // namespace vantrel
