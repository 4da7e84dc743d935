#include "net/web_visit.h"

#include "net/curl_handles.h"
#include "net/fetch.h"

namespace vantrel {

const Text& DefaultUserAgent() {
  static const Text agent =
      "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1; Tavlo; .NET CLR 2.0.50727; .NET CLR "
      "3.0.04506.648; .NET CLR 3.5.21022)";
  return agent;
}

void WebVisitGlobalInit() { InitCurlOnce(); }

Bytes WebVisit(const Text& url, int method, const Text& postText, Text* cookies, Text* newCookies,
               Text* headers, Text* location, bool noRedirect, Bytes* postBytes,
               const std::optional<Text>& proxy, Text* rawHeaders) {
  FetchRequest request;
  request.url = url;
  request.method = method;
  request.postText = postText;
  request.cookies = cookies;
  request.newCookies = newCookies;
  request.headers = headers;
  request.location = location;
  request.noRedirect = noRedirect;
  request.postBytes = postBytes;
  request.proxy = proxy;
  request.rawHeaders = rawHeaders;
  return std::move(Fetch(request).body);
}

}  // namespace vantrel
