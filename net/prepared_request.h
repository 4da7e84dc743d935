// A request as the exchange takes it: everything worked out from the caller's FetchRequest.
#ifndef VANTREL_NET_PREPARED_REQUEST_H_
#define VANTREL_NET_PREPARED_REQUEST_H_

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "net/fetch_values.h"
#include "text/values.h"

namespace vantrel {

// Basic credentials for the request's own server.
struct Credentials {
  std::string user;
  std::string password;
};

struct PreparedRequest {
  Text url;   // as the caller wrote it
  Text host;  // lower case, no port
  int port = 0;
  bool secure = false;
  Text path;  // the object name as the URL writes it
  // Sent to the first hop's server, and to no other (FetchRequest::urlAsTyped).
  std::optional<Credentials> credentials;
  HttpVerb verb = HttpVerb::kGet;
  bool sendBody = false;
  const Bytes* body = nullptr;     // sent when sendBody
  std::vector<std::string> lines;  // the header block, line by line
  Text agent;
  bool useProcessCookies = false;
  bool followRedirects = true;
  std::optional<Text> proxy;  // see FetchRequest
  std::optional<ProxyRules> proxyRules;
  bool decodeContent = false;
  const std::function<void(const FetchProgress&)>* progress = nullptr;  // null: none
  std::size_t maxBody = 0;
  bool bodyAsText = false;
  bool bounded = false;  // see FetchRequest
  std::optional<std::chrono::milliseconds> maxTime;
  std::optional<std::chrono::milliseconds> connectTimeout;
};

}  // namespace vantrel

#endif  // VANTREL_NET_PREPARED_REQUEST_H_
