// The libcurl options of one call: those that hold for every hop, set once on the handle, and
// those of each hop (where it goes, its header lines, its body and verb).
#ifndef VANTREL_NET_REQUEST_OPTIONS_H_
#define VANTREL_NET_REQUEST_OPTIONS_H_

#include <string>

#include "net/curl_handles.h"
#include "net/fetch_settings.h"
#include "net/transfer.h"
#include "text/values.h"

namespace vantrel {

// One request of the exchange: where it goes and what it carries.
struct Hop {
  std::string url;     // what libcurl connects to: scheme://host:port/ or an absolute target
  std::string target;  // the request target; empty: libcurl takes it from `url`
  std::string shown;   // the URL of this request as a person reads it
  std::string host;
  int port = 0;
  bool secure = false;
  bool post = false;  // the verb is POST
  bool withBody = false;
  bool forOtherHost = false;
};

// Settings that hold for every hop of one call: HTTP/1.1, http and https only, no redirects of
// libcurl's own, no proxy from the environment, certificate checks, the connect time-out and the
// low-speed rule that `exchange` holds, the callbacks into `exchange`, and the process cookie store
// when `useProcessCookies`.
void SetupEasy(EasyOptions& options, Exchange& exchange, bool useProcessCookies,
               const FetchSettings& settings);

// The hop's URL and request target, header lines, proxy (empty: direct), verb and body.
void SetupHop(EasyOptions& options, const Hop& hop, const std::string& proxyUrl, const Bytes& body,
              curl_slist* headerList);

}  // namespace vantrel

#endif  // VANTREL_NET_REQUEST_OPTIONS_H_
