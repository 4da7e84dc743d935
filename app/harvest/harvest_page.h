// One harvest: the page named in the URL box is fetched, decoded and searched for e-mail
// addresses, which are appended to the result box through the window services.
#ifndef VANTREL_APP_HARVEST_HARVEST_PAGE_H_
#define VANTREL_APP_HARVEST_HARVEST_PAGE_H_

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "app/seam/window_services.h"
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
  std::int64_t maxBodyBytes = kDefaultPageBound;
  std::optional<std::chrono::milliseconds> maxTime;
  std::optional<std::chrono::milliseconds> connectTimeout;
  // The encoding every page is read in, whatever the page says; null: the page's own choice.
  const Encoding* encoding = nullptr;
};

// A page fetched for a harvest: how the fetch went, the encoding it was read in and its text.
struct FetchedPage {
  FetchOutcome outcome;  // its body is released once decoded
  std::size_t bodyBytes = 0;
  PageCharset charset;
  bool encodingGiven = false;  // the charset is PageOptions::encoding
  Text text;
};

// Fetches `url` with a plain GET and the default headers, reading at most `maxBodyBytes` of the
// body (see FetchOutcome::cut) for at most the time bound (FetchOutcome::cutByTime), and decodes
// what arrived by its encoding (net/page_charset.h) or the one the options give.
FetchedPage FetchPage(const Text& url, const PageOptions& options = {});

// A page that arrived some other way (a saved file, standard input): its bytes decoded by the same
// rules as a fetched page without a Content-Type line, or in the options' encoding. The outcome
// is empty.
FetchedPage DecodeSavedPage(Text&& bytes, const PageOptions& options = {});

// Reads the URL box, fetches that URL with FetchPage (the default bounds: a longer or slower page
// is harvested as far as it arrived) and hands the page text to ExtractEmails, which appends each
// address to the result box or shows why none was found. A failed fetch gives the empty text, and
// so the message that nothing was found. Checks nothing and shows nothing itself.
void HarvestPage(WindowServices& services);

}  // namespace vantrel

#endif  // VANTREL_APP_HARVEST_HARVEST_PAGE_H_
