// The few settings of the web request routine that tests need to change, kept in one place.
//
// Production code never changes them: the defaults are the system's trust store, 60-second
// time-outs, for bounded requests (the harvest road) the low-speed rule and the 5-minute bound,
// and no loopback routes.
// They are never read from the environment or from a file. Reading and replacing them is safe on
// any thread; a replacement applies to requests that start afterwards.
#ifndef VANTREL_NET_FETCH_SETTINGS_H_
#define VANTREL_NET_FETCH_SETTINGS_H_

#include <chrono>
#include <string>
#include <vector>

namespace vantrel {

// Requests for `host` at `port` connect to 127.0.0.1 at `loopbackPort` instead; the URL, the Host
// line and the name the certificate must carry stay those of `host`.
struct LoopbackRoute {
  std::string host;
  int port = 0;
  int loopbackPort = 0;
};

struct FetchSettings {
  // A PEM file of certificates to trust instead of the system's store; empty: the system's store.
  std::string trustedCaFile;
  // How long connecting (TCP and TLS handshake) may take.
  std::chrono::milliseconds connectTimeout{60000};
  // How long a transfer may go on without sending or receiving a single byte.
  std::chrono::milliseconds stallTimeout{60000};

  // Bounded requests only (FetchRequest::bounded). The low-speed rule: a transfer that moves
  // fewer than lowSpeedBytes bytes a second for lowSpeedWindow has stalled and fails. 1 kB a
  // second is a sixth of the slowest mobile or dial-up link still in use, so a slow but working
  // server passes; a trickle of a few bytes a second, which the stall time-out never catches,
  // ends within about a minute.
  long lowSpeedBytes = 1024;
  std::chrono::seconds lowSpeedWindow{60};
  // The bound on the whole call, redirects included, when the request sets none of its own.
  std::chrono::milliseconds maxTime{5 * 60 * 1000};

  // Test-only: hosts whose requests go to test servers on 127.0.0.1 (libcurl's CURLOPT_CONNECT_TO),
  // so that a URL without a port of its own, such as "https://some.test/page", reaches one. Empty
  // in production.
  std::vector<LoopbackRoute> loopbackRoutes;
};

// The settings in force.
FetchSettings CurrentFetchSettings();

// Test-only: replaces the settings; `FetchSettings{}` restores the defaults.
void SetFetchSettings(const FetchSettings& settings);

// Test-only: empties the process cookie store that requests without a caller cookie string use.
void ClearProcessCookieStore();

}  // namespace vantrel

#endif  // VANTREL_NET_FETCH_SETTINGS_H_
