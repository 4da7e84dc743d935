// What one exchange gathers through libcurl's callbacks: the body (up to a bound), the header
// block of the final response, and the bytes moved and when, for the stall time-out and the
// low-speed rule, which the progress callback runs itself so that it knows which one ended a
// transfer.
#ifndef VANTREL_NET_TRANSFER_H_
#define VANTREL_NET_TRANSFER_H_

#include <curl/curl.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "net/curl_handles.h"
#include "net/fetch_values.h"
#include "text/values.h"

namespace vantrel {

// The raw header block is handed back only when it and its terminating zero fit in this many bytes.
inline constexpr std::size_t kRawHeaderBuffer = 5000;

using TransferClock = std::chrono::steady_clock;

// What holds for every hop of one call.
struct CallState {
  CURL* easy = nullptr;
  std::size_t maxBody = 0;  // reading stops once the body holds this many bytes
  // The body goes to the hop's `text` instead of its `body`: the caller reads it as text, and no
  // copy is made from the one to the other.
  bool bodyAsText = false;
  std::chrono::milliseconds stallTimeout{60000};
  std::chrono::milliseconds connectTimeout{60000};
  long lowSpeedBytes = 0;  // the low-speed rule; 0: none
  std::chrono::seconds lowSpeedWindow{0};
  std::optional<TransferClock::time_point> deadline;  // the call ends then
  HeaderList loopbackRoutes;                          // libcurl's CURLOPT_CONNECT_TO list
  // Told how the body comes along, from the progress callback; null: nobody.
  const std::function<void(const FetchProgress&)>* progress = nullptr;
  TransferClock::time_point start = TransferClock::now();
};

// What one hop gathers; each hop starts from a fresh value.
struct HopState {
  // libcurl's time-out for this hop (CURLOPT_TIMEOUT_MS): what is left of the call's time bound;
  // 0: none.
  std::chrono::milliseconds timeLimit{0};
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
  // The connection is made (TLS included) and the request is going out; libcurl's connect
  // time-out no longer runs.
  bool requestSent = false;
  std::uint64_t moved = 0;  // bytes moved either way: header, body and request bytes
  TransferClock::time_point lastActivity = TransferClock::now();
  curl_off_t lastUploaded = 0;
  // The low-speed rule's window starts here, with `movedAtMark` bytes moved.
  TransferClock::time_point speedMark = TransferClock::now();
  std::uint64_t movedAtMark = 0;
  // The rule of the progress callback that ended the hop: kStalled or kTooSlow; kUnspecified:
  // none did.
  FetchCause endedBy = FetchCause::kUnspecified;
  char errorBuffer[CURL_ERROR_SIZE] = {};  // libcurl's message for a failed transfer
};

struct Exchange {
  CallState call;
  HopState hop;
};

// Points libcurl's body, header, progress and pre-request callbacks and its error buffer at
// `exchange`, which must stay where it is for the call.
void AttachCallbacks(EasyOptions& options, Exchange& exchange);

}  // namespace vantrel

#endif  // VANTREL_NET_TRANSFER_H_
