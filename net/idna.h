// International host names as they go to the name service: IDNA, the ASCII ("punycode") form a
// browser sends, made by the system's IDNA library (libidn2; IdnToAscii on Windows). libcurl's own
// conversion is not used: on Linux it reads the name in the process's locale, which is "C" unless
// a program sets another, and so refuses every non-ASCII name.
#ifndef VANTREL_NET_IDNA_H_
#define VANTREL_NET_IDNA_H_

#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

// The ASCII form of the UTF-8 host name `host` ("例子.测试" gives "xn--fsqu00a.xn--0zwm56d"),
// labels separated by "."; none when the name is not one IDNA can write. libidn2 applies the STD3
// rules (no character that maps to ASCII a host name may not hold); IdnToAscii does not, so the
// caller checks what comes back.
std::optional<std::string> IdnaAsciiHost(std::string_view host);

}  // namespace vantrel

#endif  // VANTREL_NET_IDNA_H_
