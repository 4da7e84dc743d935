#include "net/fetch.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "net/cookies.h"
#include "net/curl_handles.h"
#include "net/header_block.h"
#include "net/request_run.h"
#include "net/transfer.h"
#include "net/url.h"
#include "text/text_chars.h"
#include "text/text_ops.h"

namespace vantrel {
namespace {

std::size_t BodyBound(std::int64_t maxBodyBytes) {
  return static_cast<std::size_t>(std::clamp<std::int64_t>(maxBodyBytes, 0, kMaxValueSize));
}

// The raw block as the caller sees it: the block up to any zero byte when it fits with its
// terminating zero in the buffer, else the buffer's blanks.
Text RawHeaderText(const RequestResult& result) {
  const std::string_view block = UpToFirstZero(result.headers);
  if (result.haveHeaders && block.size() + 1 <= kRawHeaderBuffer) return MakeText(block);
  return BlankText(static_cast<int>(kRawHeaderBuffer));
}

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", seconds);
  return text;
}

std::string HostPort(const FetchOutcome& outcome) {
  return outcome.host + " port " + std::to_string(outcome.port);
}

std::string DescribeTls(const FetchOutcome& outcome) {
  if (outcome.certificateUntrusted) return "certificate not trusted for " + outcome.host;
  if (outcome.certificateNameMismatch) return "certificate does not name " + outcome.host;
  return "secure connection to " + HostPort(outcome) + " failed: " + outcome.errorText;
}

PreparedRequest Prepare(const FetchRequest& request) {
  PreparedRequest prepared;
  prepared.url = request.url;
  prepared.agent = UserAgentFor(request.headers);
  prepared.host = UrlGetDomain(request.url);
  prepared.secure = ToLowerCase(TextLeft(request.url, 5)) == "https";
  prepared.port = UrlGetPort(request.url);
  // No port, or port 0, in the URL: the scheme's own.
  if (prepared.port == 0) prepared.port = prepared.secure ? 443 : 80;
  prepared.path = UrlGetPath(request.url);
  prepared.post = request.method == 1;
  prepared.withBody = request.method != 0;
  prepared.useProcessCookies = !request.cookies.has_value();
  prepared.followRedirects = !request.noRedirect;
  prepared.proxy = &request.proxy;
  prepared.maxBody = BodyBound(request.maxBodyBytes);
  prepared.bodyAsText = request.bodyAsText;
  prepared.bounded = request.bounded;
  prepared.maxTime = request.maxTime;
  prepared.connectTimeout = request.connectTimeout;
  return prepared;
}

// The values read back from the response block: the redirect target and the cookies.
void ReadResponseBlock(const FetchRequest& request, FetchOutcome& outcome) {
  ScanResponseHeaders(outcome.rawHeaders, outcome.location, outcome.newCookies);
  if (request.cookies) {
    outcome.cookies = *request.cookies;
    MergeCookies(outcome.cookies, outcome.newCookies);
  }
}

// Where the request went, for the messages below: the server, or the proxy it went through.
std::string Peer(const FetchOutcome& outcome) {
  return outcome.proxy.empty() ? HostPort(outcome) : "proxy " + outcome.proxy;
}

std::string DescribeTimeout(const FetchOutcome& outcome) {
  switch (outcome.cause) {
    case FetchCause::kConnectTimeout:
      return "cannot connect to " + Peer(outcome) + ": " + outcome.errorText;
    case FetchCause::kStalled:
      return "the transfer from " + Peer(outcome) + " stalled: " + outcome.errorText;
    case FetchCause::kTooSlow:
      return "the transfer from " + Peer(outcome) + " was too slow: " + outcome.errorText;
    case FetchCause::kTimeBound:
      return "no response from " + Peer(outcome) + " within the time bound (" +
             Seconds(outcome.seconds) + " s)";
    default:
      return "timed out after " + Seconds(outcome.seconds) + " s talking to " + Peer(outcome) +
             ": " + outcome.errorText;
  }
}

std::string DescribeTransfer(const FetchOutcome& outcome) {
  switch (outcome.cause) {
    case FetchCause::kHeaderTooLarge:
      return "the response from " + Peer(outcome) + " has a header too large to read";
    case FetchCause::kNotHttp:
      return "the answer from " + Peer(outcome) + " is not an HTTP response";
    case FetchCause::kNoReply:
      return Peer(outcome) + " closed the connection without an answer";
    default:
      return "the transfer from " + Peer(outcome) + " broke off: " + outcome.errorText;
  }
}

}  // namespace

FetchOutcome Fetch(FetchRequest request) {
  const auto start = std::chrono::steady_clock::now();
  // Without the HTTP library no request can be opened.
  if (!InitCurlOnce()) {
    FetchOutcome none;
    none.error = FetchError::kOther;
    none.errorText = "libcurl could not be initialised";
    return none;
  }

  PreparedRequest prepared = Prepare(request);
  AppendDefaultHeaders(request.headers, request.url, request.cookies.value_or(Text()));
  if (prepared.withBody && request.postBytes.empty()) {
    request.postBytes = TextToBytes(request.postText);
  }
  prepared.body = &request.postBytes;
  prepared.lines = HeaderLines(request.headers);

  RequestResult result = RunRequest(prepared);
  FetchOutcome outcome = std::move(result.outcome);
  outcome.rawHeaders = RawHeaderText(result);
  ReadResponseBlock(request, outcome);
  outcome.headers = std::move(request.headers);
  outcome.postBytes = std::move(request.postBytes);
  outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return outcome;
}

std::string DescribeFailure(const FetchOutcome& outcome) {
  switch (outcome.error) {
    case FetchError::kNone:
      return {};
    case FetchError::kBadUrl:
      return "cannot fetch " + outcome.finalUrl + ": " + outcome.errorText;
    case FetchError::kResolve:
      if (!outcome.proxy.empty()) return "cannot resolve the proxy host of " + outcome.proxy;
      return "cannot resolve host " + outcome.host;
    case FetchError::kConnect:
      return "cannot connect to " + Peer(outcome) + ": " +
             (outcome.systemText.empty() ? outcome.errorText : outcome.systemText);
    case FetchError::kTls:
      return DescribeTls(outcome);
    case FetchError::kTimeout:
      return DescribeTimeout(outcome);
    case FetchError::kTooManyRedirects:
      return outcome.errorText + ", the last to " + outcome.finalUrl;
    case FetchError::kTransfer:
      return DescribeTransfer(outcome);
    case FetchError::kOther:
      break;
  }
  return outcome.errorText.empty() ? "request failed" : outcome.errorText;
}

}  // namespace vantrel
