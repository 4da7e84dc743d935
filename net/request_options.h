// The libcurl options of one call: those that hold for every hop, set once on the handle, and
// those of each hop (where it goes, its header lines, its body and verb, its time limit).
#ifndef VANTREL_NET_REQUEST_OPTIONS_H_
#define VANTREL_NET_REQUEST_OPTIONS_H_

#include <string>

#include "net/curl_handles.h"
#include "net/fetch_settings.h"
#include "net/hop.h"
#include "net/prepared_request.h"
#include "net/proxy_rules.h"
#include "net/transfer.h"
#include "text/values.h"

namespace vantrel {

// Settings that hold for every hop of one call: HTTP/1.1, http and https only, no redirects of
// libcurl's own, no proxy from the environment, certificate checks, the connect time-out that
// `exchange` holds, the callbacks into `exchange`, the settings' loopback routes, the process
// cookie store when `useProcessCookies`, and with `decodeContent` the decoding of a compressed
// body. False when libcurl refused one.
bool SetupEasy(CURL* easy, Exchange& exchange, bool useProcessCookies, bool decodeContent,
               const FetchSettings& settings);

// What a hop sends besides its URL and verb.
struct HopSettings {
  ChosenProxy proxy;   // its url empty: direct
  long proxyPort = 0;  // the proxy's port when its text names none; 0: libcurl's default (1080)
  const Bytes& body;   // sent when the hop sends a body
  curl_slist* headerList = nullptr;
  std::chrono::milliseconds timeLimit{0};    // 0: none
  const Credentials* credentials = nullptr;  // Basic credentials for this hop; null: none
};

// The hop's URL and request target (through an HTTP proxy, an http hop's target in its absolute
// form), header lines, proxy, credentials, verb, body and time limit.
void SetupHop(EasyOptions& options, const Hop& hop, const HopSettings& settings);

}  // namespace vantrel

#endif  // VANTREL_NET_REQUEST_OPTIONS_H_
