#include "net/curl_failure.h"

#include <string>
#include <system_error>

#include "net/curl_failure_platform.h"

namespace vantrel {
namespace {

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

// The certificate check's result names the host as the reason: OpenSSL's codes for a host name
// or address not in the certificate, or the unspecified code libcurl gives when its own host
// name check fails after the chain verified.
bool IsNameMismatch(long verifyResult) {
  constexpr long kUnspecified = 1, kHostnameMismatch = 62, kAddressMismatch = 64;
  return verifyResult == kUnspecified || verifyResult == kHostnameMismatch ||
         verifyResult == kAddressMismatch;
}

}  // namespace

void NoteFailure(CURL* easy, CURLcode code, const Exchange& exchange, FetchOutcome& outcome) {
  outcome.error = Classify(code, exchange.stalled);
  outcome.errorText =
      exchange.errorBuffer[0] != '\0' ? exchange.errorBuffer : curl_easy_strerror(code);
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
    outcome.certificateNameMismatch = IsNameMismatch(verifyResult);
    outcome.certificateUntrusted = verifyResult != 0 && !outcome.certificateNameMismatch;
    if (const auto byMessage = platform::NameMismatchFromMessage(verifyResult, outcome.errorText)) {
      outcome.certificateNameMismatch = *byMessage;
      outcome.certificateUntrusted = !*byMessage;
    }
  }
}

}  // namespace vantrel
