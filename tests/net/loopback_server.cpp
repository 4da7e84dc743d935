#include "tests/net/loopback_server.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace vantrel::testing {
namespace {

constexpr int kPollMs = 50;

// Waits with `wait` (WaitReadable or WaitWritable) until `socket` is ready; false when `stopping`
// is set first.
bool WaitUnlessStopping(bool (*wait)(SocketHandle, int), SocketHandle socket,
                        const std::atomic<bool>& stopping) {
  while (!stopping) {
    if (wait(socket, kPollMs)) return true;
  }
  return false;
}

std::size_t ContentLength(const std::string& head) {
  std::string lower = head;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const std::size_t at = lower.find("\r\ncontent-length:");
  if (at == std::string::npos) return 0;
  return static_cast<std::size_t>(std::strtoull(lower.c_str() + at + 17, nullptr, 10));
}

// Reads more of the request into `pending`; false when the peer is gone or the server stops.
bool ReadMore(SocketHandle socket, const std::atomic<bool>& stopping, std::string& pending) {
  char buffer[64 * 1024];
  if (!WaitUnlessStopping(WaitReadable, socket, stopping)) return false;
  const long got = ReceiveSome(socket, buffer, sizeof buffer);
  if (got == kWouldBlock) return true;  // woken without data: the caller waits again
  if (got <= 0) return false;
  pending.append(buffer, static_cast<std::size_t>(got));
  return true;
}

}  // namespace

// The socket never blocks: a full send buffer is waited out here, where the server's stopping
// ends the wait, so a peer that stopped reading or went away cannot hold a handler for ever.
bool Connection::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    const long sent = SendSome(socket_, bytes.data(), bytes.size());
    if (sent == kWouldBlock) {
      if (!WaitUnlessStopping(WaitWritable, socket_, stopping_)) return false;
      continue;
    }
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

bool Connection::SendFill(std::size_t count, char fill) {
  const std::string chunk(std::size_t{1} << 20, fill);
  while (count > 0) {
    const std::size_t n = std::min(count, chunk.size());
    if (!Send(std::string_view(chunk).substr(0, n))) return false;
    count -= n;
  }
  return true;
}

std::size_t Connection::SendEndlessly(std::string_view chunk, std::chrono::milliseconds limit) {
  if (chunk.empty()) return 0;
  // Whole copies of `chunk` in blocks of about 64 kB, one send a block: a send a copy is slow
  // where every send is a round trip (Winsock under Wine).
  std::string block;
  while (block.empty() || block.size() + chunk.size() <= 64 * 1024) block += chunk;
  const auto end = std::chrono::steady_clock::now() + limit;
  std::size_t total = 0;
  while (!stopping_ && std::chrono::steady_clock::now() < end && Send(block)) total += block.size();
  return total;
}

void Connection::Stall() {
  char buffer[512];
  while (WaitUnlessStopping(WaitReadable, socket_, stopping_)) {
    const long got = ReceiveSome(socket_, buffer, sizeof buffer);
    if (got != kWouldBlock && got <= 0) return;
  }
}

void Connection::Reset() {
  ResetOnClose(socket_);
  closeAfter_ = true;
}

LoopbackServer::LoopbackServer(Handler handler, LoopbackAddress address)
    : handler_(std::move(handler)), address_(address) {
  listener_ = BindLoopback(true, port_, address);
  if (listener_ == kNoSocket || !StartListening(listener_)) {
    if (listener_ != kNoSocket) CloseSocket(listener_);
    throw std::runtime_error(address == LoopbackAddress::kIpv6 ? "cannot listen on ::1"
                                                               : "cannot listen on 127.0.0.1");
  }
  acceptThread_ = std::thread([this] { AcceptLoop(); });
}

LoopbackServer::~LoopbackServer() {
  stopping_ = true;
  acceptThread_.join();
  CloseSocket(listener_);
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> guard(lock_);
    threads.swap(connections_);
  }
  for (std::thread& t : threads) t.join();
}

std::string LoopbackServer::Origin() const {
  const char* host = address_ == LoopbackAddress::kIpv6 ? "[::1]" : "127.0.0.1";
  return "http://" + std::string(host) + ":" + std::to_string(port_);
}

std::vector<std::string> LoopbackServer::Requests() const {
  std::lock_guard<std::mutex> guard(lock_);
  return requests_;
}

void LoopbackServer::AcceptLoop() {
  while (WaitUnlessStopping(WaitReadable, listener_, stopping_)) {
    const SocketHandle socket = AcceptConnection(listener_);
    if (socket == kNoSocket) continue;
    std::lock_guard<std::mutex> guard(lock_);
    connections_.emplace_back([this, socket] { Serve(socket); });
  }
}

void LoopbackServer::Serve(SocketHandle socket) {
  std::string pending;
  Connection connection(socket, stopping_);
  while (!connection.closeAfter()) {
    // One request: the head up to the empty line, then Content-Length bytes of body.
    std::size_t headEnd;
    while ((headEnd = pending.find("\r\n\r\n")) == std::string::npos) {
      if (!ReadMore(socket, stopping_, pending)) break;
    }
    if (headEnd == std::string::npos) break;
    const std::size_t total = headEnd + 4 + ContentLength(pending.substr(0, headEnd + 2));
    while (pending.size() < total) {
      if (!ReadMore(socket, stopping_, pending)) break;
    }
    if (pending.size() < total) break;
    const std::string request = pending.substr(0, total);
    pending.erase(0, total);
    {
      std::lock_guard<std::mutex> guard(lock_);
      requests_.push_back(request);
    }
    handler_(connection, request);
  }
  CloseSocket(socket);
}

std::string Response(std::string_view statusLine, std::string_view headerLines,
                     std::string_view body) {
  std::string out(statusLine);
  out += "\r\n";
  out += headerLines;
  out += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  out += body;
  return out;
}

ClosedPort::ClosedPort() {
  socket_ = BindLoopback(false, port_);
  if (socket_ == kNoSocket) throw std::runtime_error("cannot bind a port on 127.0.0.1");
}

ClosedPort::~ClosedPort() {
  if (socket_ != kNoSocket) CloseSocket(socket_);
}

ClosedPort::ClosedPort(ClosedPort&& other) noexcept : socket_(other.socket_), port_(other.port_) {
  other.socket_ = kNoSocket;
}

}  // namespace vantrel::testing
