#include "net/request_run.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "net/curl_handles.h"
#include "net/fetch_settings.h"
#include "net/header_block.h"
#include "net/transfer.h"
#include "text/text_ops.h"

namespace vantrel {
namespace {

constexpr long kReadBuffer = 512 * 1024;
constexpr int kMaxRedirects = 10;

// One request of the exchange: where it goes and what it carries.
struct Hop {
  std::string url;     // what libcurl connects to: scheme://host:port/ or an absolute target
  std::string target;  // the request target; empty: libcurl takes it from `url`
  std::string shown;   // the URL of this request as a person reads it
  std::string host;
  int port = 0;
  bool secure = false;
  bool post = false;  // the verb is POST
  bool withBody = false;
  bool forOtherHost = false;
};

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
  return std::all_of(host.begin(), host.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_';
  });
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

// Settings that hold for every hop of one call.
void SetupEasy(EasyOptions& options, Exchange& exchange, const PreparedRequest& request,
               const FetchSettings& settings, char* errorBuffer) {
  options.Set(CURLOPT_NOSIGNAL, 1L)
      .Set(CURLOPT_ERRORBUFFER, errorBuffer)
      .Set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1))
      .Set(CURLOPT_PROTOCOLS_STR, "http,https")
      .Set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https")
      .Set(CURLOPT_FOLLOWLOCATION, 0L)  // redirects are followed hop by hop below
      .Set(CURLOPT_USERAGENT, static_cast<const char*>(nullptr))
      .Set(CURLOPT_NOPROXY, "")  // never from the environment
      .Set(CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP))
      .Set(CURLOPT_PROXYPORT, 80L)
      .Set(CURLOPT_SSL_VERIFYPEER, 1L)
      .Set(CURLOPT_SSL_VERIFYHOST, 2L)
      .Set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeout.count()))
      .Set(CURLOPT_BUFFERSIZE, kReadBuffer);
  if (!settings.trustedCaFile.empty()) options.Set(CURLOPT_CAINFO, settings.trustedCaFile.c_str());
  AttachCallbacks(options, exchange);
  CURLSH* share = request.useProcessCookies ? ProcessCookieShare() : nullptr;
  if (share != nullptr) {
    options.Set(CURLOPT_SHARE, share).Set(CURLOPT_COOKIEFILE, "");  // cookie engine on, no file
  }
}

void SetupHop(EasyOptions& options, const Hop& hop, const std::string& proxyUrl, const Bytes& body,
              curl_slist* headerList) {
  options.Set(CURLOPT_URL, hop.url.c_str())
      .Set(CURLOPT_REQUEST_TARGET, hop.target.empty() ? nullptr : hop.target.c_str())
      .Set(CURLOPT_HTTPHEADER, headerList)
      .Set(CURLOPT_PROXY, proxyUrl.c_str());
  if (hop.withBody) {
    const char* data = body.empty() ? "" : reinterpret_cast<const char*>(body.data());
    options.Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()))
        .Set(CURLOPT_POSTFIELDS, data)
        .Set(CURLOPT_CUSTOMREQUEST, hop.post ? static_cast<const char*>(nullptr) : "GET");
  } else {
    options.Set(CURLOPT_HTTPGET, 1L).Set(CURLOPT_CUSTOMREQUEST, static_cast<const char*>(nullptr));
  }
}

FetchError Classify(CURLcode code, bool stalled) {
  switch (code) {
    case CURLE_OK:
      return FetchError::kNone;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
      return FetchError::kBadUrl;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return FetchError::kResolve;
    case CURLE_COULDNT_CONNECT:
      return FetchError::kConnect;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
      return FetchError::kTls;
    case CURLE_OPERATION_TIMEDOUT:
      return FetchError::kTimeout;
    case CURLE_ABORTED_BY_CALLBACK:
      return stalled ? FetchError::kTimeout : FetchError::kOther;
    case CURLE_TOO_MANY_REDIRECTS:
      return FetchError::kTooManyRedirects;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_WRITE_ERROR:
    case CURLE_BAD_CONTENT_ENCODING:
      return FetchError::kTransfer;
    default:
      return FetchError::kOther;
  }
}

