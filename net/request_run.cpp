#include "net/request_run.h"

#include <curl/curl.h>

#include <chrono>
#include <optional>
#include <string_view>

#include "net/curl_failure.h"
#include "net/curl_handles.h"
#include "net/fetch_settings.h"
#include "net/header_block.h"
#include "net/hop.h"
#include "net/request_options.h"
#include "net/step_result.h"
#include "net/transfer.h"
#include "text/text_ops.h"

namespace vantrel {
namespace {

constexpr int kMaxRedirects = 10;

// The outcome of a hop before it runs: where it goes.
FetchOutcome OutcomeFor(const Hop& hop) {
  FetchOutcome outcome;
  outcome.host = hop.host;
  outcome.port = hop.port;
  outcome.finalUrl = hop.shown;
  return outcome;
}

// The reason phrase of a status line: the text after the status code.
std::string ReasonOf(std::string_view statusLine) {
  const std::size_t first = statusLine.find(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t second = statusLine.find(' ', first + 1);
  if (second == std::string_view::npos) return {};
  return std::string(View(TrimBothEnds(statusLine.substr(second + 1))));
}

// A result that hands back no response: none came, or the one that came sends the call where it
// may not go.
RequestResult WithoutResponse(FetchOutcome outcome) { return {std::move(outcome), false, {}}; }

// The final response of the hop into the result.
RequestResult TakeResponse(CURL* easy, HopState& hop, FetchOutcome outcome) {
  if (curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &outcome.httpStatus) != CURLE_OK) {
    outcome.httpStatus = 0;
  }
  outcome.reason = ReasonOf(hop.finalStatusLine);
  outcome.body = std::move(hop.body);
  outcome.bodyText = std::move(hop.text);
  outcome.cut = hop.cut;
  return {std::move(outcome), !hop.finalOverflow, std::move(hop.finalBlock)};
}

// What holds for every hop of the call: the bounds of the request and the settings in force.
CallState CallFor(CURL* easy, const PreparedRequest& request, const FetchSettings& settings) {
  CallState call;
  call.easy = easy;
  call.maxBody = request.maxBody;
  call.bodyAsText = request.bodyAsText;
  call.stallTimeout = settings.stallTimeout;
  call.connectTimeout = request.connectTimeout.value_or(settings.connectTimeout);
  call.progress = request.progress;
  if (request.bounded) {
    call.lowSpeedBytes = settings.lowSpeedBytes;
    call.lowSpeedWindow = settings.lowSpeedWindow;
  }
  const std::optional<std::chrono::milliseconds> maxTime = request.maxTime ? request.maxTime
                                                           : request.bounded
                                                               ? std::optional(settings.maxTime)
                                                               : std::nullopt;
  if (maxTime) call.deadline = TransferClock::now() + *maxTime;
  return call;
}

// The time left of the call's time bound, as libcurl's time-out for the next hop (0: no bound);
// a failure when the bound has already passed.
StepResult<std::chrono::milliseconds> HopTimeLimit(const CallState& call) {
  using std::chrono::milliseconds;
  if (!call.deadline) return milliseconds(0);
  const milliseconds left = std::chrono::ceil<milliseconds>(*call.deadline - TransferClock::now());
  if (left.count() <= 0) {
    return StepFailure{FetchError::kTimeout, "the time bound passed", FetchCause::kTimeBound};
  }
  return left;
}

// The outcome of a transfer that libcurl ended with `code`. Neither the body bound nor, once the
// response has begun, the time bound is a failure: the body is what arrived by then.
FetchOutcome Ended(CURL* easy, CURLcode code, const Exchange& exchange, FetchOutcome outcome) {
  const HopState& hop = exchange.hop;
  if (code != CURLE_OK && !(code == CURLE_WRITE_ERROR && hop.cut)) {
    outcome = FailedTransfer(easy, code, exchange, std::move(outcome));
  }
  if (outcome.cutByTime && hop.haveFinal) {
    outcome.error = FetchError::kNone;
    outcome.errorText.clear();
    outcome.cause = FetchCause::kUnspecified;
  }
  if (!hop.haveFinal && outcome.ok()) {
    return Failed(std::move(outcome), {FetchError::kTransfer, "no response"});
  }
  return outcome;
}

// The response named a Content-Encoding libcurl does not know ("utf-8", as some servers write).
bool IsUnknownEncoding(CURLcode code, const HopState& hop) {
  return code == CURLE_BAD_CONTENT_ENCODING &&
         std::string_view(hop.errorBuffer).starts_with("Unrecognized content encoding");
}

// Sends the hop's request again with decoding off, for a body in an encoding libcurl does not
// know: a browser shows such a body as it came. Decoding is on again for the next hop.
CURLcode PerformWithoutDecoding(CURL* easy, Exchange& exchange, std::chrono::milliseconds limit) {
  exchange.hop = HopState{};
  exchange.hop.timeLimit = limit;
  EasyOptions options(easy);
  options.Set(CURLOPT_HTTP_CONTENT_DECODING, 0L)
      .Set(CURLOPT_TIMEOUT_MS, static_cast<long>(limit.count()));
  const CURLcode code = options.ok() ? curl_easy_perform(easy) : CURLE_BAD_CONTENT_ENCODING;
  curl_easy_setopt(easy, CURLOPT_HTTP_CONTENT_DECODING, 1L);
  return code;
}

// Sends one hop's request and reads its response. The outcome fails when no final response came
// (exchange.hop.haveFinal false); a transfer that fails after a complete header block (a reset or
// stall in the body) still has its response, the headers and whatever body came, and the error
// is noted.
FetchOutcome PerformHop(CURL* easy, const PreparedRequest& request, const Hop& hop,
                        Exchange& exchange) {
  exchange.hop = HopState{};
  FetchOutcome outcome = OutcomeFor(hop);
  StepResult<ChosenProxy> proxy = ProxyFor(request, hop);
  if (!proxy.ok()) return Failed(std::move(outcome), proxy.error());
  outcome.proxy = proxy.value().shown;
  std::optional<HeaderList> headerList =
      BuildHeaderList(request.lines, request.agent, hop.forOtherHost);
  // With decoding on, libcurl would add an Accept-Encoding line; the empty line of that name
  // keeps the request as it was.
  if (headerList && request.decodeContent && !AppendLine(*headerList, "Accept-Encoding:")) {
    headerList.reset();
  }
  if (!headerList) {
    return Failed(std::move(outcome),
                  {FetchError::kOther, "out of memory for the request headers"});
  }
  const StepResult<std::chrono::milliseconds> timeLimit = HopTimeLimit(exchange.call);
  if (!timeLimit.ok()) return Failed(std::move(outcome), timeLimit.error());
  exchange.hop.timeLimit = timeLimit.value();
  HopSettings settings{proxy.value(),     request.proxyRules ? 0L : 80L,
                       *request.body,     headerList->get(),
                       timeLimit.value(), nullptr};
  if (request.credentials && !hop.forOtherHost) settings.credentials = &*request.credentials;
  EasyOptions options(easy);
  SetupHop(options, hop, settings);
  if (!options.ok()) {
    return Failed(std::move(outcome), {FetchError::kOther, "libcurl refused a request setting"});
  }
  CURLcode code = curl_easy_perform(easy);
  if (request.decodeContent && IsUnknownEncoding(code, exchange.hop)) {
    const StepResult<std::chrono::milliseconds> left = HopTimeLimit(exchange.call);
    if (!left.ok()) return Failed(std::move(outcome), left.error());
    code = PerformWithoutDecoding(easy, exchange, left.value());
  }
  return Ended(easy, code, exchange, std::move(outcome));
}

bool IsRedirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Where the final response redirects to; none when it does not.
std::optional<Redirect> RedirectOf(CURL* easy) {
  Redirect redirect;
  char* target = nullptr;
  if (curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &redirect.status) != CURLE_OK ||
      curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &target) != CURLE_OK ||
      !IsRedirect(redirect.status) || target == nullptr) {
    return std::nullopt;
  }
  redirect.target = target;
  return redirect;
}

