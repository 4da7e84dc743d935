#include "net/transfer.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "net/header_block.h"
#include "text/memory_advice.h"

namespace vantrel {
namespace {

// A Content-Length is trusted for reserving memory only up to this size; past it the body grows
// as it arrives.
constexpr std::size_t kMaxReserve = std::size_t{256} << 20;

// Asks for huge pages under a large body buffer: a 64 MB body then costs a few dozen page faults
// instead of some sixteen thousand.
template <class Buffer>
void AdviseLargePages(const Buffer& buffer) {
  if (buffer.capacity() >= 2 * kHugePageBytes) AdviseHugePages(buffer.data(), buffer.capacity());
}

template <class Buffer>
void ReserveForLength(const CallState& call, HopState& hop, Buffer& buffer) {
  hop.reserved = true;
  curl_off_t length = -1;
  if (curl_easy_getinfo(call.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK ||
      length <= 0) {
    return;
  }
  buffer.reserve(std::min({static_cast<std::size_t>(length), kMaxReserve, call.maxBody}));
  AdviseLargePages(buffer);
}

// `n` bytes of body at `data` into `buffer`, up to the bound; returns what libcurl is to be told
// was taken.
template <class Buffer>
std::size_t TakeBody(const CallState& call, HopState& hop, Buffer& buffer, const char* data,
                     std::size_t n) {
  if (!hop.reserved) ReserveForLength(call, hop, buffer);
  const std::size_t room = call.maxBody - buffer.size();
  if (n > room) {
    // Past the bound reading stops at once; what was read is the body. Returning less than was
    // given ends the transfer.
    buffer.insert(buffer.end(), data, data + room);
    hop.cut = true;
    return 0;
  }
  const std::size_t capacity = buffer.capacity();
  buffer.insert(buffer.end(), data, data + n);
  if (buffer.capacity() != capacity) AdviseLargePages(buffer);
  return n;
}

// Bytes moved: the stall time-out starts again, and the low-speed rule counts them.
void Moved(HopState& hop, std::uint64_t n) {
  hop.moved += n;
  hop.lastActivity = TransferClock::now();
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* context) {
  auto& exchange = *static_cast<Exchange*>(context);
  HopState& hop = exchange.hop;
  const std::size_t n = size * count;
  Moved(hop, n);
  return exchange.call.bodyAsText ? TakeBody(exchange.call, hop, hop.text, data, n)
                                  : TakeBody(exchange.call, hop, hop.body, data, n);
}

// A block ends: it is the final one unless its status is 1xx.
void EndBlock(HopState& hop) {
  hop.inBlock = false;
  const std::size_t space = hop.statusLine.find(' ');
  const bool interim = space != std::string::npos && hop.statusLine.size() > space + 1 &&
                       hop.statusLine[space + 1] == '1';
  if (interim) return;
  hop.haveFinal = true;
  hop.finalBlock = hop.block;
  hop.finalStatusLine = hop.statusLine;
  hop.finalOverflow = hop.blockOverflow;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* context) {
  HopState& hop = static_cast<Exchange*>(context)->hop;
  const std::size_t n = size * count;
  Moved(hop, n);
  std::string_view line(data, n);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);

  if (!hop.inBlock) {
    // A block starts with a status line; anything else here (trailers) is no response header.
    if (!StartsWithNoCase(line, "http/")) return n;
    hop.inBlock = true;
    hop.block.clear();
    hop.statusLine = line;
    hop.blockOverflow = false;
  }
  if (line.empty()) {
    EndBlock(hop);
    return n;
  }
  if (hop.blockOverflow) return n;
  if (!hop.block.empty()) hop.block += "\r\n";
  hop.block += line;
  if (hop.block.size() >= kRawHeaderBuffer) {
    hop.blockOverflow = true;
    hop.block.clear();
  }
  return n;
}

// The low-speed rule, from the moment the request goes out: the transfer is too slow once it has
// moved fewer than lowSpeedBytes bytes a second over a whole window. The window starts again
// whenever the bytes moved since its start reach that rate, so it fires only when the last
// lowSpeedWindow as a whole fell short.
bool TooSlow(const CallState& call, HopState& hop, TransferClock::time_point now) {
  if (call.lowSpeedBytes <= 0 || !hop.requestSent) return false;
  const std::chrono::duration<double> elapsed = now - hop.speedMark;
  const double due = static_cast<double>(call.lowSpeedBytes) * elapsed.count();
  if (static_cast<double>(hop.moved - hop.movedAtMark) >= due) {
    hop.speedMark = now;
    hop.movedAtMark = hop.moved;
    return false;
  }
  return elapsed >= call.lowSpeedWindow;
}

int OnProgress(void* context, curl_off_t total, curl_off_t received, curl_off_t,
               curl_off_t uploaded) {
  auto& exchange = *static_cast<Exchange*>(context);
  HopState& hop = exchange.hop;
  const CallState& call = exchange.call;
  if (call.progress != nullptr) {
    const std::chrono::duration<double> seconds = TransferClock::now() - call.start;
    (*call.progress)(FetchProgress{received, total, seconds.count()});
  }
  if (uploaded > hop.lastUploaded) {
    Moved(hop, static_cast<std::uint64_t>(uploaded - hop.lastUploaded));
  }
  hop.lastUploaded = uploaded;
  const TransferClock::time_point now = TransferClock::now();
  // A transfer that moves no byte for the stall time-out fails, and so does one that breaks the
  // low-speed rule.
  if (now - hop.lastActivity > exchange.call.stallTimeout) {
    hop.endedBy = FetchCause::kStalled;
  } else if (TooSlow(exchange.call, hop, now)) {
    hop.endedBy = FetchCause::kTooSlow;
  }
  return hop.endedBy == FetchCause::kUnspecified ? 0 : 1;
}

// The connection is made and the request is about to go out: the low-speed rule's window opens.
int OnRequestStart(void* context, char*, char*, int, int) {
  HopState& hop = static_cast<Exchange*>(context)->hop;
  hop.requestSent = true;
  hop.speedMark = TransferClock::now();
  hop.movedAtMark = hop.moved;
  return CURL_PREREQFUNC_OK;
}

}  // namespace

void AttachCallbacks(EasyOptions& options, Exchange& exchange) {
  void* context = &exchange;
  options.Set(CURLOPT_ERRORBUFFER, exchange.hop.errorBuffer)
      .Set(CURLOPT_WRITEFUNCTION, OnBody)
      .Set(CURLOPT_WRITEDATA, context)
      .Set(CURLOPT_HEADERFUNCTION, OnHeader)
      .Set(CURLOPT_HEADERDATA, context)
      .Set(CURLOPT_NOPROGRESS, 0L)
      .Set(CURLOPT_XFERINFOFUNCTION, OnProgress)
      .Set(CURLOPT_XFERINFODATA, context)
      .Set(CURLOPT_PREREQFUNCTION, OnRequestStart)
      .Set(CURLOPT_PREREQDATA, context);
}

}  // namespace vantrel
