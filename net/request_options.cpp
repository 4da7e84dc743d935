/*
 * Sets the libcurl options of one call on an easy handle: SetupEasy once for what every hop
 * shares, then SetupHop before each hop. SetupEasy stores the CONNECT_TO list in the exchange,
 * because libcurl keeps a pointer to that list rather than a copy. The handle is reused hop after
 * hop, so SetupHop sets every per-hop option each time, null values included, and nothing from an
 * earlier hop carries over.
 */
#include "net/request_options.h"

#include <optional>
#include <vector>

namespace vantrel {
namespace {

constexpr long kReadBuffer = 512 * 1024;

// The routes as libcurl's CURLOPT_CONNECT_TO entries, "HOST:PORT:CONNECT-TO-HOST:CONNECT-TO-PORT".
std::optional<HeaderList> ConnectToList(const std::vector<LoopbackRoute>& routes) {
  std::vector<std::string> entries;
  for (const LoopbackRoute& route : routes) {
    entries.push_back(route.host + ":" + std::to_string(route.port) +
                      ":127.0.0.1:" + std::to_string(route.loopbackPort));
  }
  return CurlList(entries);
}

}  // namespace

bool SetupEasy(CURL* easy, Exchange& exchange, bool useProcessCookies, bool decodeContent,
               const FetchSettings& settings) {
  std::optional<HeaderList> routes = ConnectToList(settings.loopbackRoutes);
  if (!routes) return false;
  exchange.call.loopbackRoutes = std::move(*routes);
  EasyOptions options(easy);
  options.Set(CURLOPT_NOSIGNAL, 1L)
      .Set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1))
      .Set(CURLOPT_PROTOCOLS_STR, "http,https")
      .Set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https")
      .Set(CURLOPT_FOLLOWLOCATION, 0L)  // redirects are followed hop by hop
      .Set(CURLOPT_USERAGENT, static_cast<const char*>(nullptr))
      .Set(CURLOPT_NOPROXY, "")  // never from the environment
      .Set(CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP))
      .Set(CURLOPT_SSL_VERIFYPEER, 1L)
      .Set(CURLOPT_SSL_VERIFYHOST, 2L)
      .Set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(exchange.call.connectTimeout.count()))
      .Set(CURLOPT_BUFFERSIZE, kReadBuffer)
      .Set(CURLOPT_CONNECT_TO, exchange.call.loopbackRoutes.get());
  if (!settings.trustedCaFile.empty()) options.Set(CURLOPT_CAINFO, settings.trustedCaFile.c_str());
  // Every encoding libcurl can decode; the Accept-Encoding line it would send stays out (see
  // PerformHop).
  if (decodeContent) options.Set(CURLOPT_ACCEPT_ENCODING, "");
  AttachCallbacks(options, exchange);
  // Without the process share the cookie engine stays off, and no cookies are kept between hops.
  CURLSH* share = useProcessCookies ? ProcessCookieShare() : nullptr;
  if (share != nullptr) {
    options.Set(CURLOPT_SHARE, share).Set(CURLOPT_COOKIEFILE, "");  // cookie engine on, no file
  }
  return options.ok();
}

void SetupHop(EasyOptions& options, const Hop& hop, const HopSettings& settings) {
  // Only a plain-http hop through an HTTP or HTTPS proxy uses hop.shown as its target; an https
  // hop goes through a tunnel and keeps its own target.
  const bool absolute = settings.proxy.http && !hop.secure && !hop.target.empty();
  const std::string& target = absolute ? hop.shown : hop.target;
  const Credentials* credentials = settings.credentials;
  // A null request target lets libcurl derive it from the URL, and null user and password clear
  // credentials an earlier hop set.
  options.Set(CURLOPT_URL, hop.url.c_str())
      .Set(CURLOPT_REQUEST_TARGET, target.empty() ? nullptr : target.c_str())
      .Set(CURLOPT_HTTPHEADER, settings.headerList)
      .Set(CURLOPT_PROXY, settings.proxy.url.c_str())
      .Set(CURLOPT_PROXYPORT, settings.proxyPort)
      .Set(CURLOPT_USERNAME, credentials ? credentials->user.c_str() : nullptr)
      .Set(CURLOPT_PASSWORD, credentials ? credentials->password.c_str() : nullptr)
      .Set(CURLOPT_TIMEOUT_MS, static_cast<long>(settings.timeLimit.count()));
  if (hop.sendBody) {
    const Bytes& body = settings.body;
    // An empty body is sent as "" because null post data would make libcurl read the body from its
    // read callback.
    const char* data = body.empty() ? "" : reinterpret_cast<const char*>(body.data());
    options.Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()))
        .Set(CURLOPT_POSTFIELDS, data)
        .Set(CURLOPT_CUSTOMREQUEST,
             hop.verb == HttpVerb::kPost ? static_cast<const char*>(nullptr) : "GET");
  } else {
    // HTTPGET takes the handle out of the post mode an earlier hop may have left it in.
    options.Set(CURLOPT_HTTPGET, 1L).Set(CURLOPT_CUSTOMREQUEST, static_cast<const char*>(nullptr));
  }
}

}  // namespace vantrel
