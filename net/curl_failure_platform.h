// The part of reading a rejected certificate that depends on libcurl's TLS back end, which each
// platform builds with its own: OpenSSL elsewhere (curl_failure_posix.cpp), Schannel on Windows
// (curl_failure_win32.cpp). CMake chooses the file.
#ifndef VANTREL_NET_CURL_FAILURE_PLATFORM_H_
#define VANTREL_NET_CURL_FAILURE_PLATFORM_H_

#include <optional>
#include <string>

namespace vantrel::platform {

// Whether the certificate check failed on the host name (true) or on the chain (false), when the
// back end tells it only in libcurl's message `errorText`; nothing when the check's result code
// `verifyResult` is to be read instead.
std::optional<bool> NameMismatchFromMessage(long verifyResult, const std::string& errorText);

}  // namespace vantrel::platform

#endif  // VANTREL_NET_CURL_FAILURE_PLATFORM_H_
