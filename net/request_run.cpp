#include "net/request_run.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string_view>

#include "net/curl_failure.h"
#include "net/curl_handles.h"
#include "net/fetch_settings.h"
#include "net/header_block.h"
#include "net/request_options.h"
#include "net/transfer.h"
#include "text/text_chars.h"
#include "text/text_ops.h"

namespace vantrel {
namespace {

constexpr int kMaxRedirects = 10;

// The object name as it goes into the request line: bytes that cannot stand there (blank,
// control bytes, bytes of 0x80 and above) percent-encoded, every other byte as written.
std::string RequestTarget(const Text& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string target;
  target.reserve(path.size());
  for (const char c : path) {
    const auto b = static_cast<unsigned char>(c);
    if (b <= 0x20 || b >= 0x7F) {
      target += '%';
      target += kHex[b >> 4];
      target += kHex[b & 0x0F];
    } else {
      target += c;
    }
  }
  return target;
}

// A host that can be asked for by name: letters, digits, '-', '.' and '_' only. Anything else
// (user information, brackets, a query glued to the host, non-ASCII bytes) cannot be resolved,
// and must not be read by the URL parser as something other than a host.
bool IsPlainHost(const Text& host) {
  if (host.empty()) return false;
  return std::all_of(host.begin(), host.end(),
                     [](char c) { return IsAsciiAlnum(c) || c == '-' || c == '.' || c == '_'; });
}

bool Proxied(const PreparedRequest& request, const Hop& hop) {
  return request.proxy != nullptr && *request.proxy && !(*request.proxy)->empty() && !hop.secure;
}

// The proxy for this hop as libcurl takes it; empty: direct. Only http requests go through the
// proxy; https ones and an empty proxy go direct. False when the proxy is not an HTTP one.
bool ProxyUrl(const PreparedRequest& request, const Hop& hop, std::string& proxyUrl) {
  proxyUrl.clear();
  if (!Proxied(request, hop)) return true;
  const std::string_view given = View(**request.proxy);
  if (given.find("://") == std::string_view::npos) {
    proxyUrl = "http://" + std::string(given);
    return true;
  }
  proxyUrl = given;
  return StartsWithNoCase(given, "http://");
}

Hop FirstHop(const PreparedRequest& request) {
  Hop hop;
  hop.host = std::string(View(request.host));
  hop.port = request.port;
  hop.secure = request.secure;
  hop.post = request.post;
  hop.withBody = request.withBody;
  const std::string scheme = request.secure ? "https" : "http";
  const bool defaultPort = hop.port == (request.secure ? 443 : 80);
  const std::string authority = hop.host + (defaultPort ? "" : ":" + std::to_string(hop.port));
  hop.url = scheme + "://" + hop.host + ":" + std::to_string(hop.port) + "/";
  hop.target = RequestTarget(request.path);
  hop.shown = scheme + "://" + authority + hop.target;
  // Through a proxy the request line carries the absolute form of the target.
  if (Proxied(request, hop)) hop.target = hop.shown;
  return hop;
}

void Fail(FetchOutcome& outcome, FetchError error, std::string text) {
  outcome.error = error;
  outcome.errorText = std::move(text);
}

// The scheme, host and port of an absolute URL, lower-cased; false when it cannot be parsed.
bool UrlParts(const char* url, std::string& scheme, std::string& host, std::string& port) {
  UrlHandle handle(curl_url());
  if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url, 0) != CURLUE_OK) return false;
  auto part = [&](CURLUPart which, std::string& out, unsigned flags) {
    char* value = nullptr;
    if (curl_url_get(handle.get(), which, &value, flags) != CURLUE_OK) return false;
    out = std::string(View(ToLowerCase(value)));
    curl_free(value);
    return true;
  };
  return part(CURLUPART_SCHEME, scheme, 0) && part(CURLUPART_HOST, host, 0) &&
         part(CURLUPART_PORT, port, CURLU_DEFAULT_PORT);
}

