// Why a harvest put nothing into the result box, as a plain value: the kind of failure and the few
// facts a person needs to be told it. The seam finds it; each window words it in its own language
// (WindowServices::FailureMessage), and the window road shows it.
#ifndef VANTREL_APP_SEAM_HARVEST_FAILURE_H_
#define VANTREL_APP_SEAM_HARVEST_FAILURE_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vantrel {

struct PageHarvest;

// The facts each kind carries are named beside it. "Peer" is where the request went: `host` and
// `port`, or the HTTP proxy `proxy` when it went through one.
enum class FailureKind {
  kNoUrl,                    // the URL box is empty
  kBadUrl,                   // url, detail: the URL (or a redirect's target) cannot be requested
  kHostNotFound,             // host: the name does not resolve
  kProxyNotFound,            // proxy: the proxy's name does not resolve
  kCannotConnect,            // peer, detail (the system's words, such as "Connection refused")
  kConnectTimedOut,          // peer, seconds: no connection within the connect time-out
  kStalled,                  // peer: nothing more arrived for the stall time-out
  kTooSlow,                  // peer: the page arrived slower than the low-speed rule allows
  kNoResponseInTime,         // peer, seconds: the time bound ended before any response came
  kTimedOut,                 // peer, seconds, detail: another time-out
  kCertificateUntrusted,     // host: its certificate's chain is not trusted
  kCertificateNameMismatch,  // host: the certificate does not name it
  kSecureConnectionFailed,   // peer, detail: the TLS handshake failed otherwise
  kTooManyRedirects,         // url: the last redirect's target
  kHeaderTooLarge,           // peer: a response header too large to read
  kNotHttp,                  // peer: the answer is not an HTTP response
  kNoReply,                  // peer: the connection closed without an answer
  kTransferBroken,           // peer, detail: the exchange broke off
  kHttpError,                // status, reason: an HTTP error page with no address on it
  kCutAtSize,                // bytes: the page stopped at the size bound, no address in that part
  kCutAtTime,  // seconds, bytes: the time bound ended the page, no address in what came
  kOther,      // detail
};

struct HarvestFailure {
  FailureKind kind = FailureKind::kOther;
  // From the URL box, code page 936 as typed there.
  std::string url;
  std::string host;
  int port = 0;
  std::string proxy;  // empty: the request went straight to the host
  // The system's or the HTTP library's own words, as they gave them (English, or the system's
  // language in its own encoding: the locale's on Linux, the ANSI code page on Windows).
  std::string detail;
  long status = 0;          // kHttpError: the HTTP status
  std::string reason;       // kHttpError: its reason phrase, such as "Not Found"; may be empty
  double seconds = 0;       // the whole fetch, wall time
  std::uint64_t bytes = 0;  // the bytes of the page that were read
};

// The facts a window's message for a kind names, in the order of its arguments %1, %2, %3: the
// window words each fact (kPeer: "host's port" or "proxy"; kStatusLine: "404 Not Found") and puts
// it in its text for the kind.
enum class FailureFact { kUrl, kHost, kProxy, kPeer, kDetail, kSeconds, kBytes, kStatusLine };
std::span<const FailureFact> FactsOf(FailureKind kind);

// Every kind, in the order of the enumeration: for the windows' tables and their tests.
inline constexpr int kFailureKinds = static_cast<int>(FailureKind::kOther) + 1;

// Why `harvest` gives the result box nothing, or none when its addresses are to be listed (or the
// search's own message shown). A failed fetch is a failure whatever its body held; a fetched page
// is one only when it holds no address and its status is an HTTP error (400 and up), or it was
// cut at the size or time bound. A whole page without an address is no failure: the search says
// that nothing matched.
std::optional<HarvestFailure> FailureOf(const PageHarvest& harvest);

}  // namespace vantrel

#endif  // VANTREL_APP_SEAM_HARVEST_FAILURE_H_
