// The proxy a request goes through under ProxyRules (net/fetch_values.h), chosen as curl's command
// line chooses it. The choice is made here and handed to libcurl whole (its own reading of the
// environment stays off), so that a failure can name the proxy it went to: libcurl 7.88 does not
// say whether it used one.
#ifndef VANTREL_NET_PROXY_RULES_H_
#define VANTREL_NET_PROXY_RULES_H_

#include <string>
#include <string_view>

#include "net/fetch_values.h"
#include "net/step_result.h"

namespace vantrel {

struct ChosenProxy {
  std::string url;    // as libcurl takes it; empty: a direct connection
  std::string shown;  // "scheme://host:port", no credentials, for messages
  // Requests for http pages go to it whole ("GET http://host/path"): an HTTP or HTTPS proxy,
  // not a SOCKS one.
  bool http = false;
};

// The proxy for a request to `host` (lower case, an IPv6 literal in brackets) over https when
// `secure`, else http. A proxy without a scheme is an HTTP proxy, and one without a port is at
// port 1080 (443 for an HTTPS proxy), as curl takes it. A failure (kBadUrl) for a proxy whose
// scheme is not http, https, socks4, socks4a, socks5 or socks5h, or that names no host.
StepResult<ChosenProxy> ChooseProxy(const ProxyRules& rules, bool secure, const std::string& host);

// Whether the no-proxy list `noProxy` names `host`: "*" names every host; otherwise each entry,
// separated by commas or blanks, names a host and its subdomains ("example.com" and
// ".example.com" both name example.com and www.example.com, not notexample.com), letters
// compared without case and a trailing dot ignored; an IPv4 address entry names that address, or
// with "/bits" the addresses of that network; an IPv6 entry names that address as written.
bool NoProxyNames(std::string_view noProxy, std::string_view host);

}  // namespace vantrel

#endif  // VANTREL_NET_PROXY_RULES_H_
