#include "app/harvest/harvest_page.h"

#include <utility>

#include "app/harvest/extract_emails.h"

namespace vantrel {

namespace {

// The page's text from `body`, received with `rawHeaders`, in the encoding chosen for it.
void Decode(Text& body, const Text& rawHeaders, const PageOptions& options, FetchedPage& page) {
  page.bodyBytes = body.size();
  page.charset = ChoosePageCharset(View(body), rawHeaders);
  if (options.encoding != nullptr) {
    // A byte-order mark of the encoding given is still no part of the text.
    const bool markFits = page.charset.source == CharsetSource::kByteOrderMark &&
                          page.charset.encoding == options.encoding;
    page.charset = {options.encoding, page.charset.source, markFits ? page.charset.bomBytes : 0};
    page.encodingGiven = true;
  }
  page.text = DecodePageText(std::move(body), page.charset);
  Text().swap(body);  // released before the search
}

}  // namespace

FetchedPage FetchPage(const Text& url, const PageOptions& options) {
  FetchRequest request;
  request.url = url;
  request.maxBodyBytes = options.maxBodyBytes;
  request.bounded = true;
  request.maxTime = options.maxTime;
  request.connectTimeout = options.connectTimeout;
  // The page is read as text: a code-page 936 page then stays in the buffer it arrived in.
  request.bodyAsText = true;
  FetchedPage page;
  page.outcome = Fetch(std::move(request));
  Decode(page.outcome.bodyText, page.outcome.rawHeaders, options, page);
  return page;
}

FetchedPage DecodeSavedPage(Text&& bytes, const PageOptions& options) {
  FetchedPage page;
  Decode(bytes, Text(), options, page);
  return page;
}

void HarvestPage(WindowServices& services) {
  Text page;
  {
    const Text url = services.ReadControlText(Control::kUrlBox);
    page = std::move(FetchPage(url).text);
  }  // the URL, the outcome and the body are released before the search
  ExtractEmails(std::move(page), services);  // the search takes the page over: no second copy
}

}  // namespace vantrel
