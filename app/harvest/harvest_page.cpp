#include "app/harvest/harvest_page.h"

#include <utility>

#include "app/harvest/extract_emails.h"

namespace vantrel {

FetchedPage FetchPage(const Text& url, std::int64_t maxBodyBytes) {
  // The raw headers are asked for only to learn the body's encoding; the request itself is the
  // plain GET with default headers.
  FetchRequest request;
  request.url = url;
  request.maxBodyBytes = maxBodyBytes;
  // The page is read as text: a code-page 936 page then stays in the buffer it arrived in.
  request.bodyAsText = true;
  FetchedPage page;
  page.outcome = Fetch(std::move(request));
  Text& body = page.outcome.bodyText;
  page.bodyBytes = body.size();
  page.charset = ChoosePageCharset(View(body), page.outcome.rawHeaders);
  page.text = DecodePageText(std::move(body), page.charset);
  Text().swap(body);  // released before the search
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
