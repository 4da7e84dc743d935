// The loopback test servers' socket calls over Winsock. Winsock's socket handles are small
// values that fit the int SocketHandle.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <climits>

#include "tests/net/loopback_socket.h"

namespace vantrel::testing {
namespace {

// Winsock wants one WSAStartup per process before the first call.
void EnsureStarted() {
  static const bool started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  (void)started;
}

SOCKET Native(SocketHandle socket) { return static_cast<SOCKET>(socket); }

int ChunkSize(std::size_t size) { return size > INT_MAX ? INT_MAX : static_cast<int>(size); }

}  // namespace

SocketHandle BindLoopback(bool reuseAddress, int& port) {
  EnsureStarted();
  const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return kNoSocket;
  // Winsock's SO_REUSEADDR would let another socket take a port in use; exclusive use is the
  // nearest to a POSIX socket without the option, and a lingering earlier connection does not
  // keep a listening socket from binding here.
  const BOOL exclusive = reuseAddress ? FALSE : TRUE;
  setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive),
             sizeof exclusive);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  int length = sizeof address;
  if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    closesocket(s);
    return kNoSocket;
  }
  port = ntohs(address.sin_port);
  return static_cast<SocketHandle>(s);
}

bool StartListening(SocketHandle socket) { return listen(Native(socket), SOMAXCONN) == 0; }

SocketHandle AcceptConnection(SocketHandle listener) {
  const SOCKET s = accept(Native(listener), nullptr, nullptr);
  return s == INVALID_SOCKET ? kNoSocket : static_cast<SocketHandle>(s);
}

bool WaitReadable(SocketHandle socket, int milliseconds) {
  WSAPOLLFD p{};
  p.fd = Native(socket);
  p.events = POLLIN;
  return WSAPoll(&p, 1, milliseconds) > 0;
}

long ReceiveSome(SocketHandle socket, char* buffer, std::size_t size) {
  return recv(Native(socket), buffer, ChunkSize(size), 0);
}

long SendSome(SocketHandle socket, const char* data, std::size_t size) {
  return send(Native(socket), data, ChunkSize(size), 0);
}

void ResetOnClose(SocketHandle socket) {
  linger hard{};
  hard.l_onoff = 1;
  hard.l_linger = 0;
  setsockopt(Native(socket), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&hard),
             sizeof hard);
  shutdown(Native(socket), SD_RECEIVE);
}

void CloseSocket(SocketHandle socket) { closesocket(Native(socket)); }

}  // namespace vantrel::testing
