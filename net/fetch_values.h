// The values of a fetch (net/fetch.h): the request that goes in and the outcome that comes back.
// The outcome holds what WebVisit hands back through its by-reference arguments (the raw header
// block, the redirect target, the cookies received and the cookie string after the call, the
// header lines and body as sent) and says how the exchange went: the transport error with
// libcurl's message, the HTTP status and reason, the final URL after redirects, the body, whether
// the body was cut at a size bound, and the time taken.
#ifndef VANTREL_NET_FETCH_VALUES_H_
#define VANTREL_NET_FETCH_VALUES_H_

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "text/values.h"

namespace vantrel {

enum class HttpVerb { kGet, kPost };

// The proxies of a request as curl's command line takes them (net/proxy_rules.h): `forAll` (its
// -x) for every request, else the one for the request's scheme (http_proxy, https_proxy), else
// `fallback` (all_proxy); none of them for a host that `noProxy` names (--noproxy, no_proxy).
// Each is "[scheme://][user:password@]host[:port]"; empty: none.
struct ProxyRules {
  std::string forAll;
  std::string forHttp;
  std::string forHttps;
  std::string fallback;
  std::string noProxy;  // "*", or host names, domains and IP addresses separated by commas
};

// How far a transfer has come, for a caller that shows it.
struct FetchProgress {
  std::int64_t bytes = 0;  // body bytes received so far in this response, as they came
  std::int64_t total = 0;  // the size the response announced; 0: not known
  double seconds = 0;      // since the call began
};

// WebVisit's input arguments (see net/web_visit.h for each one's meaning).
struct FetchRequest {
  Text url;
  HttpVerb verb = HttpVerb::kGet;
  bool sendBody = false;  // a body goes out, whichever the verb
  Text postText;          // the body as text, sent when a body is sent and postBytes is empty
  // The caller's cookie string, sent and merged with the response's cookies into the outcome's
  // cookies. None: the process cookie store is read and written instead.
  std::optional<Text> cookies;
  Text headers;  // extra request header lines separated by "\r\n"; the defaults are appended
  bool noRedirect = false;
  Bytes postBytes;            // the body as bytes; empty: postText's bytes when a body is sent
  std::optional<Text> proxy;  // HTTP proxy for http URLs; supplied but empty means no proxy
  // Reading stops once the body holds this many bytes: the body is the first maxBodyBytes bytes
  // and the outcome says it was cut. Values below 0 count as 0.
  std::int64_t maxBodyBytes = 2147483647;
  // The body arrives in the outcome's bodyText instead of its body, for a caller that reads it as
  // text: the bytes are the same, and none is copied from the one kind of value to the other.
  bool bodyAsText = false;
  // A bounded request (the harvest road's) ends: the low-speed rule of the fetch settings applies,
  // and the call ends at maxTime, or at the settings' maxTime when it sets none. WebVisit's
  // requests are not bounded.
  bool bounded = false;
  // The bound on the whole call, redirects included. When it ends a response whose header block
  // arrived, the body is what arrived by then and the outcome says cutByTime (no failure); before
  // that, the call fails with kTimeout and cutByTime.
  std::optional<std::chrono::milliseconds> maxTime;
  // How long connecting may take, instead of the settings' connectTimeout.
  std::optional<std::chrono::milliseconds> connectTimeout;

  // The harvest road's own ways; WebVisit's requests use none of them.
  // `url` is read as a person types it (net/fetch_address.h), not as WebVisit reads it: blanks
  // around it dropped, the fragment never sent, "user:password@" sent as Basic credentials to
  // that host only, IPv6 literals and international names understood, schemes other than http
  // and https refused; the Referer line carries the address as read.
  bool urlAsTyped = false;
  // With urlAsTyped: `url` holds UTF-8 (the command line's argument as given), not code page 936.
  bool urlInUtf8 = false;
  // The proxies to go through (this replaces `proxy`); none: a direct connection.
  std::optional<ProxyRules> proxyRules;
  // A body the server compressed without being asked (Content-Encoding gzip, deflate, and br
  // where libcurl has it) arrives decoded, as a browser shows it; maxBodyBytes bounds the decoded
  // bytes. No Accept-Encoding line is added to the request. A body in an encoding libcurl does not
  // know arrives as it came (the request goes again without decoding), as a browser shows it; one
  // that cannot be decoded fails (kTransfer).
  bool decodeContent = false;
  // Called from the transfer, on the calling thread, every so often while a response arrives.
  std::function<void(const FetchProgress&)> progress;
};

enum class FetchError {
  kNone,
  kBadUrl,            // the URL (or a redirect target, or the proxy) cannot be requested
  kResolve,           // the host name did not resolve
  kConnect,           // no TCP connection
  kTls,               // the TLS handshake or the certificate check failed
  kTimeout,           // a time limit ended the call (see FetchCause)
  kTooManyRedirects,  // more redirects than the routine follows
  kTransfer,          // the exchange broke off (reset, garbage, closed early)
  kOther,
};

// What lies behind a failure, where the kind alone does not say it.
enum class FetchCause {
  kUnspecified,
  kConnectTimeout,  // kTimeout: no connection within the connect time-out
  kStalled,         // kTimeout: no byte moved for the stall time-out
  kTooSlow,         // kTimeout: the low-speed rule
  kTimeBound,       // kTimeout: the call's time bound ended it before a response arrived
  kHeaderTooLarge,  // kTransfer: a header line, or the header block, too large to read
  kNotHttp,         // kTransfer: the answer is not an HTTP/1.x response
  kNoReply,         // kTransfer: the server closed the connection without a byte of answer
};

struct FetchOutcome {
  FetchError error = FetchError::kNone;
  std::string errorText;  // libcurl's message for the failure (or the routine's own)
  std::string host;       // the host and port of the last request made
  int port = 0;
  long httpStatus = 0;     // the final response's status; 0 when none arrived
  std::string reason;      // its reason phrase, such as "Not Found"
  std::string finalUrl;    // the URL of the last request made, after redirects
  Bytes body;              // what WebVisit returns
  Text bodyText;           // the body instead, when the request asked for bodyAsText
  bool cut = false;        // the body stopped at maxBodyBytes; more was on its way
  bool cutByTime = false;  // the time bound ended the call (see FetchRequest::maxTime)
  FetchCause cause = FetchCause::kUnspecified;
  double seconds = 0;                 // the whole call, wall time
  std::string proxy;                  // the HTTP proxy the last request went to; empty: direct
  std::string systemText;             // kConnect: the system's words, such as "Connection refused"
  bool certificateUntrusted = false;  // kTls: the certificate's chain is not trusted
  bool certificateNameMismatch = false;  // kTls: the chain is trusted, the name is not in it

  // The final response's status and header lines separated by "\r\n", or 5000 blanks when they
  // do not fit in 5000 bytes or no response came.
  Text rawHeaders;
  std::optional<Text> location;  // the value of the block's last "Location:" line; none: no line
  Text newCookies;               // the items of the "Set-Cookie" lines, joined by "; "
  // The request's cookie string merged with newCookies (see MergeCookies, which also takes the
  // blanks out of newCookies); empty when the request held none.
  Text cookies;
  Text headers;     // the request's header lines with the default lines appended, as sent
  Bytes postBytes;  // the request's postBytes, filled from postText when a body was sent

  bool ok() const { return error == FetchError::kNone; }
};

// The transfer stalled, or broke the low-speed rule, after the final response had begun: the
// outcome fails, and its body is what arrived by then.
bool StalledInBody(const FetchOutcome& outcome);

}  // namespace vantrel

#endif  // VANTREL_NET_FETCH_VALUES_H_
