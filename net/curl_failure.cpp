#include "net/curl_failure.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>

#include "net/curl_failure_platform.h"
#include "net/step_result.h"

namespace vantrel {
namespace {

FetchError Classify(CURLcode code, FetchCause endedBy) {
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
      return endedBy != FetchCause::kUnspecified ? FetchError::kTimeout : FetchError::kOther;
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

// The certificate check's result names the host as the reason: OpenSSL's codes for a host name
// or address not in the certificate, or the unspecified code libcurl gives when its own host
// name check fails after the chain verified.
bool IsNameMismatch(long verifyResult) {
  constexpr long kUnspecified = 1, kHostnameMismatch = 62, kAddressMismatch = 64;
  return verifyResult == kUnspecified || verifyResult == kHostnameMismatch ||
         verifyResult == kAddressMismatch;
}

// Which of the time limits ended the transfer. The stall and low-speed rules are the progress
// callback's own, which notes the one that fired. libcurl times out on two limits only: while
// connecting, on the smaller of the connect time-out and the hop's time limit (what is left of the
// call's time bound); once the request went out, on the time limit alone.
FetchCause TimeoutCause(const Exchange& exchange) {
  const HopState& hop = exchange.hop;
  if (hop.endedBy != FetchCause::kUnspecified) return hop.endedBy;
  const bool timeLimited = hop.timeLimit.count() > 0;
  if (hop.requestSent) return timeLimited ? FetchCause::kTimeBound : FetchCause::kUnspecified;
  return timeLimited && hop.timeLimit <= exchange.call.connectTimeout ? FetchCause::kTimeBound
                                                                      : FetchCause::kConnectTimeout;
}

// A broken transfer whose cause a person needs told in other words than libcurl's: a header line
// over libcurl's limit shows as running out of memory; an answer that is no HTTP response as an
// unsupported protocol.
FetchCause TransferCause(CURLcode code, const HopState& hop) {
  const std::string_view message = hop.errorBuffer;
  if (!hop.haveFinal &&
      (code == CURLE_OUT_OF_MEMORY || message.starts_with("Too large response headers"))) {
    return FetchCause::kHeaderTooLarge;
  }
  if (code == CURLE_UNSUPPORTED_PROTOCOL && hop.requestSent) return FetchCause::kNotHttp;
  if (code == CURLE_GOT_NOTHING) return FetchCause::kNoReply;
  return FetchCause::kUnspecified;
}

// Seconds for a person: "60", "0.5".
std::string SecondsText(std::chrono::milliseconds time) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(time.count()) / 1000);
  return text;
}

// The cause's own words in place of libcurl's, where it has them.
std::string CauseText(FetchCause cause, const CallState& call) {
  switch (cause) {
    case FetchCause::kConnectTimeout:
      return "no connection within " + SecondsText(call.connectTimeout) + " s";
    case FetchCause::kStalled:
      return "nothing arrived for " + SecondsText(call.stallTimeout) + " s";
    case FetchCause::kTooSlow:
      return "fewer than " + std::to_string(call.lowSpeedBytes) + " bytes a second for " +
             std::to_string(call.lowSpeedWindow.count()) + " s";
    case FetchCause::kTimeBound:
      return "the time bound passed";
    case FetchCause::kHeaderTooLarge:
      return "a response header too large to read";
    case FetchCause::kNotHttp:
      return "an answer that is not an HTTP response";
    case FetchCause::kNoReply:
      return "the connection closed without an answer";
    case FetchCause::kUnspecified:
      break;
  }
  return {};
}

// The kind of failure, its cause where a person needs told more than libcurl's message says, and
// the words.
StepFailure FailureOf(CURLcode code, const Exchange& exchange) {
  const HopState& hop = exchange.hop;
  StepFailure failure{Classify(code, hop.endedBy),
                      hop.errorBuffer[0] != '\0' ? hop.errorBuffer : curl_easy_strerror(code)};
  if (failure.error == FetchError::kTimeout) {
    failure.cause = TimeoutCause(exchange);
  } else {
    failure.cause = TransferCause(code, hop);
    if (failure.cause != FetchCause::kUnspecified) failure.error = FetchError::kTransfer;
  }
  if (failure.cause != FetchCause::kUnspecified) {
    failure.text = CauseText(failure.cause, exchange.call);
  }
  return failure;
}

}  // namespace

FetchOutcome FailedTransfer(CURL* easy, CURLcode code, const Exchange& exchange,
                            FetchOutcome outcome) {
  outcome = Failed(std::move(outcome), FailureOf(code, exchange));
  long systemError = 0;
  if (outcome.error == FetchError::kConnect &&
      curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &systemError) == CURLE_OK && systemError != 0) {
    outcome.systemText = std::system_category().message(static_cast<int>(systemError));
  }
  long verifyResult = 0;
  if (code == CURLE_PEER_FAILED_VERIFICATION &&
      curl_easy_getinfo(easy, CURLINFO_SSL_VERIFYRESULT, &verifyResult) == CURLE_OK) {
    outcome.certificateNameMismatch = IsNameMismatch(verifyResult);
    outcome.certificateUntrusted = verifyResult != 0 && !outcome.certificateNameMismatch;
    if (const auto byMessage = platform::NameMismatchFromMessage(verifyResult, outcome.errorText)) {
      outcome.certificateNameMismatch = *byMessage;
      outcome.certificateUntrusted = !*byMessage;
    }
  }
  return outcome;
}

}  // namespace vantrel
