#include "tests/net/describe_failure.h"

#include <cstdio>

namespace vantrel {
namespace {

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", seconds);
  return text;
}

std::string HostPort(const FetchOutcome& outcome) {
  return outcome.host + " port " + std::to_string(outcome.port);
}

// Where the request went, for the messages below: the server, or the proxy it went through.
std::string Peer(const FetchOutcome& outcome) {
  return outcome.proxy.empty() ? HostPort(outcome) : "proxy " + outcome.proxy;
}

std::string DescribeTls(const FetchOutcome& outcome) {
  if (outcome.certificateUntrusted) return "certificate not trusted for " + outcome.host;
  if (outcome.certificateNameMismatch) return "certificate does not name " + outcome.host;
  return "secure connection to " + HostPort(outcome) + " failed: " + outcome.errorText;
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

std::string DescribeFailure(const FetchOutcome& outcome) {
  switch (outcome.error) {
    case FetchError::kNone:
      return {};
    case FetchError::kBadUrl:
      if (outcome.finalUrl.empty()) return outcome.errorText;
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
