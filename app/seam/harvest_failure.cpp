#include "app/seam/harvest_failure.h"

#include "app/harvest/page_harvest.h"

namespace vantrel {
namespace {

// The failure of `kind` with where the request went and how long it took.
HarvestFailure AtPeer(FailureKind kind, const FetchOutcome& outcome) {
  HarvestFailure failure;
  failure.kind = kind;
  failure.url = outcome.finalUrl;
  failure.host = outcome.host;
  failure.port = outcome.port;
  failure.proxy = outcome.proxy;
  failure.seconds = outcome.seconds;
  return failure;
}

FailureKind TlsKind(const FetchOutcome& outcome) {
  if (outcome.certificateUntrusted) return FailureKind::kCertificateUntrusted;
  if (outcome.certificateNameMismatch) return FailureKind::kCertificateNameMismatch;
  return FailureKind::kSecureConnectionFailed;
}

FailureKind TimeoutKind(FetchCause cause) {
  switch (cause) {
    case FetchCause::kConnectTimeout:
      return FailureKind::kConnectTimedOut;
    case FetchCause::kStalled:
      return FailureKind::kStalled;
    case FetchCause::kTooSlow:
      return FailureKind::kTooSlow;
    case FetchCause::kTimeBound:
      return FailureKind::kNoResponseInTime;
    default:
      return FailureKind::kTimedOut;
  }
}

FailureKind TransferKind(FetchCause cause) {
  switch (cause) {
    case FetchCause::kHeaderTooLarge:
      return FailureKind::kHeaderTooLarge;
    case FetchCause::kNotHttp:
      return FailureKind::kNotHttp;
    case FetchCause::kNoReply:
      return FailureKind::kNoReply;
    default:
      return FailureKind::kTransferBroken;
  }
}

// The kind of a failed fetch, as the command line's DescribeFailure tells them apart.
FailureKind FetchFailureKind(const FetchOutcome& outcome) {
  switch (outcome.error) {
    case FetchError::kBadUrl:
      return outcome.finalUrl.empty() ? FailureKind::kNoUrl : FailureKind::kBadUrl;
    case FetchError::kResolve:
      return outcome.proxy.empty() ? FailureKind::kHostNotFound : FailureKind::kProxyNotFound;
    case FetchError::kConnect:
      return FailureKind::kCannotConnect;
    case FetchError::kTls:
      return TlsKind(outcome);
    case FetchError::kTimeout:
      return TimeoutKind(outcome.cause);
    case FetchError::kTooManyRedirects:
      return FailureKind::kTooManyRedirects;
    case FetchError::kTransfer:
      return TransferKind(outcome.cause);
    case FetchError::kNone:
    case FetchError::kOther:
      break;
  }
  return FailureKind::kOther;
}

HarvestFailure FetchFailure(const FetchOutcome& outcome) {
  HarvestFailure failure = AtPeer(FetchFailureKind(outcome), outcome);
  // A refused connection's reason is in the system's words; libcurl's add only the address.
  failure.detail = failure.kind == FailureKind::kCannotConnect && !outcome.systemText.empty()
                       ? outcome.systemText
                       : outcome.errorText;
  return failure;
}

}  // namespace

std::optional<HarvestFailure> FailureOf(const PageHarvest& harvest) {
  const FetchOutcome& outcome = harvest.outcome;
  if (!outcome.ok()) return FetchFailure(outcome);
  if (!harvest.addresses.ok() || !harvest.addresses.texts().empty()) return std::nullopt;
  HarvestFailure failure = AtPeer(FailureKind::kOther, outcome);
  failure.bytes = harvest.bodyBytes;
  if (outcome.httpStatus >= 400) {
    failure.kind = FailureKind::kHttpError;
    failure.status = outcome.httpStatus;
    failure.reason = outcome.reason;
  } else if (harvest.cut) {
    failure.kind = FailureKind::kCutAtSize;
  } else if (outcome.cutByTime) {
    failure.kind = FailureKind::kCutAtTime;
  } else {
    return std::nullopt;
  }
  return failure;
}

}  // namespace vantrel
