#include "tests/net/loopback_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace vantrel::testing {

SocketHandle BindLoopback(bool reuseAddress, int& port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return kNoSocket;
  const int one = 1;
  if (reuseAddress) setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(fd);
    return kNoSocket;
  }
  port = ntohs(address.sin_port);
  return fd;
}

bool StartListening(SocketHandle socket) { return listen(socket, SOMAXCONN) == 0; }

SocketHandle AcceptConnection(SocketHandle listener) {
  const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  return fd < 0 ? kNoSocket : fd;
}

bool WaitReadable(SocketHandle socket, int milliseconds) {
  pollfd p{socket, POLLIN, 0};
  return poll(&p, 1, milliseconds) > 0;
}

long ReceiveSome(SocketHandle socket, char* buffer, std::size_t size) {
  ssize_t got;
  do {
    got = recv(socket, buffer, size, 0);
  } while (got < 0 && errno == EINTR);
  return static_cast<long>(got);
}

long SendSome(SocketHandle socket, const char* data, std::size_t size) {
  ssize_t sent;
  do {
    sent = send(socket, data, size, MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  return static_cast<long>(sent);
}

void ResetOnClose(SocketHandle socket) {
  const linger hard{1, 0};
  setsockopt(socket, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
  shutdown(socket, SHUT_RD);
}

void CloseSocket(SocketHandle socket) { close(socket); }

}  // namespace vantrel::testing
