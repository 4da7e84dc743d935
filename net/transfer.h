// What one exchange gathers through libcurl's callbacks: the body (up to a bound), the header
// block of the final response, and the time of the last byte moved, for the stall time-out.
#ifndef VANTREL_NET_TRANSFER_H_
#define VANTREL_NET_TRANSFER_H_

#include <curl/curl.h>

#include <chrono>
#include <cstddef>
#include <string>

#include "net/curl_handles.h"
#include "text/values.h"

namespace vantrel {

// The raw header block is handed back only when it and its terminating zero fit in this many bytes.
inline constexpr std::size_t kRawHeaderBuffer = 5000;

struct Exchange {
  using Clock = std::chrono::steady_clock;

  // Set once per call.
  CURL* easy = nullptr;
  std::size_t maxBody = 0;  // reading stops once the body holds this many bytes
  std::chrono::milliseconds stallTimeout{60000};
  std::chrono::milliseconds connectTimeout{60000};
  long lowSpeedBytes = 0;  // the low-speed rule; 0: none
  std::chrono::seconds lowSpeedWindow{0};
  bool hasDeadline = false;  // the call ends at `deadline`
  Clock::time_point deadline;
  char errorBuffer[CURL_ERROR_SIZE] = {};  // libcurl's message for a failed transfer

  // The body goes to `text` instead of `body`: the caller reads it as text, and no copy is made
  // from the one to the other.
  bool bodyAsText = false;

  // Per hop; Reset() clears them before each request.
  Bytes body;
  Text text;
  bool cut = false;  // a byte past maxBody arrived and reading stopped
  bool reserved = false;
  // The header block of the response being read, its lines joined by "\r\n".
  std::string block;
  std::string statusLine;
  bool blockOverflow = false;
  bool inBlock = false;
  // The last complete block of a final (not 1xx) response of this hop.
  bool haveFinal = false;
  std::string finalBlock;
  std::string finalStatusLine;
  bool finalOverflow = false;
  Clock::time_point lastActivity = Clock::now();
  curl_off_t lastUploaded = 0;
  bool stalled = false;

  void Reset();
};

// Points libcurl's body, header and progress callbacks at `exchange`.
void AttachCallbacks(EasyOptions& options, Exchange& exchange);

}  // namespace vantrel

#endif  // VANTREL_NET_TRANSFER_H_
