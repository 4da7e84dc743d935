// Pages that do not end, for the tests of the page-size bound and of the time limits.
#ifndef VANTREL_TESTS_APP_ENDLESS_PAGE_H_
#define VANTREL_TESTS_APP_ENDLESS_PAGE_H_

#include <chrono>
#include <cstddef>
#include <string>
#include <thread>

#include "tests/net/loopback_server.h"

namespace vantrel::testing {

// Answers every request with a body that does not end: blocks of `blockBytes`, each an address
// "u<N>@example.com" padded with spaces, until the client goes away (or after 4 GB).
inline LoopbackServer::Handler EndlessPage(std::size_t blockBytes) {
  return [blockBytes](Connection& connection, const std::string& /*request*/) {
    connection.Close();
    if (!connection.Send("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n")) return;
    const std::size_t blocks = (std::size_t{4} << 30) / blockBytes;
    for (std::size_t block = 0; block < blocks; ++block) {
      std::string text = "u" + std::to_string(block) + "@example.com";
      text.resize(blockBytes, ' ');
      if (!connection.Send(text)) return;
    }
  };
}

// Answers every request with its header block and `address` at once, then one space a second
// until the client goes away (or after ten minutes): too slow for the low-speed rule, never
// silent for the stall time-out.
inline LoopbackServer::Handler TricklingPage(std::string address) {
  return [address](Connection& connection, const std::string& /*request*/) {
    connection.Close();
    if (!connection.Send("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n" + address)) return;
    for (int second = 0; second < 600; ++second) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      if (!connection.Send(" ")) return;
    }
  };
}

// The addresses of the first `count` blocks of that page, each followed by `lineEnd`.
inline std::string EndlessPageAddresses(std::size_t count, const std::string& lineEnd) {
  std::string lines;
  for (std::size_t block = 0; block < count; ++block) {
    lines += "u" + std::to_string(block) + "@example.com" + lineEnd;
  }
  return lines;
}

}  // namespace vantrel::testing

#endif  // VANTREL_TESTS_APP_ENDLESS_PAGE_H_
