// The harvest of one page as a value: the page fetched (or its saved bytes), decoded and searched
// for e-mail addresses. What the windows append and the command line prints.
#ifndef VANTREL_APP_HARVEST_PAGE_HARVEST_H_
#define VANTREL_APP_HARVEST_PAGE_HARVEST_H_

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "match/found_matches.h"
#include "net/fetch.h"
#include "net/page_charset.h"
#include "text/values.h"

namespace vantrel {

// The most a harvest reads of one page, 256 MB: a server that never ends its body cannot make a
// harvest run, and grow, without end.
inline constexpr std::int64_t kDefaultPageBound = std::int64_t{256} * 1024 * 1024;

// How a page is read. A harvest's fetch is bounded (see FetchRequest::bounded): the low-speed rule
// holds, and the whole fetch ends at the time bound (by default the fetch settings', 5 minutes).
struct PageOptions {
  std::int64_t maxBodyBytes = kDefaultPageBound;  // of the body as decoded
  std::optional<std::chrono::milliseconds> maxTime;
  std::optional<std::chrono::milliseconds> connectTimeout;
  // The encoding every page is read in, whatever the page says; null: the page's own choice.
  const Encoding* encoding = nullptr;
  // The proxies the fetch goes through (the command line's); none: a direct connection, as the
  // windows make it.
  std::optional<ProxyRules> proxies;
  // Told how the fetch comes along (FetchRequest::progress); empty: nobody.
  std::function<void(const FetchProgress&)> progress;
  // The URL given to HarvestUrl is UTF-8, as the command line has it (FetchRequest::urlInUtf8);
  // false: code page 936, as the windows' URL box holds it.
  bool urlInUtf8 = false;
};

// One page harvested: how it was read, the encoding it was read in and its addresses. The page's
// text is not kept: the search took it over.
struct PageHarvest {
  // A fetched page's outcome, its body released once decoded; empty for saved bytes. A failed
  // fetch is searched too, as the empty page.
  FetchOutcome outcome;
  std::size_t bodyBytes = 0;  // the bytes read
  // More bytes were there than the size bound let be read: the page is harvested as far as it was
  // read (FetchOutcome::cut for a fetched page, the caller's word for saved bytes).
  bool cut = false;
  PageCharset charset;
  bool encodingGiven = false;  // the charset is PageOptions::encoding
  // How the search read the page: its own bytes, the byte image of its code-page 936 text, or its
  // text converted to code page 936 (net/page_charset.h).
  PageRoad road = PageRoad::kByteImage;
  // ok(): every address on the page (FindEmails: case ignored, in page order, repeats kept);
  // otherwise why the search could not be run.
  FoundMatches addresses;
};

// Fetches `url`, read as a person types it (FetchRequest::urlAsTyped: the windows' URL box and
// the command line read an address alike), with a plain GET and the default headers, a body the
// server compressed decoded (FetchRequest::decodeContent), reading at most `maxBodyBytes` of the
// body (see FetchOutcome::cut) for at most the time bound (FetchOutcome::cutByTime), and searches
// what arrived by its encoding (net/page_charset.h) or the one the options give: as its own bytes,
// as code-page 936 text, or converted to code-page 936 in its own buffer. The body is handed from
// step to step and never copied whole. A transfer that stalls once the response has begun is
// searched as far as it arrived.
PageHarvest HarvestUrl(const Text& url, const PageOptions& options = {});

// A page that arrived some other way (a saved file, standard input): its bytes, taken over,
// decoded by the same rules as a fetched page without a Content-Type line, or in the options'
// encoding, and searched. `cut`: the bytes stop at a size bound with more left unread.
PageHarvest HarvestSavedPage(Text&& bytes, bool cut, const PageOptions& options = {});

}  // namespace vantrel

#endif  // VANTREL_APP_HARVEST_PAGE_HARVEST_H_
