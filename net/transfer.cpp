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
void ReserveForLength(Exchange& exchange, Buffer& buffer) {
  exchange.reserved = true;
  curl_off_t length = -1;
  if (curl_easy_getinfo(exchange.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK ||
      length <= 0) {
    return;
  }
  buffer.reserve(std::min({static_cast<std::size_t>(length), kMaxReserve, exchange.maxBody}));
  AdviseLargePages(buffer);
}

// `n` bytes of body at `data` into `buffer`, up to the bound; returns what libcurl is to be told
// was taken.
template <class Buffer>
std::size_t TakeBody(Exchange& exchange, Buffer& buffer, const char* data, std::size_t n) {
  if (!exchange.reserved) ReserveForLength(exchange, buffer);
  const std::size_t room = exchange.maxBody - buffer.size();
  if (n > room) {
    // Past the bound reading stops at once; what was read is the body. Returning less than was
    // given ends the transfer.
    buffer.insert(buffer.end(), data, data + room);
    exchange.cut = true;
    return 0;
  }
  const std::size_t capacity = buffer.capacity();
  buffer.insert(buffer.end(), data, data + n);
  if (buffer.capacity() != capacity) AdviseLargePages(buffer);
  return n;
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* context) {
  auto& exchange = *static_cast<Exchange*>(context);
  const std::size_t n = size * count;
  exchange.lastActivity = Exchange::Clock::now();
  return exchange.bodyAsText ? TakeBody(exchange, exchange.text, data, n)
                             : TakeBody(exchange, exchange.body, data, n);
}

// A block ends: it is the final one unless its status is 1xx.
void EndBlock(Exchange& exchange) {
  exchange.inBlock = false;
  const std::size_t space = exchange.statusLine.find(' ');
  const bool interim = space != std::string::npos && exchange.statusLine.size() > space + 1 &&
                       exchange.statusLine[space + 1] == '1';
  if (interim) return;
  exchange.haveFinal = true;
  exchange.finalBlock = exchange.block;
  exchange.finalStatusLine = exchange.statusLine;
  exchange.finalOverflow = exchange.blockOverflow;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* context) {
  auto& exchange = *static_cast<Exchange*>(context);
  const std::size_t n = size * count;
  exchange.lastActivity = Exchange::Clock::now();
  std::string_view line(data, n);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);

  if (!exchange.inBlock) {
    // A block starts with a status line; anything else here (trailers) is no response header.
    if (!StartsWithNoCase(line, "http/")) return n;
    exchange.inBlock = true;
    exchange.block.clear();
    exchange.statusLine = line;
    exchange.blockOverflow = false;
  }
  if (line.empty()) {
    EndBlock(exchange);
    return n;
  }
  if (exchange.blockOverflow) return n;
  if (!exchange.block.empty()) exchange.block += "\r\n";
  exchange.block += line;
  if (exchange.block.size() >= kRawHeaderBuffer) {
    exchange.blockOverflow = true;
    exchange.block.clear();
  }
  return n;
}

int OnProgress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
  auto& exchange = *static_cast<Exchange*>(context);
  const Exchange::Clock::time_point now = Exchange::Clock::now();
  if (uploaded != exchange.lastUploaded) {
    exchange.lastUploaded = uploaded;
    exchange.lastActivity = now;
  }
  // A transfer that moves no byte for the stall time-out fails.
  exchange.stalled = now - exchange.lastActivity > exchange.stallTimeout;
  return exchange.stalled ? 1 : 0;
}

}  // namespace

void Exchange::Reset() {
  body.clear();
  text.clear();
  cut = false;
  reserved = false;
  block.clear();
  statusLine.clear();
  blockOverflow = false;
  inBlock = false;
  haveFinal = false;
  finalBlock.clear();
  finalStatusLine.clear();
  finalOverflow = false;
  lastActivity = Clock::now();
  lastUploaded = 0;
  stalled = false;
  errorBuffer[0] = '\0';
}

void AttachCallbacks(EasyOptions& options, Exchange& exchange) {
  void* context = &exchange;
  options.Set(CURLOPT_WRITEFUNCTION, OnBody)
      .Set(CURLOPT_WRITEDATA, context)
      .Set(CURLOPT_HEADERFUNCTION, OnHeader)
      .Set(CURLOPT_HEADERDATA, context)
      .Set(CURLOPT_NOPROGRESS, 0L)
      .Set(CURLOPT_XFERINFOFUNCTION, OnProgress)
      .Set(CURLOPT_XFERINFODATA, context);
}

}  // namespace vantrel
