#include "app/harvest/page_harvest.h"

#include <utility>

#include "match/find_emails.h"

namespace vantrel {

namespace {

// Reads `body`, received with `rawHeaders`, by the encoding chosen for it and searches it. The body
// is handed to the decoding and the page to the search; both are released before the harvest
// returns.
void DecodeAndSearch(Text& body, const Text& rawHeaders, const PageOptions& options,
                     PageHarvest& harvest) {
  harvest.bodyBytes = body.size();
  harvest.charset = ChoosePageCharset(View(body), rawHeaders);
  if (options.encoding != nullptr) {
    // A byte-order mark of the encoding given is still no part of the text.
    const bool markFits = harvest.charset.source == CharsetSource::kByteOrderMark &&
                          harvest.charset.encoding == options.encoding;
    harvest.charset = {options.encoding, harvest.charset.source,
                       markFits ? harvest.charset.bomBytes : 0};
    harvest.encodingGiven = true;
  }
  PageText page = PageForSearch(std::move(body), harvest.charset);
  Text().swap(body);  // released before the search
  harvest.road = page.road;
  // The search takes the page over.
  harvest.addresses = FindEmails(std::move(page.text), page.road == PageRoad::kOwnBytes
                                                           ? SubjectBytes::kAsciiSafe
                                                           : SubjectBytes::kCodePage936);
}

}  // namespace

PageHarvest HarvestUrl(const Text& url, const PageOptions& options) {
  FetchRequest request;
  request.url = url;
  request.maxBodyBytes = options.maxBodyBytes;
  request.bounded = true;
  request.maxTime = options.maxTime;
  request.connectTimeout = options.connectTimeout;
  request.urlAsTyped = true;
  request.urlInUtf8 = options.urlInUtf8;
  request.decodeContent = true;
  request.proxyRules = options.proxies;
  request.progress = options.progress;
  // The page is read as text: a code-page 936 page then stays in the buffer it arrived in.
  request.bodyAsText = true;
  PageHarvest harvest;
  harvest.outcome = Fetch(std::move(request));
  harvest.cut = harvest.outcome.cut;
  DecodeAndSearch(harvest.outcome.bodyText, harvest.outcome.rawHeaders, options, harvest);
  return harvest;
}

PageHarvest HarvestSavedPage(Text&& bytes, bool cut, const PageOptions& options) {
  PageHarvest harvest;
  harvest.cut = cut;
  DecodeAndSearch(bytes, Text(), options, harvest);
  return harvest;
}

}  // namespace vantrel
