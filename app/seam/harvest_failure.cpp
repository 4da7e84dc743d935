/*
 * Decides whether a harvest is a failure, and of which kind. A failed fetch is mapped from its
 * FetchError and cause to a FailureKind and given the request's location and timing. A fetched
 * page counts as a failure only when it yielded no address and was an HTTP error or was cut short.
 * FactsOf answers from a compile-time table, kept in enumeration order, which facts each kind's
 * message names.
 */
#include "app/seam/harvest_failure.h"

#include <iterator>

#include "app/harvest/page_harvest.h"

namespace vantrel {
namespace {

// The failure of `kind` with where the request went and how long it took.
HarvestFailure AtPeer(FailureKind kind, const FetchOutcome& outcome) {
  // Fills only the location and timing fields; kind-specific ones such as detail, status and bytes
  // keep their defaults for the caller to set.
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
  // Untrusted is checked first, so a certificate that is both untrusted and misnamed is reported
  // as untrusted.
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

// The kind of a failed fetch, as the command line's reasons tell them apart.
FailureKind FetchFailureKind(const FetchOutcome& outcome) {
  switch (outcome.error) {
    case FetchError::kBadUrl:
      // An empty final URL is reported as kNoUrl, which names no facts; otherwise kBadUrl names
      // the URL and detail.
      return outcome.finalUrl.empty() ? FailureKind::kNoUrl : FailureKind::kBadUrl;
    case FetchError::kResolve:
      // A name that fails to resolve is blamed on the proxy whenever one was in use.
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

using enum FailureFact;

// Only the first `count` entries of `facts` are meaningful; the rest are value-initialized and
// never exposed by FactsOf.
struct KindFacts {
  FailureKind kind;
  FailureFact facts[3];
  std::size_t count;
};

// One row per kind, in the enumeration's order.
constexpr KindFacts kKindFacts[] = {
    {FailureKind::kNoUrl, {}, 0},
    {FailureKind::kBadUrl, {kUrl, kDetail}, 2},
    {FailureKind::kHostNotFound, {kHost}, 1},
    {FailureKind::kProxyNotFound, {kProxy}, 1},
    {FailureKind::kCannotConnect, {kPeer, kDetail}, 2},
    {FailureKind::kConnectTimedOut, {kPeer, kSeconds}, 2},
    {FailureKind::kStalled, {kPeer}, 1},
    {FailureKind::kTooSlow, {kPeer}, 1},
    {FailureKind::kNoResponseInTime, {kPeer, kSeconds}, 2},
    {FailureKind::kTimedOut, {kPeer, kSeconds, kDetail}, 3},
    {FailureKind::kCertificateUntrusted, {kHost}, 1},
    {FailureKind::kCertificateNameMismatch, {kHost}, 1},
    {FailureKind::kSecureConnectionFailed, {kPeer, kDetail}, 2},
    {FailureKind::kTooManyRedirects, {kUrl}, 1},
    {FailureKind::kHeaderTooLarge, {kPeer}, 1},
    {FailureKind::kNotHttp, {kPeer}, 1},
    {FailureKind::kNoReply, {kPeer}, 1},
    {FailureKind::kTransferBroken, {kPeer, kDetail}, 2},
    {FailureKind::kHttpError, {kStatusLine}, 1},
    {FailureKind::kCutAtSize, {kBytes}, 1},
    {FailureKind::kCutAtTime, {kSeconds, kBytes}, 2},
    {FailureKind::kOther, {kDetail}, 1},
};
static_assert(std::size(kKindFacts) == kFailureKinds, "one row per kind");

// Row i must describe kind i, because FactsOf indexes the table by the kind's numeric value.
constexpr bool RowsInKindOrder() {
  for (int i = 0; i < kFailureKinds; ++i) {
    if (kKindFacts[i].kind != static_cast<FailureKind>(i)) return false;
  }
  return true;
}
static_assert(RowsInKindOrder(), "the rows follow the enumeration");

}  // namespace

std::span<const FailureFact> FactsOf(FailureKind kind) {
  const auto index = static_cast<std::size_t>(kind);
  if (index >= std::size(kKindFacts)) return {};
  return {kKindFacts[index].facts, kKindFacts[index].count};
}

std::optional<HarvestFailure> FailureOf(const PageHarvest& harvest) {
  const FetchOutcome& outcome = harvest.outcome;
  // A failed fetch takes precedence over anything the body gave, even addresses.
  if (!outcome.ok()) return FetchFailure(outcome);
  // A search that could not run, or any address found, leaves nothing to report here: the
  // addresses are listed or the search shows its own message.
  if (!harvest.addresses.ok() || !harvest.addresses.empty()) return std::nullopt;
  HarvestFailure failure = AtPeer(FailureKind::kOther, outcome);
  failure.bytes = harvest.bodyBytes;
  // The checks run in priority order: a status of 400 or more beats a size cut, which beats a time
  // cut; e.g. a 404 page cut at the size bound becomes kHttpError with status 404.
  if (outcome.httpStatus >= 400) {
    failure.kind = FailureKind::kHttpError;
    failure.status = outcome.httpStatus;
    failure.reason = outcome.reason;
  } else if (harvest.cut) {
    failure.kind = FailureKind::kCutAtSize;
  } else if (outcome.cutByTime) {
    failure.kind = FailureKind::kCutAtTime;
  } else {
    // A whole page below status 400 with no address is left to the search's no-match message.
    return std::nullopt;
  }
  return failure;
}

}  // namespace vantrel
