#include "net/hop.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "net/curl_handles.h"
#include "net/fetch_address.h"
#include "net/header_block.h"
#include "text/text_chars.h"
#include "text/text_ops.h"

namespace vantrel {
namespace {

// A host that can be asked for by name: letters, digits, '-', '.' and '_' only, or an IPv6
// literal in brackets (which only the harvest's reading of an address gives). Anything else
// (user information, a lone bracket, a query glued to the host, non-ASCII bytes) cannot be
// resolved, and must not be read by the URL parser as something other than a host.
bool IsPlainHost(const Text& host) {
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    return std::all_of(host.begin() + 1, host.end() - 1, [](char c) {
      return IsAsciiDigit(c) || (AsciiLower(c) >= 'a' && AsciiLower(c) <= 'f') || c == ':' ||
             c == '.';
    });
  }
  if (host.empty()) return false;
  return std::all_of(host.begin(), host.end(),
                     [](char c) { return IsAsciiAlnum(c) || c == '-' || c == '.' || c == '_'; });
}

// The scheme, host and port of an absolute URL, lower-cased; the port is the scheme's own when
// the URL names none.
struct UrlParts {
  std::string scheme;
  std::string host;
  int port = 0;
};

std::optional<UrlParts> PartsOf(const std::string& url) {
  UrlHandle handle(curl_url());
  if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
    return std::nullopt;
  }
  auto part = [&](CURLUPart which, unsigned flags) -> std::optional<std::string> {
    char* value = nullptr;
    if (curl_url_get(handle.get(), which, &value, flags) != CURLUE_OK) return std::nullopt;
    std::string lower(View(ToLowerCase(value)));
    curl_free(value);
    return lower;
  };
  const std::optional<std::string> scheme = part(CURLUPART_SCHEME, 0);
  const std::optional<std::string> host = part(CURLUPART_HOST, 0);
  const std::optional<std::string> port = part(CURLUPART_PORT, CURLU_DEFAULT_PORT);
  if (!scheme || !host || !port) return std::nullopt;
  return UrlParts{*scheme, *host, std::atoi(port->c_str())};
}

}  // namespace

StepResult<Hop> FirstHop(const PreparedRequest& request) {
  const bool hostOk = IsPlainHost(request.host);
  if (!hostOk || request.port < 1 || request.port > 65535) {
    return StepFailure{FetchError::kBadUrl,
                       hostOk ? "port " + std::to_string(request.port) + " out of range"
                              : std::string("no usable host name in the URL")};
  }
  Hop hop;
  hop.host = std::string(View(request.host));
  hop.port = request.port;
  hop.secure = request.secure;
  hop.verb = request.verb;
  hop.sendBody = request.sendBody;
  const std::string scheme = request.secure ? "https" : "http";
  const bool defaultPort = hop.port == (request.secure ? 443 : 80);
  const std::string port = std::to_string(hop.port);
  std::string authority = hop.host;
  if (!defaultPort) authority.append(":").append(port);
  hop.url = scheme + "://" + hop.host + ":" + port + "/";
  hop.target = RequestTarget(request.path);
  hop.shown = scheme + "://" + authority + hop.target;
  return hop;
}

StepResult<Hop> NextHop(const Hop& hop, const Hop& first, const Redirect& redirect) {
  const std::optional<UrlParts> parts = PartsOf(redirect.target);
  if (!parts || (parts->scheme != "http" && parts->scheme != "https")) {
    return StepFailure{FetchError::kBadUrl, "it redirects to " + redirect.target +
                                                ", and only http and https redirects are followed"};
  }
  if (hop.secure && parts->scheme == "http") {
    return StepFailure{FetchError::kOther,
                       "redirect from https down to http refused: " + redirect.target};
  }
  Hop following;
  following.url = redirect.target;
  following.shown = redirect.target;
  following.host = parts->host;
  following.port = parts->port;
  following.secure = parts->scheme == "https";
  // 307 and 308 repeat the request as it was; the others fetch the target with a plain GET.
  const bool repeat = redirect.status == 307 || redirect.status == 308;
  following.verb = repeat ? hop.verb : HttpVerb::kGet;
  following.sendBody = repeat && hop.sendBody;
  // The caller's Cookie and Authorization lines are meant for the first server only.
  following.forOtherHost = hop.forOtherHost || following.secure != first.secure ||
                           following.host != first.host || following.port != first.port;
  return following;
}

StepResult<ChosenProxy> ProxyFor(const PreparedRequest& request, const Hop& hop) {
  if (request.proxyRules) return ChooseProxy(*request.proxyRules, hop.secure, hop.host);
  if (!request.proxy || request.proxy->empty() || hop.secure) return ChosenProxy{};
  const std::string_view given = View(*request.proxy);
  if (given.find("://") == std::string_view::npos) {
    const std::string url = "http://" + std::string(given);
    return ChosenProxy{url, url, true};
  }
  if (!StartsWithNoCase(given, "http://")) {
    return StepFailure{FetchError::kBadUrl, "not an HTTP proxy: " + std::string(given)};
  }
  return ChosenProxy{std::string(given), std::string(given), true};
}

}  // namespace vantrel
