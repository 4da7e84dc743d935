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

bool Wait(SocketHandle socket, short events, int milliseconds) {
  WSAPOLLFD p{};
  p.fd = Native(socket);
  p.events = events;
  return WSAPoll(&p, 1, milliseconds) > 0;
}

// A call's count, or kWouldBlock or -1 for its failure.
long CountOrFailure(int result) {
  if (result != SOCKET_ERROR) return result;
  return WSAGetLastError() == WSAEWOULDBLOCK ? kWouldBlock : -1;
}

}  // namespace

SocketHandle BindLoopback(bool reuseAddress, int& port, LoopbackAddress address) {
  EnsureStarted();
  const bool ipv6 = address == LoopbackAddress::kIpv6;
  const SOCKET s = socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return kNoSocket;
  // Winsock's SO_REUSEADDR would let another socket take a port in use; exclusive use is the
  // nearest to a POSIX socket without the option, and a lingering earlier connection does not
  // keep a listening socket from binding here.
  const BOOL exclusive = reuseAddress ? FALSE : TRUE;
  setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive),
             sizeof exclusive);
  sockaddr_storage storage{};
  int length = 0;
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
  if (bind(s, bound, length) != 0 || getsockname(s, bound, &length) != 0) {
    closesocket(s);
    return kNoSocket;
  }
  port = ntohs(ipv6 ? reinterpret_cast<sockaddr_in6&>(storage).sin6_port
                    : reinterpret_cast<sockaddr_in&>(storage).sin_port);
  return static_cast<SocketHandle>(s);
}

bool StartListening(SocketHandle socket) { return listen(Native(socket), SOMAXCONN) == 0; }

SocketHandle AcceptConnection(SocketHandle listener) {
  const SOCKET s = accept(Native(listener), nullptr, nullptr);
  if (s == INVALID_SOCKET) return kNoSocket;
  u_long nonBlocking = 1;
  if (ioctlsocket(s, FIONBIO, &nonBlocking) != 0) {
    closesocket(s);
    return kNoSocket;
  }
  return static_cast<SocketHandle>(s);
}

bool WaitReadable(SocketHandle socket, int milliseconds) {
  return Wait(socket, POLLIN, milliseconds);
}

bool WaitWritable(SocketHandle socket, int milliseconds) {
  return Wait(socket, POLLOUT, milliseconds);
}

long ReceiveSome(SocketHandle socket, char* buffer, std::size_t size) {
  return CountOrFailure(recv(Native(socket), buffer, ChunkSize(size), 0));
}

long SendSome(SocketHandle socket, const char* data, std::size_t size) {
  return CountOrFailure(send(Native(socket), data, ChunkSize(size), 0));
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
