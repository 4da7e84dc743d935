// Which harvests the window reports as failures, and with which facts: every kind a fetch's
// outcome can take, and the fetched pages that count as failures only without an address.
#include "app/seam/harvest_failure.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/harvest/page_harvest.h"

namespace vantrel {
namespace {

// Builds the outcome of a fetch that failed with `error` and, if given, `cause`. The host, port,
// URL and 2.5 seconds are set so the first test can check that each failure carries them through.
// errorText becomes the failure's detail unless a case sets systemText.
FetchOutcome Failed(FetchError error, FetchCause cause = FetchCause::kUnspecified) {
  FetchOutcome outcome;
  outcome.error = error;
  outcome.cause = cause;
  outcome.errorText = "libcurl's words";
  outcome.host = "shop.example.test";
  outcome.port = 8080;
  outcome.finalUrl = "http://shop.example.test:8080/contact";
  outcome.seconds = 2.5;
  return outcome;
}

// Builds the outcome of a fetch that got an HTTP answer and sets no error. Its port 80 and 300
// seconds differ from those in Failed, so a failure that took its facts from the wrong kind of
// outcome would show.
FetchOutcome Fetched(long status, const char* reason) {
  FetchOutcome outcome;
  outcome.httpStatus = status;
  outcome.reason = reason;
  outcome.host = "shop.example.test";
  outcome.port = 80;
  outcome.finalUrl = "http://shop.example.test/contact";
  outcome.seconds = 300;
  return outcome;
}

// Wraps an outcome in a harvest of 1234 body bytes, with the addresses found (none by default) and
// whether the page was cut at the size bound. The second test expects those 1234 bytes back in
// every failure it gets.
PageHarvest Harvest(FetchOutcome outcome, std::vector<Text> addresses = {}, bool cut = false) {
  PageHarvest harvest;
  harvest.outcome = std::move(outcome);
  harvest.bodyBytes = 1234;
  harvest.cut = cut;
  harvest.addresses = FoundMatches::Found(std::move(addresses));
  return harvest;
}

TEST(FailureOf, AFailedFetchIsAFailureOfItsKind) {
  FetchOutcome refused = Failed(FetchError::kConnect);
  refused.systemText = "Connection refused";
  FetchOutcome refusedNoWords = Failed(FetchError::kConnect);
  // With a proxy set, the same resolve error reads as kProxyNotFound instead of kHostNotFound.
  FetchOutcome proxyUnknown = Failed(FetchError::kResolve);
  proxyUnknown.proxy = "proxy.example.test:3128";
  FetchOutcome untrusted = Failed(FetchError::kTls);
  untrusted.certificateUntrusted = true;
  FetchOutcome mismatch = Failed(FetchError::kTls);
  mismatch.certificateNameMismatch = true;
  // An emptied final URL turns kBadUrl into kNoUrl, so the kind depends on the URL as well as on
  // the error.
  FetchOutcome noUrl = Failed(FetchError::kBadUrl);
  noUrl.finalUrl = "";
  // A transfer that broke off mid-page: what arrived is not listed.
  FetchOutcome brokenWithAddresses = Failed(FetchError::kTransfer);
  // Each row names one outcome and the failure kind and detail that FailureOf must give for it.
  struct Case {
    const char* name;
    FetchOutcome outcome;
    FailureKind kind;
    std::string detail;
  };
  const std::vector<Case> cases = {
      {"refused", refused, FailureKind::kCannotConnect, "Connection refused"},
      {"no connection, no system words", refusedNoWords, FailureKind::kCannotConnect,
       "libcurl's words"},
      {"unknown host", Failed(FetchError::kResolve), FailureKind::kHostNotFound, "libcurl's words"},
      {"unknown proxy", proxyUnknown, FailureKind::kProxyNotFound, "libcurl's words"},
      {"empty URL", noUrl, FailureKind::kNoUrl, "libcurl's words"},
      {"bad URL", Failed(FetchError::kBadUrl), FailureKind::kBadUrl, "libcurl's words"},
      {"untrusted certificate", untrusted, FailureKind::kCertificateUntrusted, "libcurl's words"},
      {"certificate for another name", mismatch, FailureKind::kCertificateNameMismatch,
       "libcurl's words"},
      {"other TLS failure", Failed(FetchError::kTls), FailureKind::kSecureConnectionFailed,
       "libcurl's words"},
      {"connect time-out", Failed(FetchError::kTimeout, FetchCause::kConnectTimeout),
       FailureKind::kConnectTimedOut, "libcurl's words"},
      {"stalled", Failed(FetchError::kTimeout, FetchCause::kStalled), FailureKind::kStalled,
       "libcurl's words"},
      {"too slow", Failed(FetchError::kTimeout, FetchCause::kTooSlow), FailureKind::kTooSlow,
       "libcurl's words"},
      {"no response in time", Failed(FetchError::kTimeout, FetchCause::kTimeBound),
       FailureKind::kNoResponseInTime, "libcurl's words"},
      {"another time-out", Failed(FetchError::kTimeout), FailureKind::kTimedOut, "libcurl's words"},
      {"too many redirects", Failed(FetchError::kTooManyRedirects), FailureKind::kTooManyRedirects,
       "libcurl's words"},
      {"header too large", Failed(FetchError::kTransfer, FetchCause::kHeaderTooLarge),
       FailureKind::kHeaderTooLarge, "libcurl's words"},
      {"not HTTP", Failed(FetchError::kTransfer, FetchCause::kNotHttp), FailureKind::kNotHttp,
       "libcurl's words"},
      {"no reply", Failed(FetchError::kTransfer, FetchCause::kNoReply), FailureKind::kNoReply,
       "libcurl's words"},
      {"broken transfer", brokenWithAddresses, FailureKind::kTransferBroken, "libcurl's words"},
      {"other", Failed(FetchError::kOther), FailureKind::kOther, "libcurl's words"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With systemText set, the detail is the system's words; otherwise it is errorText, as the
    // "refused" and "no system words" rows show.
    const std::optional<HarvestFailure> failure = FailureOf(Harvest(c.outcome, {"a@b.c"}));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->kind, c.kind);
    EXPECT_EQ(failure->detail, c.detail);
    // Host, port, proxy and URL must come from the outcome unchanged, and the seconds must be
    // Failed's 2.5.
    EXPECT_EQ(failure->host, c.outcome.host);
    EXPECT_EQ(failure->port, c.outcome.port);
    EXPECT_EQ(failure->proxy, c.outcome.proxy);
    EXPECT_EQ(failure->url, c.outcome.finalUrl);
    EXPECT_EQ(failure->seconds, 2.5);
  }
}

// A fetched page fails only when no address was found and it has a status of 400 or more, or was
// cut at the size bound or by time. The last row shows that an error status outranks a time cut.
TEST(FailureOf, AFetchedPageFailsOnlyWithoutAnAddressAndWithAnErrorStatusOrACut) {
  FetchOutcome timeCut = Fetched(200, "OK");
  timeCut.cutByTime = true;
  FetchOutcome errorTimeCut = Fetched(503, "Service Unavailable");
  errorTimeCut.cutByTime = true;
  struct Case {
    const char* name;
    PageHarvest harvest;
    std::optional<FailureKind> kind;
  };
  const std::vector<Case> cases = {
      {"a page without an address: the search's own message", Harvest(Fetched(200, "OK")),
       std::nullopt},
      {"an empty 204", Harvest(Fetched(204, "No Content")), std::nullopt},
      {"a page with addresses", Harvest(Fetched(200, "OK"), {"a@b.c"}), std::nullopt},
      {"an error page with addresses is harvested", Harvest(Fetched(404, "Not Found"), {"a@b.c"}),
       std::nullopt},
      {"an error page without", Harvest(Fetched(404, "Not Found")), FailureKind::kHttpError},
      {"a page cut at the size bound with addresses", Harvest(Fetched(200, "OK"), {"a@b.c"}, true),
       std::nullopt},
      {"a page cut at the size bound without", Harvest(Fetched(200, "OK"), {}, true),
       FailureKind::kCutAtSize},
      {"a page cut by time with addresses", Harvest(timeCut, {"a@b.c"}), std::nullopt},
      {"a page cut by time without", Harvest(timeCut), FailureKind::kCutAtTime},
      {"the error status before the cut", Harvest(errorTimeCut), FailureKind::kHttpError},
  };
  // A row without a kind requires FailureOf to return nothing, and a row with one requires a
  // failure of that kind.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<HarvestFailure> failure = FailureOf(c.harvest);
    ASSERT_EQ(failure.has_value(), c.kind.has_value());
    // Rows with no failure have no facts left to check.
    if (!failure) continue;
    EXPECT_EQ(failure->kind, *c.kind);
    // Status and reason are carried only for statuses of 400 or more and are otherwise 0 and
    // empty. For example, a 200 page cut at the size bound reports status 0 and no reason.
    EXPECT_EQ(failure->status,
              c.harvest.outcome.httpStatus >= 400 ? c.harvest.outcome.httpStatus : 0);
    EXPECT_EQ(failure->reason,
              c.harvest.outcome.httpStatus >= 400 ? c.harvest.outcome.reason : std::string());
    EXPECT_EQ(failure->bytes, 1234u);
    // The seconds are the 300 set by Fetched, so a fetched page's failure keeps the fetch's own
    // time.
    EXPECT_EQ(failure->seconds, 300);
  }
}

// A 599 with an empty reason phrase is still kHttpError and keeps its status 599. The empty reason
// does not stop it from counting as an error.
TEST(FailureOf, AnErrorStatusWithoutAReasonPhraseKeepsItsNumber) {
  const std::optional<HarvestFailure> failure = FailureOf(Harvest(Fetched(599, "")));
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->kind, FailureKind::kHttpError);
  EXPECT_EQ(failure->status, 599);
  EXPECT_EQ(failure->reason, "");
}

}  // namespace
}  // namespace vantrel
