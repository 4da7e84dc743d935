// The few socket calls the loopback test servers make, kept in one place so that another
// platform's socket layer can stand in for them. Every socket here is TCP on the loopback:
// 127.0.0.1, or ::1 for the tests of IPv6 addresses.
#ifndef VANTREL_TESTS_NET_LOOPBACK_SOCKET_H_
#define VANTREL_TESTS_NET_LOOPBACK_SOCKET_H_

#include <cstddef>

namespace vantrel::testing {

using SocketHandle = int;
inline constexpr SocketHandle kNoSocket = -1;

// The loopback address a socket is bound to.
enum class LoopbackAddress { kIpv4, kIpv6 };

// A socket bound to 127.0.0.1 (or ::1) at a port the system picks, written to `port`; kNoSocket
// on failure (for ::1, also on a machine without IPv6). With `reuseAddress` a server can bind
// while connections of an earlier one linger; without it no other socket can bind the port while
// this one holds it.
SocketHandle BindLoopback(bool reuseAddress, int& port,
                          LoopbackAddress address = LoopbackAddress::kIpv4);
bool StartListening(SocketHandle socket);
// The next waiting connection, non-blocking; kNoSocket when there is none or accepting failed.
// A connection never blocks: a blocking send to a peer that has gone can wait for ever under
// Wine, whose Winsock does not always end it when the peer resets the connection.
SocketHandle AcceptConnection(SocketHandle listener);
// True when `socket` is readable (data, a new connection, or the peer gone) within the time.
bool WaitReadable(SocketHandle socket, int milliseconds);
// True when `socket` can take more bytes (or the peer is gone) within the time.
bool WaitWritable(SocketHandle socket, int milliseconds);

// What ReceiveSome and SendSome return when the call would have had to wait.
inline constexpr long kWouldBlock = -2;
// Bytes read into `buffer`; 0 when the peer closed, kWouldBlock when nothing has arrived, -1 on
// an error.
long ReceiveSome(SocketHandle socket, char* buffer, std::size_t size);
// Bytes sent from `data`; kWouldBlock when the socket can take nothing now, -1 when the peer is
// gone. Never raises a signal.
long SendSome(SocketHandle socket, const char* data, std::size_t size);
// Makes the coming close send a TCP reset instead of an orderly end.
void ResetOnClose(SocketHandle socket);
void CloseSocket(SocketHandle socket);

}  // namespace vantrel::testing

#endif  // VANTREL_TESTS_NET_LOOPBACK_SOCKET_H_
