#include "net/url_decode.h"

#include <curl/curl.h>

#include <climits>

namespace vantrel {

std::string UrlDecoded(std::string_view text) {
  if (text.empty() || text.size() > static_cast<std::size_t>(INT_MAX)) return std::string(text);
  int length = 0;
  // libcurl decodes without a handle (the first argument has been unused since 7.82).
  char* decoded = curl_easy_unescape(nullptr, text.data(), static_cast<int>(text.size()), &length);
  if (decoded == nullptr) return std::string(text);
  std::string out(decoded, static_cast<std::size_t>(length));
  curl_free(decoded);
  return out;
}

}  // namespace vantrel
