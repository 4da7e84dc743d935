// Percent-decoding of a URL's part, as libcurl does it.
#ifndef VANTREL_NET_URL_DECODE_H_
#define VANTREL_NET_URL_DECODE_H_

#include <string>
#include <string_view>

namespace vantrel {

// `text` with each "%XX" (two hexadecimal digits) written as its byte; a "%" that starts no such
// sequence stays as it is.
std::string UrlDecoded(std::string_view text);

}  // namespace vantrel

#endif  // VANTREL_NET_URL_DECODE_H_
