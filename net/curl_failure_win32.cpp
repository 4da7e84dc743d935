#include "net/curl_failure_platform.h"

namespace vantrel::platform {

// Schannel leaves the result at 0; only its message tells the name check from the chain's.
std::optional<bool> NameMismatchFromMessage(long verifyResult, const std::string& errorText) {
  if (verifyResult != 0) return std::nullopt;
  return errorText.find("failed to match connection hostname") != std::string::npos;
}

}  // namespace vantrel::platform