bool IsRedirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The hop a redirect leads to; false (with the outcome's error set) when it may not be followed:
// redirects go to http and https only, never from https down to http.
bool NextHop(const Hop& hop, const Hop& first, long status, const char* next, Hop& following,
             FetchOutcome& outcome) {
  std::string scheme, host, port;
  if (!UrlParts(next, scheme, host, port) || (scheme != "http" && scheme != "https")) {
    Fail(outcome, FetchError::kBadUrl,
         std::string("it redirects to ") + next +
             ", and only http and https redirects are followed");
    return false;
  }
  if (hop.secure && scheme == "http") {
    Fail(outcome, FetchError::kOther,
         std::string("redirect from https down to http refused: ") + next);
    return false;
  }
  following = Hop();
  following.url = next;
  following.shown = next;
  following.host = host;
  following.port = std::atoi(port.c_str());
  following.secure = scheme == "https";
  // 307 and 308 repeat the request as it was; the others fetch the target with a plain GET.
  const bool repeat = status == 307 || status == 308;
  following.post = repeat && hop.post;
  following.withBody = repeat && hop.withBody;
  // The caller's Cookie and Authorization lines are meant for the first server only.
  following.forOtherHost = hop.forOtherHost || following.secure != first.secure ||
                           host != first.host || following.port != first.port;
  return true;
}

// The reason phrase of a status line: the text after the status code.
std::string ReasonOf(std::string_view statusLine) {
  const std::size_t first = statusLine.find(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t second = statusLine.find(' ', first + 1);
  if (second == std::string_view::npos) return {};
  return std::string(View(TrimBothEnds(statusLine.substr(second + 1))));
}

// The final response of one hop into the result.
void TakeResponse(CURL* easy, Exchange& exchange, RequestResult& result) {
  FetchOutcome& outcome = result.outcome;
  if (curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &outcome.httpStatus) != CURLE_OK) {
    outcome.httpStatus = 0;
  }
  outcome.reason = ReasonOf(exchange.finalStatusLine);
  outcome.body = std::move(exchange.body);
  outcome.bodyText = std::move(exchange.text);
  outcome.cut = exchange.cut;
  result.haveHeaders = !exchange.finalOverflow;
  result.headers = std::move(exchange.finalBlock);
}

void NoteHop(const Hop& hop, FetchOutcome& outcome) {
  outcome.host = hop.host;
  outcome.port = hop.port;
  outcome.finalUrl = hop.shown;
}

// False (with the outcome's error set) when the URL names no host or port that can be asked for.
bool CheckAddress(const PreparedRequest& request, FetchOutcome& outcome) {
  const bool hostOk = IsPlainHost(request.host);
  if (hostOk && request.port >= 1 && request.port <= 65535) return true;
  outcome.finalUrl = std::string(View(request.url));
  Fail(outcome, FetchError::kBadUrl,
       hostOk ? "port " + std::to_string(request.port) + " out of range"
              : std::string("no usable host name in the URL"));
  return false;
}

// The handle's settings for the whole call; false when libcurl refused one.
bool StartCall(CURL* easy, const PreparedRequest& request, Exchange& exchange) {
  const FetchSettings settings = CurrentFetchSettings();
  exchange.easy = easy;
  exchange.maxBody = request.maxBody;
  exchange.bodyAsText = request.bodyAsText;
  exchange.stallTimeout = settings.stallTimeout;
  exchange.connectTimeout = request.connectTimeout.value_or(settings.connectTimeout);
  if (request.bounded) {
    exchange.lowSpeedBytes = settings.lowSpeedBytes;
    exchange.lowSpeedWindow = settings.lowSpeedWindow;
  }
  const std::optional<std::chrono::milliseconds> maxTime = request.maxTime ? request.maxTime
                                                           : request.bounded
                                                               ? std::optional(settings.maxTime)
                                                               : std::nullopt;
  exchange.hasDeadline = maxTime.has_value();
  if (maxTime) exchange.deadline = Exchange::Clock::now() + *maxTime;
  EasyOptions options(easy);
  SetupEasy(options, exchange, request.useProcessCookies, settings);
  return options.ok();
}

// The time left for this hop, as libcurl's time-out; false (with the outcome's error set) when the
// call's time bound has already passed.
bool BoundHop(EasyOptions& options, const Exchange& exchange, FetchOutcome& outcome) {
  long left = 0;  // 0: no time-out
  if (exchange.hasDeadline) {
    using std::chrono::milliseconds;
    const auto rest = exchange.deadline - Exchange::Clock::now();
    left = static_cast<long>(std::chrono::ceil<milliseconds>(rest).count());
    if (left <= 0) {
      Fail(outcome, FetchError::kTimeout, "the time bound passed");
      outcome.cause = FetchCause::kTimeBound;
      outcome.cutByTime = true;
      return false;
    }
  }
  options.Set(CURLOPT_TIMEOUT_MS, left);
  return true;
}

// Sends one hop's request and reads its response. False (with the outcome's error set) when no
// final response came; a transfer that fails after a complete header block (a reset or stall in
// the body) still has its response, the headers and whatever body came, and the error is noted.
bool PerformHop(CURL* easy, const PreparedRequest& request, const Hop& hop, Exchange& exchange,
                FetchOutcome& outcome) {
  std::string proxyUrl;
  if (!ProxyUrl(request, hop, proxyUrl)) {
    Fail(outcome, FetchError::kBadUrl, "not an HTTP proxy: " + proxyUrl);
    return false;
  }
  outcome.proxy = proxyUrl;
  HeaderList headerList;
  if (!BuildHeaderList(request.lines, request.agent, hop.forOtherHost, headerList)) {
    Fail(outcome, FetchError::kOther, "out of memory for the request headers");
    return false;
  }
  EasyOptions options(easy);
  SetupHop(options, hop, proxyUrl, *request.body, headerList.get());
  if (!BoundHop(options, exchange, outcome)) return false;
  if (!options.ok()) {
    Fail(outcome, FetchError::kOther, "libcurl refused a request setting");
    return false;
  }
  exchange.Reset();
  const CURLcode code = curl_easy_perform(easy);
  // Stopping at the body bound is no failure: the body is what the caller asked for.
  if (code != CURLE_OK && !(code == CURLE_WRITE_ERROR && exchange.cut)) {
    NoteFailure(easy, code, exchange, outcome);
  }
  // Nor is the time bound once the response has begun: the body is what arrived by then.
  if (outcome.cutByTime && exchange.haveFinal) {
    outcome.error = FetchError::kNone;
    outcome.errorText.clear();
    outcome.cause = FetchCause::kUnspecified;
  }
  if (exchange.haveFinal) return true;
  if (outcome.ok()) Fail(outcome, FetchError::kTransfer, "no response");
  return false;
}

// Where the final response redirects to, with its status; null when it does not redirect.
const char* RedirectTarget(CURL* easy, long& status) {
  char* next = nullptr;
  if (curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK ||
      curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &next) != CURLE_OK || !IsRedirect(status)) {
    return nullptr;
  }
  return next;
}

}  // namespace

