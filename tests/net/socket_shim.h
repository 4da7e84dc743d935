// The few socket calls the loopback test servers make, the same on POSIX and on Winsock. Socket
// handles are kept in an int on both (Winsock's handles are small values that fit).
#ifndef VANTREL_TESTS_NET_SOCKET_SHIM_H_
#define VANTREL_TESTS_NET_SOCKET_SHIM_H_

#include <cstddef>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace vantrel::testing::sockets {

#ifdef _WIN32

// Winsock wants one WSAStartup per process before the first call.
inline void EnsureStarted() {
  static const bool started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  (void)started;
}

inline int Open() {
  EnsureStarted();
  const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  return s == INVALID_SOCKET ? -1 : static_cast<int>(s);
}
inline int Accept(int listener) {
  const SOCKET s = accept(static_cast<SOCKET>(listener), nullptr, nullptr);
  return s == INVALID_SOCKET ? -1 : static_cast<int>(s);
}
inline void Close(int fd) { closesocket(static_cast<SOCKET>(fd)); }
// Winsock's SO_REUSEADDR lets another socket take a bound port; the test servers leave it off.
inline void AllowReuse(int /*fd*/) {}
inline bool Readable(int fd, int timeoutMs) {
  WSAPOLLFD p{static_cast<SOCKET>(fd), POLLIN, 0};
  return WSAPoll(&p, 1, timeoutMs) > 0;
}
inline long Send(int fd, const char* data, std::size_t size) {
  const int chunk = size > (1u << 30) ? (1 << 30) : static_cast<int>(size);
  return send(static_cast<SOCKET>(fd), data, chunk, 0);
}
inline long Receive(int fd, char* buffer, std::size_t size) {
  const int chunk = size > (1u << 30) ? (1 << 30) : static_cast<int>(size);
  return recv(static_cast<SOCKET>(fd), buffer, chunk, 0);
}
inline void SetLinger(int fd, bool on, int seconds) {
  linger value{};
  value.l_onoff = on ? 1 : 0;
  value.l_linger = static_cast<u_short>(seconds);
  setsockopt(static_cast<SOCKET>(fd), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&value),
             sizeof value);
}
inline void ShutdownReceive(int fd) { shutdown(static_cast<SOCKET>(fd), SD_RECEIVE); }

#else

inline int Open() { return socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0); }
inline int Accept(int listener) { return accept4(listener, nullptr, nullptr, SOCK_CLOEXEC); }
inline void Close(int fd) { close(fd); }
inline void AllowReuse(int fd) {
  const int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
}
inline bool Readable(int fd, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, timeoutMs) > 0;
}
inline long Send(int fd, const char* data, std::size_t size) {
  return send(fd, data, size, MSG_NOSIGNAL);
}
inline long Receive(int fd, char* buffer, std::size_t size) { return recv(fd, buffer, size, 0); }
inline void SetLinger(int fd, bool on, int seconds) {
  const linger value{on ? 1 : 0, seconds};
  setsockopt(fd, SOL_SOCKET, SO_LINGER, &value, sizeof value);
}
inline void ShutdownReceive(int fd) { shutdown(fd, SHUT_RD); }

#endif

}  // namespace vantrel::testing::sockets

#endif  // VANTREL_TESTS_NET_SOCKET_SHIM_H_
