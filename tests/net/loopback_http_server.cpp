/*
 * Wraps a LoopbackServer with a table of scripted responses per path. Serve and ServeInTurn fill
 * the table from the test thread; each connection runs Answer, which parses the request line,
 * takes the next response from ResponseFor and writes the status line, headers and body, or stalls
 * if the response says to hang. The table and the per-path turn counters are shared between
 * threads, so mutex_ guards both, and a path with nothing registered gets a 404.
 */
#include "tests/net/loopback_http_server.h"

#include <algorithm>
#include <utility>

namespace vantrel::testing {
namespace {

// Reason phrases for three statuses; any other status is sent with the word "Status".
const char* Reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    default:
      return "Status";
  }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer()
    : server_(std::make_unique<LoopbackServer>(
          [this](Connection& connection, const std::string& request) {
            Answer(connection, request);
          })) {}

void LoopbackHttpServer::Serve(const std::string& path, HttpResponse response) {
  ServeInTurn(path, {std::move(response)});
}

void LoopbackHttpServer::ServeInTurn(const std::string& path, std::vector<HttpResponse> responses) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Re-registering a path resets its turn to 0, so the sequence starts over.
  routes_[path] = std::move(responses);
  turns_[path] = 0;
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
  return server_->Origin() + path;
}

HttpResponse LoopbackHttpServer::ResponseFor(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto route = routes_.find(path);
  // An empty list is treated like a missing route; it would otherwise make size() - 1 wrap around.
  if (route == routes_.end() || route->second.empty()) {
    return HttpResponse{404, "text/plain", "not found", false};
  }
  std::size_t& turn = turns_[path];
  // With three responses, turns 0, 1 and 2 return each in order, and turn 3 and later clamp to
  // index 2, so the last response repeats.
  const std::size_t index = std::min(turn, route->second.size() - 1);
  ++turn;
  return route->second[index];
}

void LoopbackHttpServer::Answer(Connection& connection, const std::string& request) {
  connection.Close();
  // "GET /path HTTP/1.1"
  const std::size_t first = request.find(' ');
  const std::size_t second = request.find(' ', first + 1);
  // A request line without two spaces gets no answer at all.
  if (first == std::string::npos || second == std::string::npos) return;
  const HttpResponse response = ResponseFor(request.substr(first + 1, second - first - 1));
  if (response.hang) {
    connection.Stall();
    return;
  }
  std::string head =
      "HTTP/1.1 " + std::to_string(response.status) + " " + Reason(response.status) + "\r\n";
  if (!response.contentType.empty()) head += "Content-Type: " + response.contentType + "\r\n";
  head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
  head += "Connection: close\r\n\r\n";
  // The body is sent only if the head went out; Content-Length is the body's size.
  if (connection.Send(head)) connection.Send(response.body);
}

}  // namespace vantrel::testing
