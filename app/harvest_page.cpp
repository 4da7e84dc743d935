#include "app/harvest_page.h"

#include <utility>

#include "app/extract_emails.h"

namespace vantrel {

FetchedPage FetchPage(const Text& url, std::int64_t maxBodyBytes) {
  // The raw headers are asked for only to learn the body's encoding; the request itself is the
  // plain GET with default headers.
  Text rawHeaders;
  FetchRequest request;
  request.url = url;
  request.rawHeaders = &rawHeaders;
  request.maxBodyBytes = maxBodyBytes;
  FetchedPage page;
  page.outcome = Fetch(request);
  page.bodyBytes = page.outcome.body.size();
  page.charset = ChoosePageCharset(View(page.outcome.body), rawHeaders);
  page.text = DecodePageText(std::move(page.outcome.body), page.charset);
  Bytes().swap(page.outcome.body);  // released before the search
  return page;
}

void HarvestPage(WindowServices& services) {
  Text page;
  {
    const Text url = services.ReadControlText(Control::编辑框1);
    page = std::move(FetchPage(url).text);
  }  // the URL, the outcome and the body are released before the search
  ExtractEmails(std::move(page), services);  // the search takes the page over: no second copy
}

}  // namespace vantrel
