// Runs one prepared request through libcurl to its final response, following redirects hop by
// hop, and says how it went.
#ifndef VANTREL_NET_REQUEST_RUN_H_
#define VANTREL_NET_REQUEST_RUN_H_

#include <string>

#include "net/fetch_values.h"
#include "net/prepared_request.h"

namespace vantrel {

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
