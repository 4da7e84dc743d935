/*
 * Bridges the pointer-argument WebVisit call to Fetch: it moves each non-null in/out argument into
 * a FetchRequest, runs it, and moves Fetch's results back through the same pointers, so a null
 * pointer is neither read nor written.
 */
#include "net/web_visit.h"

#include "net/curl_handles.h"
#include "net/fetch.h"

namespace vantrel {

void WebVisitGlobalInit() { InitCurlOnce(); }

Bytes WebVisit(const Text& url, int method, const Text& postText, Text* cookies, Text* newCookies,
               Text* headers, Text* location, bool noRedirect, Bytes* postBytes,
               const std::optional<Text>& proxy, Text* rawHeaders) {
  // Without the HTTP library nothing is requested and no argument changes.
  if (!InitCurlOnce()) return {};
  FetchRequest request;
  request.url = url;
  // 1 is POST, any other value GET; any value but 0 sends a body.
  request.verb = method == 1 ? HttpVerb::kPost : HttpVerb::kGet;
  request.sendBody = method != 0;
  request.postText = postText;
  // The caller's values are moved out here and only refilled from the outcome below, so they hold
  // no meaningful value while Fetch runs.
  if (cookies) request.cookies = std::move(*cookies);
  if (headers) request.headers = std::move(*headers);
  request.noRedirect = noRedirect;
  if (postBytes) request.postBytes = std::move(*postBytes);
  request.proxy = proxy;
  FetchOutcome outcome = Fetch(std::move(request));
  if (cookies) *cookies = std::move(outcome.cookies);
  if (newCookies) *newCookies = std::move(outcome.newCookies);
  if (headers) *headers = std::move(outcome.headers);
  if (location) {
    if (outcome.location) *location = std::move(*outcome.location);
    // Copied rather than moved because rawHeaders is moved out at the end; an empty or absent
    // Location leaves the raw block here.
    if (location->empty()) *location = outcome.rawHeaders;
  }
  if (postBytes) *postBytes = std::move(outcome.postBytes);
  if (rawHeaders) *rawHeaders = std::move(outcome.rawHeaders);
  return std::move(outcome.body);
}

}  // namespace vantrel
