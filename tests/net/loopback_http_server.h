// A table of canned pages served by the loopback test server: each path answers with its
// response, one per connection, and the connection is closed after it.
#ifndef VANTREL_TESTS_NET_LOOPBACK_HTTP_SERVER_H_
#define VANTREL_TESTS_NET_LOOPBACK_HTTP_SERVER_H_

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tests/net/loopback_server.h"

namespace vantrel::testing {

struct HttpResponse {
  int status = 200;
  std::string contentType = "text/html";  // empty: no Content-Type line
  std::string body;
  bool hang = false;  // read the request, then send nothing until the client or the server stops
};

class LoopbackHttpServer {
 public:
  LoopbackHttpServer();

  // Serves `response` at `path` (such as "/page") for every request.
  void Serve(const std::string& path, HttpResponse response);
  // Serves the responses at `path` in turn, one per request, the last one again once all are used.
  void ServeInTurn(const std::string& path, std::vector<HttpResponse> responses);

  int Port() const { return server_->port(); }
  std::string Url(const std::string& path) const;
  // Requests answered or held so far.
  int Requests() const { return static_cast<int>(server_->Requests().size()); }

 private:
  HttpResponse ResponseFor(const std::string& path);
  void Answer(Connection& connection, const std::string& request);

  std::mutex mutex_;
  std::map<std::string, std::vector<HttpResponse>> routes_;
  std::map<std::string, std::size_t> turns_;
  // Last, so that it stops (and joins its threads) before the table goes.
  std::unique_ptr<LoopbackServer> server_;
};

}  // namespace vantrel::testing

#endif  // VANTREL_TESTS_NET_LOOPBACK_HTTP_SERVER_H_