void NoteFailure(CURL* easy, CURLcode code, const Exchange& exchange, const char* errorBuffer,
                 FetchOutcome& outcome) {
  outcome.error = Classify(code, exchange.stalled);
  outcome.errorText = errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(code);
  if (outcome.error == FetchError::kTimeout && exchange.stalled) {
    outcome.errorText =
        "no byte moved for " + std::to_string(exchange.stallTimeout.count()) + " ms";
  }
  long systemError = 0;
  if (outcome.error == FetchError::kConnect &&
      curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &systemError) == CURLE_OK && systemError != 0) {
    outcome.systemText = std::system_category().message(static_cast<int>(systemError));
  }
  long verifyResult = 0;
  if (code == CURLE_PEER_FAILED_VERIFICATION &&
      curl_easy_getinfo(easy, CURLINFO_SSL_VERIFYRESULT, &verifyResult) == CURLE_OK) {
    // A chain that verified leaves the host name as the reason.
    outcome.certificateUntrusted = verifyResult != 0;
    outcome.certificateNameMismatch = verifyResult == 0;
  }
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
         std::string("redirect to a URL that is not http or https: ") + next);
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
  outcome.cut = exchange.cut;
  result.haveHeaders = !exchange.finalOverflow;
  result.headers = std::move(exchange.finalBlock);
}

}  // namespace

RequestResult RunRequest(const PreparedRequest& request) {
  RequestResult result;
  FetchOutcome& outcome = result.outcome;
  Hop hop = FirstHop(request);
  const Hop first = hop;
  outcome.host = hop.host;
  outcome.port = hop.port;
  outcome.finalUrl = hop.shown;
  if (!IsPlainHost(request.host)) {
    Fail(outcome, FetchError::kBadUrl, "no usable host name in the URL");
    return result;
  }
  if (request.port < 1 || request.port > 65535) {
    Fail(outcome, FetchError::kBadUrl, "port " + std::to_string(request.port) + " out of range");
    return result;
  }

  EasyHandle easy(curl_easy_init());
  if (!easy) {
    Fail(outcome, FetchError::kOther, "libcurl could not start a request");
    return result;
  }
  const FetchSettings settings = CurrentFetchSettings();
  Exchange exchange;
  exchange.easy = easy.get();
  exchange.maxBody = request.maxBody;
  exchange.stallTimeout = settings.stallTimeout;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  EasyOptions options(easy.get());
  SetupEasy(options, exchange, request, settings, errorBuffer);
  if (!options.ok()) {
    Fail(outcome, FetchError::kOther, "libcurl refused a request setting");
    return result;
  }

  for (int redirects = 0;; ++redirects) {
    outcome = FetchOutcome();
    outcome.host = hop.host;
    outcome.port = hop.port;
    outcome.finalUrl = hop.shown;
    std::string proxyUrl;
    if (!ProxyUrl(request, hop, proxyUrl)) {
      Fail(outcome, FetchError::kBadUrl, "not an HTTP proxy: " + proxyUrl);
      return result;
    }
    HeaderList headerList;
    if (!BuildHeaderList(request.lines, request.agent, hop.forOtherHost, headerList)) {
      Fail(outcome, FetchError::kOther, "out of memory for the request headers");
      return result;
    }
    SetupHop(options, hop, proxyUrl, *request.body, headerList.get());
    if (!options.ok()) {
      Fail(outcome, FetchError::kOther, "libcurl refused a request setting");
      return result;
    }

    exchange.Reset();
    errorBuffer[0] = '\0';
    const CURLcode code = curl_easy_perform(easy.get());
    // Stopping at the body bound is no failure: the body is what the caller asked for.
    if (code != CURLE_OK && !(code == CURLE_WRITE_ERROR && exchange.cut)) {
      NoteFailure(easy.get(), code, exchange, errorBuffer, outcome);
    }
    if (!exchange.haveFinal) {
      if (outcome.ok()) Fail(outcome, FetchError::kTransfer, "no response");
      return result;
    }
    // A failed transfer after a complete header block (a reset or stall in the body) still has
    // its response: the headers and whatever body came.
    char* next = nullptr;
    long status = 0;
    if (curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status) != CURLE_OK ||
        curl_easy_getinfo(easy.get(), CURLINFO_REDIRECT_URL, &next) != CURLE_OK) {
      next = nullptr;
    }
    if (!request.followRedirects || !IsRedirect(status) || next == nullptr) {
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
