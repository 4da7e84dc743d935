// The libcurl options of one call: those that hold for every hop, set once on the handle, and
// those of each hop (where it goes, its header lines, its body and verb, its time limit).
#ifndef VANTREL_NET_REQUEST_OPTIONS_H_
#define VANTREL_NET_REQUEST_OPTIONS_H_

#include <string>

#include "net/curl_handles.h"
#include "net/fetch_settings.h"
#include "net/hop.h"
#include "net/transfer.h"
#include "text/values.h"

namespace vantrel {

// Settings that hold for every hop of one call: HTTP/1.1, http and https only, no redirects of
// libcurl's own, no proxy from the environment, certificate checks, the connect time-out that
// `exchange` holds, the callbacks into `exchange`, the settings' loopback routes, and the process
// cookie store when `useProcessCookies`. False when libcurl refused one.
bool SetupEasy(CURL* easy, Exchange& exchange, bool useProcessCookies,
               const FetchSettings& settings);

// The hop's URL and request target, header lines, proxy (empty: direct), verb, body and time
// limit (0: none).
void SetupHop(EasyOptions& options, const Hop& hop, const std::string& proxyUrl, const Bytes& body,
              curl_slist* headerList, std::chrono::milliseconds timeLimit);

}  // namespace vantrel

#endif  // VANTREL_NET_REQUEST_OPTIONS_H_
