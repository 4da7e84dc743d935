// The proxies of vantrel-harvest, read as curl reads them: -x, the environment and --noproxy.
#ifndef VANTREL_APP_CLI_HARVEST_PROXIES_H_
#define VANTREL_APP_CLI_HARVEST_PROXIES_H_

#include <functional>
#include <optional>
#include <string>

#include "net/fetch_values.h"

namespace vantrel {

// Reads a variable of the environment; null when it is not set.
using EnvironmentReader = std::function<const char*(const char*)>;

// The proxy rules (net/fetch_values.h) of -x `proxy` and --noproxy `noProxy`:
//   - `proxy` given: that proxy for every request, whatever the environment says; given empty,
//     no proxy at all;
//   - otherwise the environment's: http_proxy for http (never HTTP_PROXY, which a web server
//     running the program could set from a request's "Proxy:" line), https_proxy or HTTPS_PROXY
//     for https, all_proxy or ALL_PROXY for either when its own is not set;
//   - the hosts reached directly: `noProxy` given, else no_proxy or NO_PROXY.
// A variable set to the empty text counts as not set.
ProxyRules CommandLineProxies(const std::optional<std::string>& proxy,
                              const std::optional<std::string>& noProxy,
                              const EnvironmentReader& environment);

}  // namespace vantrel

#endif  // VANTREL_APP_CLI_HARVEST_PROXIES_H_
