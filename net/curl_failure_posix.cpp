#include "net/curl_failure_platform.h"

namespace vantrel::platform {

// OpenSSL's result code always says why the check failed.
std::optional<bool> NameMismatchFromMessage(long, const std::string&) { return std::nullopt; }

}  // namespace vantrel::platform