// The request's hops from `first`, redirect after redirect, to the final response.
RequestResult RunHops(CURL* easy, const PreparedRequest& request, const Hop& first,
                      Exchange& exchange) {
  Hop hop = first;
  for (int redirects = 0;; ++redirects) {
    FetchOutcome outcome = PerformHop(easy, request, hop, exchange);
    if (!exchange.hop.haveFinal) return WithoutResponse(std::move(outcome));
    const std::optional<Redirect> redirect =
        request.followRedirects ? RedirectOf(easy) : std::nullopt;
    if (!redirect) return TakeResponse(easy, exchange.hop, std::move(outcome));
    outcome.httpStatus = redirect->status;
    outcome.reason = ReasonOf(exchange.hop.finalStatusLine);
    if (redirects == kMaxRedirects) {
      return WithoutResponse(Failed(std::move(outcome),
                                    {FetchError::kTooManyRedirects,
                                     "more than " + std::to_string(kMaxRedirects) + " redirects"}));
    }
    StepResult<Hop> next = NextHop(hop, first, *redirect);
    if (!next.ok()) return WithoutResponse(Failed(std::move(outcome), next.error()));
    hop = std::move(next.value());
  }
}

}  // namespace

RequestResult RunRequest(const PreparedRequest& request) {
  const StepResult<Hop> first = FirstHop(request);
  if (!first.ok()) {
    FetchOutcome outcome;
    outcome.host = std::string(View(request.host));
    outcome.port = request.port;
    outcome.finalUrl = std::string(View(request.url));
    return WithoutResponse(Failed(std::move(outcome), first.error()));
  }
  EasyHandle easy(curl_easy_init());
  const FetchSettings settings = CurrentFetchSettings();
  Exchange exchange{CallFor(easy.get(), request, settings), HopState{}};
  if (!easy || !SetupEasy(easy.get(), exchange, request.useProcessCookies, request.decodeContent,
                          settings)) {
    return WithoutResponse(Failed(OutcomeFor(first.value()),
                                  {FetchError::kOther, "libcurl could not set up a request"}));
  }
  return RunHops(easy.get(), request, first.value(), exchange);
}

}  // namespace vantrel
