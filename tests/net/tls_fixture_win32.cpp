// Under Wine the test cannot start python3 itself: ctest starts tls_server.py on the Linux side
// first (tls_server_fixture, a ctest fixture) and leaves its port and certificate in
// VANTREL_TLS_FIXTURE_DIR, which Wine shows on drive Z:.
#include "tests/net/tls_fixture.h"

#include <fstream>
#include <string>

namespace vantrel::testing {

const TlsServer& Tls() {
  static const TlsServer server = [] {
    TlsServer s;
    const std::string dir = "Z:" VANTREL_TLS_FIXTURE_DIR;
    std::ifstream port(dir + "/port");
    if (!(port >> s.port)) s.port = 0;
    s.certificateFile = dir + "/cert.pem";
    return s;
  }();
  return server;
}

}  // namespace vantrel::testing
