#include <idn2.h>

#include <cstdlib>
#include <string>

#include "net/idna.h"

namespace vantrel {

std::optional<std::string> IdnaAsciiHost(std::string_view host) {
  const std::string name(host);
  auto lookup = [&](int flags) -> std::optional<std::string> {
    char* ascii = nullptr;
    if (idn2_lookup_u8(reinterpret_cast<const std::uint8_t*>(name.c_str()),
                       reinterpret_cast<std::uint8_t**>(&ascii), flags) != IDN2_OK) {
      return std::nullopt;
    }
    std::string out(ascii);
    idn2_free(ascii);
    return out;
  };
  // The mapping browsers use (UTS #46, non-transitional), then the transitional one for a name
  // the first refuses, as libcurl does. The STD3 rules refuse characters that map to ASCII a host
  // name may not hold (a full-width "/" or "@", an ideographic space).
  if (auto ascii = lookup(IDN2_NFC_INPUT | IDN2_NONTRANSITIONAL | IDN2_USE_STD3_ASCII_RULES)) {
    return ascii;
  }
  return lookup(IDN2_TRANSITIONAL | IDN2_USE_STD3_ASCII_RULES);
}

}  // namespace vantrel
