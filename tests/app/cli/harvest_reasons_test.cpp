// The command line's reasons for a failed fetch: without a catalogue they read as the fetch's own
// English description (net's DescribeFailure) for every error and cause, so that the catalogue's
// message ids and what net tells stay one text.
#include "app/cli/harvest_reasons.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/net/describe_failure.h"

namespace vantrel {
namespace {

// Fills in every field a failure description might quote: the library's words, host, port 8080,
// final URL and 61.25 seconds. Each case then clears or adds a single field to reach its own
// wording, and the rest stay filled so a description that picks them up still shows them.
FetchOutcome Failed(FetchError error, FetchCause cause = FetchCause::kUnspecified) {
  FetchOutcome outcome;
  outcome.error = error;
  outcome.cause = cause;
  outcome.errorText = "the library's words";
  outcome.host = "host.example";
  outcome.port = 8080;
  outcome.finalUrl = "http://host.example:8080/page";
  outcome.seconds = 61.25;
  return outcome;
}

// Each row is compared with DescribeFailure rather than with fixed text, so the command line's
// reasons and net's descriptions cannot drift apart. The row's name is streamed into the failure
// message to tell which case differed.
TEST(HarvestReasons, EveryFailureReadsAsTheFetchDescribesIt) {
  FetchOutcome proxied = Failed(FetchError::kConnect);
  proxied.proxy = "proxy.example:3128";
  FetchOutcome refused = Failed(FetchError::kConnect);
  refused.systemText = "Connection refused";
  FetchOutcome unresolvedProxy = Failed(FetchError::kResolve);
  unresolvedProxy.proxy = "proxy.example:3128";
  FetchOutcome untrusted = Failed(FetchError::kTls);
  untrusted.certificateUntrusted = true;
  FetchOutcome misnamed = Failed(FetchError::kTls);
  misnamed.certificateNameMismatch = true;
  FetchOutcome unreadable = Failed(FetchError::kBadUrl);
  // With the final URL cleared, the bad-URL case has no address to quote.
  unreadable.finalUrl.clear();
  FetchOutcome wordless = Failed(FetchError::kOther);
  // An empty errorText checks the wording when the library gave no words of its own.
  wordless.errorText.clear();
  struct Case {
    const char* name;
    FetchOutcome outcome;
  } const cases[] = {
      {"none", FetchOutcome()},
      {"a bad URL", Failed(FetchError::kBadUrl)},
      {"an address that cannot be read", unreadable},
      {"an unknown host", Failed(FetchError::kResolve)},
      {"an unknown proxy", unresolvedProxy},
      {"no connection", Failed(FetchError::kConnect)},
      {"refused, in the system's words", refused},
      {"through a proxy", proxied},
      {"an untrusted certificate", untrusted},
      {"a certificate for another name", misnamed},
      {"another TLS failure", Failed(FetchError::kTls)},
      {"no connection in time", Failed(FetchError::kTimeout, FetchCause::kConnectTimeout)},
      {"stalled", Failed(FetchError::kTimeout, FetchCause::kStalled)},
      {"too slow", Failed(FetchError::kTimeout, FetchCause::kTooSlow)},
      {"the time bound", Failed(FetchError::kTimeout, FetchCause::kTimeBound)},
      {"another time-out", Failed(FetchError::kTimeout)},
      {"too many redirects", Failed(FetchError::kTooManyRedirects)},
      {"a header too large", Failed(FetchError::kTransfer, FetchCause::kHeaderTooLarge)},
      {"not HTTP", Failed(FetchError::kTransfer, FetchCause::kNotHttp)},
      {"no reply", Failed(FetchError::kTransfer, FetchCause::kNoReply)},
      {"a broken transfer", Failed(FetchError::kTransfer)},
      {"another failure", Failed(FetchError::kOther)},
      {"another failure without words", wordless},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FetchFailureText(c.outcome), DescribeFailure(c.outcome)) << c.name;
  }
  // One case is also pinned to literal text, so a change that altered both sides the same way
  // would still fail. Through a proxy, the reason names the proxy instead of host.example:8080 and
  // ends with the library's words.
  EXPECT_EQ(FetchFailureText(proxied),
            "cannot connect to proxy proxy.example:3128: the library's words");
}

}  // namespace
}  // namespace vantrel
