// One request of an exchange (a hop): the first one, made from the caller's URL, and each one a
// redirect leads to, with the proxy it goes through.
#ifndef VANTREL_NET_HOP_H_
#define VANTREL_NET_HOP_H_

#include <string>

#include "net/fetch_values.h"
#include "net/prepared_request.h"
#include "net/proxy_rules.h"
#include "net/step_result.h"

namespace vantrel {

// Where one request goes and what it carries.
struct Hop {
  std::string url;     // what libcurl connects to: scheme://host:port/ or an absolute target
  std::string target;  // the request target; empty: libcurl takes it from `url`
  std::string shown;   // the URL of this request as a person reads it
  std::string host;
  int port = 0;
  bool secure = false;
  HttpVerb verb = HttpVerb::kGet;
  bool sendBody = false;
  // Another server than the first hop's: the caller's Cookie and Authorization lines and the
  // address's credentials stay behind.
  bool forOtherHost = false;
};

// The request's first hop; a failure (kBadUrl) when the URL names no host or port that can be
// asked for.
StepResult<Hop> FirstHop(const PreparedRequest& request);

// A final response that sends the request elsewhere.
struct Redirect {
  long status = 0;
  std::string target;  // the absolute URL libcurl made of the Location line
};

// The hop `redirect` from `hop` leads to (`first` is the call's first hop); a failure when it may
// not be followed: redirects go to http and https only, never from https down to http.
StepResult<Hop> NextHop(const Hop& hop, const Hop& first, const Redirect& redirect);

// The proxy for `hop`; its url empty: direct. Under the request's proxy rules, the one they
// choose (net/proxy_rules.h). Otherwise WebVisit's proxy: only http requests go through it, https
// ones and an empty proxy go direct; a failure (kBadUrl) when it is not an HTTP proxy.
StepResult<ChosenProxy> ProxyFor(const PreparedRequest& request, const Hop& hop);

}  // namespace vantrel

#endif  // VANTREL_NET_HOP_H_
