#include "net/fetch.h"

#include <algorithm>
#include <chrono>

#include "net/cookies.h"
#include "net/curl_handles.h"
#include "net/fetch_address.h"
#include "net/header_block.h"
#include "net/prepared_request.h"
#include "net/request_run.h"
#include "net/step_result.h"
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

// Host, port, path and credentials as the harvest reads the address (FetchRequest::urlAsTyped).
StepResult<Text> ReadAsTyped(const FetchRequest& request, PreparedRequest& prepared) {
  StepResult<FetchAddress> address = ReadFetchAddress(
      request.url, request.urlInUtf8 ? AddressText::kUtf8 : AddressText::kCodePage936);
  if (!address.ok()) return address.error();
  FetchAddress& read = address.value();
  Text url = MakeText(read.Url());
  prepared.host = MakeText(read.host);
  prepared.secure = read.secure;
  prepared.port = read.port;
  prepared.path = std::move(read.path);
  if (read.credentials) prepared.credentials = Credentials{read.user, read.password};
  return url;
}

// The request as the exchange takes it, and the URL the Referer line carries; a failure when the
// address cannot be read.
StepResult<Text> Prepare(const FetchRequest& request, PreparedRequest& prepared) {
  prepared.url = request.url;
  prepared.agent = UserAgentFor(request.headers);
  prepared.verb = request.verb;
  prepared.sendBody = request.sendBody;
  prepared.useProcessCookies = !request.cookies.has_value();
  prepared.followRedirects = !request.noRedirect;
  prepared.proxy = request.proxy;
  prepared.proxyRules = request.proxyRules;
  prepared.decodeContent = request.decodeContent;
  if (request.progress) prepared.progress = &request.progress;
  prepared.maxBody = BodyBound(request.maxBodyBytes);
  prepared.bodyAsText = request.bodyAsText;
  prepared.bounded = request.bounded;
  prepared.maxTime = request.maxTime;
  prepared.connectTimeout = request.connectTimeout;
  if (request.urlAsTyped) return ReadAsTyped(request, prepared);
  prepared.host = UrlGetDomain(request.url);
  prepared.secure = ToLowerCase(TextLeft(request.url, 5)) == "https";
  prepared.port = UrlGetPort(request.url);
  // No port, or port 0, in the URL: the scheme's own.
  if (prepared.port == 0) prepared.port = prepared.secure ? 443 : 80;
  prepared.path = UrlGetPath(request.url);
  return request.url;
}

// The values read back from the response block: the redirect target and the cookies.
void ReadResponseBlock(const FetchRequest& request, FetchOutcome& outcome) {
  ResponseBlock scanned = ScanResponseHeaders(outcome.rawHeaders);
  outcome.location = std::move(scanned.location);
  outcome.newCookies = std::move(scanned.newCookies);
  if (request.cookies) {
    outcome.cookies = *request.cookies;
    MergeCookies(outcome.cookies, outcome.newCookies);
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

  PreparedRequest prepared;
  const StepResult<Text> referer = Prepare(request, prepared);
  RequestResult result;
  if (referer.ok()) {
    AppendDefaultHeaders(request.headers, referer.value(), request.cookies.value_or(Text()));
    if (request.sendBody && request.postBytes.empty()) {
      request.postBytes = TextToBytes(request.postText);
    }
    prepared.body = &request.postBytes;
    prepared.lines = HeaderLines(request.headers);
    result = RunRequest(prepared);
  } else {
    // The address could not be read: nothing was sent, and no URL stands for it.
    result.outcome = Failed(FetchOutcome{}, referer.error());
  }
  FetchOutcome outcome = std::move(result.outcome);
  outcome.rawHeaders = RawHeaderText(result);
  ReadResponseBlock(request, outcome);
  outcome.headers = std::move(request.headers);
  outcome.postBytes = std::move(request.postBytes);
  outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return outcome;
}

}  // namespace vantrel
