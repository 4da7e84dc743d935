/*
 * Turns a failed fetch's outcome into one translated line. FetchFailureText picks the text by the
 * outcome's error kind, and helpers refine timeouts, transfers and TLS failures by cause or by
 * certificate flags. Peer names the proxy instead of the host whenever one was used, and libcurl's
 * or the system's own text is appended unchanged.
 */
#include "app/cli/harvest_reasons.h"

#include <cstdio>

#include "app/cli/harvest_words.h"

namespace vantrel {
namespace {

// One decimal place: 2.36 seconds prints as 2.4.
std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", seconds);
  return text;
}

// The port is a number, turned to text because Format takes only strings.
std::string HostPort(const FetchOutcome& outcome) {
  return Format(Tr("%s port %s"), outcome.host, std::to_string(outcome.port));
}

// Where the request went: the server, or the proxy it went through.
std::string Peer(const FetchOutcome& outcome) {
  return outcome.proxy.empty() ? HostPort(outcome) : Format(Tr("proxy %s"), outcome.proxy);
}

std::string TlsFailure(const FetchOutcome& outcome) {
  // When both flags are set, an untrusted certificate is reported before a name mismatch. When
  // neither is set, the generic text carries libcurl's message.
  if (outcome.certificateUntrusted) {
    return Format(Tr("certificate not trusted for %s"), outcome.host);
  }
  if (outcome.certificateNameMismatch) {
    return Format(Tr("certificate does not name %s"), outcome.host);
  }
  return Format(Tr("secure connection to %s failed: %s"), HostPort(outcome), outcome.errorText);
}

std::string TimeoutFailure(const FetchOutcome& outcome) {
  switch (outcome.cause) {
    case FetchCause::kConnectTimeout:
      return Format(Tr("cannot connect to %s: %s"), Peer(outcome), outcome.errorText);
    case FetchCause::kStalled:
      return Format(Tr("the transfer from %s stalled: %s"), Peer(outcome), outcome.errorText);
    case FetchCause::kTooSlow:
      return Format(Tr("the transfer from %s was too slow: %s"), Peer(outcome), outcome.errorText);
    // A time bound reports the seconds spent instead of libcurl's message.
    case FetchCause::kTimeBound:
      return Format(Tr("no response from %s within the time bound (%s s)"), Peer(outcome),
                    Seconds(outcome.seconds));
    default:
      return Format(Tr("timed out after %s s talking to %s: %s"), Seconds(outcome.seconds),
                    Peer(outcome), outcome.errorText);
  }
}

std::string TransferFailure(const FetchOutcome& outcome) {
  switch (outcome.cause) {
    case FetchCause::kHeaderTooLarge:
      return Format(Tr("the response from %s has a header too large to read"), Peer(outcome));
    case FetchCause::kNotHttp:
      return Format(Tr("the answer from %s is not an HTTP response"), Peer(outcome));
    case FetchCause::kNoReply:
      return Format(Tr("%s closed the connection without an answer"), Peer(outcome));
    default:
      return Format(Tr("the transfer from %s broke off: %s"), Peer(outcome), outcome.errorText);
  }
}

}  // namespace

std::string FetchFailureText(const FetchOutcome& outcome) {
  switch (outcome.error) {
    case FetchError::kNone:
      return {};
    case FetchError::kBadUrl:
      // Without a final URL, libcurl's text stands alone.
      if (outcome.finalUrl.empty()) return outcome.errorText;
      return Format(Tr("cannot fetch %s: %s"), outcome.finalUrl, outcome.errorText);
    case FetchError::kResolve:
      // With a proxy set, a resolve failure is blamed on the proxy's host, not the page's.
      if (!outcome.proxy.empty()) {
        return Format(Tr("cannot resolve the proxy host of %s"), outcome.proxy);
      }
      return Format(Tr("cannot resolve host %s"), outcome.host);
    case FetchError::kConnect:
      // The system's words, such as "Connection refused", are preferred over libcurl's when
      // present.
      return Format(Tr("cannot connect to %s: %s"), Peer(outcome),
                    outcome.systemText.empty() ? outcome.errorText : outcome.systemText);
    case FetchError::kTls:
      return TlsFailure(outcome);
    case FetchError::kTimeout:
      return TimeoutFailure(outcome);
    case FetchError::kTooManyRedirects:
      return Format(Tr("%s, the last to %s"), outcome.errorText, outcome.finalUrl);
    case FetchError::kTransfer:
      return TransferFailure(outcome);
    case FetchError::kOther:
      break;
  }
  // kOther ends here: the library's text, or a generic one when that text is empty.
  return outcome.errorText.empty() ? std::string(Tr("request failed")) : outcome.errorText;
}

}  // namespace vantrel
