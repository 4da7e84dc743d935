// Fetch: the request routine under WebVisit. It takes WebVisit's arguments as one record, does
// the same work and writes the same by-reference values, and also says how the exchange went:
// the transport error with libcurl's message, the HTTP status and reason, the final URL after
// redirects, the body, whether the body was cut at a size bound, and the time taken.
//
// Safe on any number of threads at once, like WebVisit.
#ifndef VANTREL_NET_FETCH_H_
#define VANTREL_NET_FETCH_H_

#include <cstdint>
#include <optional>
#include <string>

#include "text/values.h"

namespace vantrel {

// WebVisit's arguments (see net/web_visit.h for each one's meaning). Null pointers are omitted
// arguments; the routine then works on temporaries of its own.
struct FetchRequest {
  Text url;
  int method = 0;
  Text postText;
  Text* cookies = nullptr;
  Text* newCookies = nullptr;
  Text* headers = nullptr;
  Text* location = nullptr;
  bool noRedirect = false;
  Bytes* postBytes = nullptr;
  std::optional<Text> proxy;
  Text* rawHeaders = nullptr;
  // Reading stops once the body holds this many bytes: the body is the first maxBodyBytes bytes
  // and the outcome says it was cut. Values below 0 count as 0.
  std::int64_t maxBodyBytes = 2147483647;
  // The body arrives in the outcome's bodyText instead of its body, for a caller that reads it as
  // text: the bytes are the same, and none is copied from the one kind of value to the other.
  bool bodyAsText = false;
};

enum class FetchError {
  kNone,
  kBadUrl,            // the URL (or a redirect target, or the proxy) cannot be requested
  kResolve,           // the host name did not resolve
  kConnect,           // no TCP connection
  kTls,               // the TLS handshake or the certificate check failed
  kTimeout,           // connecting took too long, or the transfer stalled
  kTooManyRedirects,  // more redirects than the routine follows
  kTransfer,          // the exchange broke off (reset, garbage, closed early)
  kOther,
};

struct FetchOutcome {
  FetchError error = FetchError::kNone;
  std::string errorText;  // libcurl's message for the failure (or the routine's own)
  std::string host;       // the host and port of the last request made
  int port = 0;
  long httpStatus = 0;                // the final response's status; 0 when none arrived
  std::string reason;                 // its reason phrase, such as "Not Found"
  std::string finalUrl;               // the URL of the last request made, after redirects
  Bytes body;                         // what WebVisit returns
  Text bodyText;                      // the body instead, when the request asked for bodyAsText
  bool cut = false;                   // the body stopped at maxBodyBytes; more was on its way
  double seconds = 0;                 // the whole call, wall time
  std::string proxy;                  // the HTTP proxy the last request went to; empty: direct
  std::string systemText;             // kConnect: the system's words, such as "Connection refused"
  bool certificateUntrusted = false;  // kTls: the certificate's chain is not trusted
  bool certificateNameMismatch = false;  // kTls: the chain is trusted, the name is not in it

  bool ok() const { return error == FetchError::kNone; }
};

// Runs the request that WebVisit describes and returns its outcome; WebVisit returns its body.
FetchOutcome Fetch(FetchRequest& request);

// One line for a person about a failed fetch: "cannot connect to 127.0.0.1 port 1: Connection
// refused", "certificate not trusted for example.test", "cannot resolve host nosuch.test",
// "timed out ...", "too many redirects ..."; a connection or name failure through a proxy names
// the proxy. Empty when outcome.ok().
std::string DescribeFailure(const FetchOutcome& outcome);

}  // namespace vantrel

#endif  // VANTREL_NET_FETCH_H_
