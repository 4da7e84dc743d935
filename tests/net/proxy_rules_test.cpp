// Which proxy a request goes through under the command line's rules, as curl chooses it.
#include "net/proxy_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrel {
namespace {

TEST(NoProxyNames, NamesHostsDomainsAndAddressesAsCurlDoes) {
  struct Case {
    const char* list;
    const char* host;
    bool names;
  } cases[] = {
      {"*", "anything.test", true},
      {"", "example.com", false},
      {"example.com", "example.com", true},
      {"example.com", "www.example.com", true},
      {".example.com", "example.com", true},
      {"example.com.", "www.example.com.", true},
      {"example.com", "notexample.com", false},
      {"www.example.com", "example.com", false},
      {"EXAMPLE.com", "Shop.example.COM", true},
      {"a.test, b.test,,c.test", "c.test", true},
      {"a.test b.test", "b.test", true},
      {"a.test,*", "other.test", false},  // "*" counts only alone
      {"127.0.0.1", "127.0.0.1", true},
      {"127.0.0.1", "127.0.0.10", false},
      {"10.0.0.0/8", "10.20.30.40", true},
      {"10.0.0.0/8", "11.0.0.1", false},
      {"192.168.1.0/24", "192.168.1.255", true},
      {"0.0.1", "10.0.0.1", false},  // an address is not a domain
      {"::1", "[::1]", true},
      {"::1", "[::2]", false},
      {"xn--fsqu00a.xn--0zwm56d", "xn--fsqu00a.xn--0zwm56d", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.list) + " / " + c.host);
    EXPECT_EQ(NoProxyNames(c.list, c.host), c.names);
  }
}

TEST(ChooseProxy, TakesTheProxyForTheSchemeUnlessTheListNamesTheHost) {
  ProxyRules env;
  env.forHttp = "http-proxy.test:3128";
  env.forHttps = "https://tls-proxy.test";
  env.fallback = "socks5h://user:secret@socks.test:9050";
  env.noProxy = "local.test";
  ProxyRules all = env;
  all.forAll = "given.test";
  ProxyRules fallbackOnly;
  fallbackOnly.fallback = env.fallback;
  struct Case {
    const char* name;
    const ProxyRules& rules;
    bool secure;
    const char* host;
    std::string url;
    std::string shown;
    bool http;
  } cases[] = {
      {"http", env, false, "a.test", "http://http-proxy.test:3128", "http://http-proxy.test:3128",
       true},
      {"https", env, true, "a.test", "https://tls-proxy.test", "https://tls-proxy.test:443", true},
      {"fallback, its password not shown", fallbackOnly, true, "a.test", env.fallback,
       "socks5h://socks.test:9050", false},
      {"named by the list", env, false, "www.local.test", "", "", false},
      {"-x for every scheme, port 1080", all, true, "a.test", "http://given.test",
       "http://given.test:1080", true},
      {"the list holds for -x too", all, true, "local.test", "", "", false},
      {"no rules", ProxyRules{}, false, "a.test", "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StepResult<ChosenProxy> proxy = ChooseProxy(c.rules, c.secure, c.host);
    ASSERT_TRUE(proxy.ok()) << proxy.error().text;
    EXPECT_EQ(proxy.value().url, c.url);
    EXPECT_EQ(proxy.value().shown, c.shown);
    EXPECT_EQ(proxy.value().http, c.http);
  }
}

TEST(ChooseProxy, RefusesAProxyItCannotUseWithoutShowingIt) {
  ProxyRules rules;
  rules.forAll = "ftp://user:secret@p.test";
  const StepResult<ChosenProxy> proxy = ChooseProxy(rules, false, "a.test");
  ASSERT_FALSE(proxy.ok());
  EXPECT_EQ(proxy.error().error, FetchError::kBadUrl);
  EXPECT_EQ(proxy.error().text,
            "a proxy must be http, https, socks4, socks4a, socks5 or socks5h, not ftp");
}

}  // namespace
}  // namespace vantrel
