// The harvest's reading of a web address, as a browser's address bar reads what a person types or
// pastes: surrounding white space and pasted line ends dropped, "http://" understood when no
// scheme is written, the fragment kept at home, user information taken as credentials, IPv6
// literals and international names understood. Built on libcurl's URL parser.
//
// WebVisit keeps its own reading (net/url.h), byte for byte; this one serves the harvest road
// (FetchRequest::urlAsTyped).
#ifndef VANTREL_NET_FETCH_ADDRESS_H_
#define VANTREL_NET_FETCH_ADDRESS_H_

#include <string>

#include "net/step_result.h"
#include "text/values.h"

namespace vantrel {

struct FetchAddress {
  bool secure = false;  // https
  // Lower case and ASCII: an international name in its IDNA form, an IPv6 literal in brackets.
  std::string host;
  int port = 0;  // the URL's own, else the scheme's
  // The path and query, bytes as they go out (code page 936, see ReadFetchAddress); "/" when the
  // address has no path. Never the fragment.
  Text path;
  bool credentials = false;  // the address carries "user:password@"
  std::string user;          // %XX decoded, UTF-8
  std::string password;

  // The address as it goes on the wire and into the Referer line: "http://host[:port]/path?query",
  // the port left out when it is the scheme's, bytes the request line cannot carry
  // percent-encoded; no credentials, no fragment.
  std::string Url() const;
};

// What an address to read is written in.
enum class AddressText {
  kCodePage936,  // the windows' URL box, and every Text
  kUtf8,         // the command line's arguments: an international name may hold any character
};

// Reads `typed`. Failures are kBadUrl, with the reason in plain words: "only http
// and https addresses can be fetched", "no address given", "no usable host name in the address",
// "the port is not a number from 1 to 65535", ...
//   - ASCII white space and control characters and the ideographic space (U+3000) around the
//     address are dropped, and so are tabs and line ends anywhere in it.
//   - Without a scheme ("shop.example.com/page", "localhost:8080") it is http; any scheme but
//     http and https is refused; the slashes after "http:" may be missing or doubled.
//   - Nothing after "#" is part of the request.
//   - The path and query go out in code page 936; a character of a UTF-8 address that the code
//     page lacks goes out as its UTF-8 bytes, percent-encoded.
StepResult<FetchAddress> ReadFetchAddress(const Text& typed,
                                          AddressText encoding = AddressText::kCodePage936);

// The request target for `path`: blanks, control bytes and bytes of 0x80 and above
// percent-encoded, every other byte as it is.
std::string RequestTarget(const Text& path);

}  // namespace vantrel

#endif  // VANTREL_NET_FETCH_ADDRESS_H_
