/*
 * Implements the loopback socket calls over POSIX sockets and poll. Each socket is created
 * close-on-exec, and accepted connections are also non-blocking, so ReceiveSome and SendSome
 * report kWouldBlock instead of waiting, and callers pair them with WaitReadable or WaitWritable.
 * Interrupted calls are retried, and sends cannot raise SIGPIPE.
 */
#include "tests/net/loopback_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace vantrel::testing {
namespace {

// Any positive poll result counts as ready, so an error or hang-up on the socket also returns true
// and the following recv or send reports it; a timeout and a poll failure both give false.
bool Wait(SocketHandle socket, short events, int milliseconds) {
  pollfd p{socket, events, 0};
  return poll(&p, 1, milliseconds) > 0;
}

}  // namespace

SocketHandle BindLoopback(bool reuseAddress, int& port, LoopbackAddress address) {
  const bool ipv6 = address == LoopbackAddress::kIpv6;
  const int fd = socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return kNoSocket;
  const int one = 1;
  if (reuseAddress) setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_storage storage{};
  socklen_t length = 0;
  if (ipv6) {
    auto& in6 = reinterpret_cast<sockaddr_in6&>(storage);
    in6.sin6_family = AF_INET6;
    in6.sin6_addr.s6_addr[15] = 1;  // ::1
    length = sizeof in6;
  } else {
    auto& in4 = reinterpret_cast<sockaddr_in&>(storage);
    in4.sin_family = AF_INET;
    in4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    length = sizeof in4;
  }
  auto* bound = reinterpret_cast<sockaddr*>(&storage);
  // getsockname reads back the port the system picked for the unset port; either failure closes
  // the descriptor before returning kNoSocket.
  if (bind(fd, bound, length) != 0 || getsockname(fd, bound, &length) != 0) {
    close(fd);
    return kNoSocket;
  }
  port = ntohs(ipv6 ? reinterpret_cast<sockaddr_in6&>(storage).sin6_port
                    : reinterpret_cast<sockaddr_in&>(storage).sin_port);
  return fd;
}

bool StartListening(SocketHandle socket) { return listen(socket, SOMAXCONN) == 0; }

SocketHandle AcceptConnection(SocketHandle listener) {
  // The new descriptor is non-blocking and close-on-exec from the moment it exists; any failure
  // gives kNoSocket.
  const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  return fd < 0 ? kNoSocket : fd;
}

bool WaitReadable(SocketHandle socket, int milliseconds) {
  return Wait(socket, POLLIN, milliseconds);
}

bool WaitWritable(SocketHandle socket, int milliseconds) {
  return Wait(socket, POLLOUT, milliseconds);
}

long ReceiveSome(SocketHandle socket, char* buffer, std::size_t size) {
  ssize_t got;
  // EINTR is retried so a signal never shows as an error; EAGAIN and EWOULDBLOCK, which may be
  // distinct values, both become kWouldBlock.
  do {
    got = recv(socket, buffer, size, 0);
  } while (got < 0 && errno == EINTR);
  if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK ? kWouldBlock : -1;
  return static_cast<long>(got);
}

long SendSome(SocketHandle socket, const char* data, std::size_t size) {
  ssize_t sent;
  do {
    // MSG_NOSIGNAL turns a send to a closed peer into a plain failure, returned as -1, instead of
    // a SIGPIPE.
    sent = send(socket, data, size, MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  if (sent < 0) return errno == EAGAIN || errno == EWOULDBLOCK ? kWouldBlock : -1;
  return static_cast<long>(sent);
}

void ResetOnClose(SocketHandle socket) {
  // Linger on with zero seconds makes the later close drop unsent data and send a reset; the read
  // side is shut now, and the reset itself comes with CloseSocket.
  const linger hard{1, 0};
  setsockopt(socket, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
  shutdown(socket, SHUT_RD);
}

void CloseSocket(SocketHandle socket) { close(socket); }

}  // namespace vantrel::testing
