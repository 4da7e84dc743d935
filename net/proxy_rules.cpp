/*
 * Chooses the proxy for one request from ProxyRules and tests a host against a no-proxy list.
 * ChooseProxy takes the forAll text, else the text for the request's scheme, else the fallback,
 * and NoProxyNames may then cancel it. Otherwise PartsOfProxy parses the text with libcurl's URL
 * parser, the scheme is checked against six kinds and a port is filled in. NoProxyNames splits the
 * list on commas and blanks and compares each entry by the host's kind: a bracketed IPv6 literal
 * as text, a dotted IPv4 address by network mask, and any other name by suffix on a dot boundary.
 */
#include "net/proxy_rules.h"

#include <curl/curl.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>

#include "net/curl_handles.h"
#include "text/text_chars.h"

namespace vantrel {
namespace {

bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// A dotted IPv4 address as a number; none for anything else.
std::optional<std::uint32_t> Ipv4(std::string_view text) {
  std::uint32_t address = 0;
  for (int part = 0; part < 4; ++part) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data() || value > 255) return std::nullopt;
    address = address << 8 | value;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    if (part < 3) {
      if (!text.starts_with('.')) return std::nullopt;
      text.remove_prefix(1);
    }
  }
  if (!text.empty()) return std::nullopt;
  return address;
}

// Whether the IPv4 entry ("10.1.2.3", "10.0.0.0/8") names `address`.
bool Ipv4EntryNames(std::string_view entry, std::uint32_t address) {
  unsigned bits = 32;
  const std::size_t slash = entry.find('/');
  if (slash != std::string_view::npos) {
    const std::string_view count = entry.substr(slash + 1);
    const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), bits);
    if (error != std::errc() || bits > 32) return false;
    if (bits == 0) bits = 32;  // as libcurl reads "/0"
    entry = entry.substr(0, slash);
  }
  const std::optional<std::uint32_t> network = Ipv4(entry);
  if (!network) return false;
  const std::uint32_t mask = bits == 32 ? 0xFFFFFFFFu : ~(0xFFFFFFFFu >> bits);
  return ((address ^ *network) & mask) == 0;
}

// Whether the name entry names `host`: the host itself or one of its subdomains.
bool NameEntryNames(std::string_view entry, std::string_view host) {
  // At most one trailing and one leading dot are dropped, so ".example.com." reads as
  // "example.com".
  if (entry.ends_with('.')) entry.remove_suffix(1);
  if (entry.starts_with('.')) entry.remove_prefix(1);
  if (entry.empty()) return false;
  if (entry.size() == host.size()) return SameNoCase(entry, host);
  return entry.size() < host.size() && host[host.size() - entry.size() - 1] == '.' &&
         SameNoCase(entry, host.substr(host.size() - entry.size()));
}

bool IsListBlank(char c) { return c == ' ' || c == '\t'; }

struct ProxyParts {
  std::string scheme;
  std::string host;
  std::string port;
};

// CURLU_NON_SUPPORT_SCHEME lets an unknown scheme parse, so ChooseProxy can name it in its message
// instead of failing as a bad URL.
std::optional<ProxyParts> PartsOfProxy(const std::string& url) {
  UrlHandle handle(curl_url());
  if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) !=
                     CURLUE_OK) {
    return std::nullopt;
  }
  auto part = [&](CURLUPart which) -> std::optional<std::string> {
    char* value = nullptr;
    if (curl_url_get(handle.get(), which, &value, 0) != CURLUE_OK) return std::nullopt;
    // libcurl allocates the part it returns, so it is copied and then freed with curl_free.
    std::string out(value);
    curl_free(value);
    return out;
  };
  ProxyParts parts;
  const std::optional<std::string> scheme = part(CURLUPART_SCHEME);
  const std::optional<std::string> host = part(CURLUPART_HOST);
  if (!scheme || !host || host->empty()) return std::nullopt;
  parts.scheme = *scheme;
  for (char& c : parts.scheme) c = AsciiLower(c);
  parts.host = *host;
  parts.port = part(CURLUPART_PORT).value_or("");
  return parts;
}

}  // namespace

bool NoProxyNames(std::string_view noProxy, std::string_view host) {
  // An empty host or list names nothing, and "*" counts only as the whole list.
  if (host.empty() || noProxy.empty()) return false;
  if (noProxy == "*") return true;
  const bool ipv6 = host.starts_with('[') && host.ends_with(']');
  if (ipv6) host = host.substr(1, host.size() - 2);
  const std::optional<std::uint32_t> ipv4 = ipv6 ? std::nullopt : Ipv4(host);
  // Only a name loses its trailing dot; an address keeps it and so fails to parse as IPv4 above.
  if (!ipv6 && !ipv4 && host.ends_with('.')) host.remove_suffix(1);
  std::size_t i = 0;
  while (i < noProxy.size()) {
    while (i < noProxy.size() && (IsListBlank(noProxy[i]) || noProxy[i] == ',')) ++i;
    const std::size_t start = i;
    while (i < noProxy.size() && !IsListBlank(noProxy[i]) && noProxy[i] != ',') ++i;
    const std::string_view entry = noProxy.substr(start, i - start);
    if (entry.empty()) continue;
    const bool names = ipv6   ? SameNoCase(entry, host)
                       : ipv4 ? Ipv4EntryNames(entry, *ipv4)
                              : NameEntryNames(entry, host);
    if (names) return true;
  }
  return false;
}

// The no-proxy test runs before the proxy text is parsed, so a listed host connects directly even
// when that text is malformed.
StepResult<ChosenProxy> ChooseProxy(const ProxyRules& rules, bool secure, const std::string& host) {
  std::string given = !rules.forAll.empty() ? rules.forAll
                      : secure              ? rules.forHttps
                                            : rules.forHttp;
  if (given.empty()) given = rules.fallback;
  if (given.empty() || NoProxyNames(rules.noProxy, host)) return ChosenProxy{};
  const std::string url = given.find("://") == std::string::npos ? "http://" + given : given;
  const std::optional<ProxyParts> parts = PartsOfProxy(url);
  static constexpr std::array<std::string_view, 6> kSchemes = {"http",    "https",  "socks4",
                                                               "socks4a", "socks5", "socks5h"};
  // The proxy's own text is not repeated: it may hold a password.
  if (!parts) return StepFailure{FetchError::kBadUrl, "the proxy names no usable host"};
  bool known = false;
  for (const std::string_view scheme : kSchemes) known = known || parts->scheme == scheme;
  if (!known) {
    return StepFailure{
        FetchError::kBadUrl,
        "a proxy must be http, https, socks4, socks4a, socks5 or socks5h, not " + parts->scheme};
  }
  const bool https = parts->scheme == "https";
  const std::string port = !parts->port.empty() ? parts->port : https ? "443" : "1080";
  // url keeps any credentials the text holds, while shown is rebuilt from scheme, host and port
  // only.
  return ChosenProxy{url, parts->scheme + "://" + parts->host + ":" + port,
                     https || parts->scheme == "http"};
}

}  // namespace vantrel
