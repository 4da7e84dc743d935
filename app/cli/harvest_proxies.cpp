/*
 * Builds the proxy rules from the -x and --noproxy values, falling back to variables read only
 * through the EnvironmentReader passed in.
 */
#include "app/cli/harvest_proxies.h"

namespace vantrel {
namespace {

// The first of the variables that is set and not empty; empty when none is.
std::string FirstSet(const EnvironmentReader& environment,
                     std::initializer_list<const char*> names) {
  for (const char* name : names) {
    const char* value = environment(name);
    if (value != nullptr && value[0] != '\0') return value;
  }
  return {};
}

}  // namespace

ProxyRules CommandLineProxies(const std::optional<std::string>& proxy,
                              const std::optional<std::string>& noProxy,
                              const EnvironmentReader& environment) {
  ProxyRules rules;
  // --noproxy applies even when -x is given; the environment's list is used only when --noproxy is
  // absent.
  rules.noProxy = noProxy ? *noProxy : FirstSet(environment, {"no_proxy", "NO_PROXY"});
  // An -x value, even an empty one, returns before any proxy variable is read.
  if (proxy) {
    rules.forAll = *proxy;
    return rules;
  }
  rules.forHttp = FirstSet(environment, {"http_proxy"});
  rules.forHttps = FirstSet(environment, {"https_proxy", "HTTPS_PROXY"});
  rules.fallback = FirstSet(environment, {"all_proxy", "ALL_PROXY"});
  return rules;
}

}  // namespace vantrel
