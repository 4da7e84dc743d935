// Runs one prepared request through libcurl to its final response, following redirects hop by
// hop, and says how it went.
#ifndef VANTREL_NET_REQUEST_RUN_H_
#define VANTREL_NET_REQUEST_RUN_H_

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "net/fetch.h"
#include "text/values.h"

namespace vantrel {

// Everything the exchange needs, worked out from the caller's arguments.
struct PreparedRequest {
  Text url;   // as the caller wrote it
  Text host;  // lower case, no port
  int port = 0;
  bool secure = false;
  Text path;  // the object name as the URL writes it
  bool post = false;
  bool withBody = false;
  const Bytes* body = nullptr;     // sent when withBody
  std::vector<std::string> lines;  // the header block, line by line
  Text agent;
  bool useProcessCookies = false;
  bool followRedirects = true;
  const std::optional<Text>* proxy = nullptr;
  std::size_t maxBody = 0;
  bool bodyAsText = false;
  bool bounded = false;  // see FetchRequest
  std::optional<std::chrono::milliseconds> maxTime;
  std::optional<std::chrono::milliseconds> connectTimeout;
};

// What the exchange produced. A request that cannot be sent, gets no response, or is redirected
// where it may not go gives no headers and an empty body; a transfer that breaks after a complete
// header block keeps the headers and the body read so far.
struct RequestResult {
  FetchOutcome outcome;  // everything but the body's by-reference effects
  bool haveHeaders = false;
  std::string headers;  // the final response's block, valid when haveHeaders
};

RequestResult RunRequest(const PreparedRequest& request);

}  // namespace vantrel

#endif  // VANTREL_NET_REQUEST_RUN_H_