RequestResult RunRequest(const PreparedRequest& request) {
  RequestResult result;
  FetchOutcome& outcome = result.outcome;
  Hop hop = FirstHop(request);
  const Hop first = hop;
  NoteHop(hop, outcome);
  if (!CheckAddress(request, outcome)) return result;
  EasyHandle easy(curl_easy_init());
  Exchange exchange;
  if (!easy || !StartCall(easy.get(), request, exchange)) {
    Fail(outcome, FetchError::kOther, "libcurl could not set up a request");
    return result;
  }
  for (int redirects = 0;; ++redirects) {
    outcome = FetchOutcome();
    NoteHop(hop, outcome);
    if (!PerformHop(easy.get(), request, hop, exchange, outcome)) return result;
    long status = 0;
    const char* next = RedirectTarget(easy.get(), status);
    if (!request.followRedirects || next == nullptr) {
      TakeResponse(easy.get(), exchange, result);
      return result;
    }
    outcome.httpStatus = status;
    outcome.reason = ReasonOf(exchange.finalStatusLine);
    if (redirects == kMaxRedirects) {
      Fail(outcome, FetchError::kTooManyRedirects,
           "more than " + std::to_string(kMaxRedirects) + " redirects");
      return result;
    }
    Hop following;
    if (!NextHop(hop, first, status, next, following, outcome)) return result;
    hop = std::move(following);
  }
}

}  // namespace vantrel
