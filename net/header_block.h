// The request's header block and the scan of the response's one: which agent goes out, the
// default lines appended to the caller's text, the lines as libcurl sends them, and the cookies
// and redirect target read back from the response.
#ifndef VANTREL_NET_HEADER_BLOCK_H_
#define VANTREL_NET_HEADER_BLOCK_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/curl_handles.h"
#include "text/values.h"

namespace vantrel {

// ASCII-only, case-blind prefix test.
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// The agent named by the caller's headers: the value after the first "User-Agent:" written in that
// exact case, wherever it stands; without one, after the first in any letter case; else
// DefaultUserAgent(). The agent never holds a line break: a value
// running on into the following lines would smuggle them into the request.
Text UserAgentFor(const Text& headers);

// The default header lines, appended to the caller's text in place: Referer (the URL), Accept,
// Accept-Language and Content-Type unless the text holds them in exact case, then the caller's
// cookie string when it is not empty.
void AppendDefaultHeaders(Text& headers, const Text& url, const Text& cookies);

// The header block cut into lines. "\r\n" separates lines; a stray line feed also ends a line and
// a stray carriage return is dropped, so no line can carry a break into the request.
std::vector<std::string> HeaderLines(const Text& block);

// The lines as libcurl sends them. The one User-Agent line carries `agent` and stands where the
// caller's first User-Agent line stood, else first. With `forOtherHost`, Cookie and Authorization
// lines stay behind. None when libcurl's list could not be built.
std::optional<HeaderList> BuildHeaderList(const std::vector<std::string>& lines, const Text& agent,
                                          bool forOtherHost);

// What the raw response block says, read line by line.
struct ResponseBlock {
  std::optional<Text> location;  // the value of the last line holding "Location:"; none: no line
  Text newCookies;               // the items of the "Set-Cookie" lines joined by "; "
};
ResponseBlock ScanResponseHeaders(const Text& rawHeaders);

}  // namespace vantrel

#endif  // VANTREL_NET_HEADER_BLOCK_H_
