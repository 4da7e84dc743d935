#include "net/fetch_address.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "net/curl_handles.h"
#include "net/idna.h"
#include "text/codepage.h"
#include "text/text_chars.h"

namespace vantrel {
namespace {

// The length of the character at `i` (< text.size()): a code-page 936 character, or a UTF-8
// sequence as its first byte announces it (a stray byte alone).
std::size_t Step(std::string_view text, std::size_t i, AddressText encoding) {
  if (encoding == AddressText::kCodePage936) return CharStep(text, i);
  const auto b = static_cast<unsigned char>(text[i]);
  const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
  return std::min(length, text.size() - i);
}

// White space around an address: ASCII blanks and control characters, and the ideographic space
// (U+3000) that a Chinese input method types.
bool IsBlankChar(std::string_view character, AddressText encoding) {
  if (character.size() == 1) return static_cast<unsigned char>(character[0]) <= 0x20;
  return character == (encoding == AddressText::kCodePage936 ? "\xA1\xA1" : "\xE3\x80\x80");
}

// `typed` without tabs and line ends anywhere (a pasted address broken over lines), and without
// the blanks around it. Walks whole characters, so no byte of a double-byte character is taken
// for a blank.
std::string Cleaned(std::string_view typed, AddressText encoding) {
  std::string kept;
  std::size_t keptEnd = 0;  // the length of `kept` up to its last character that is not blank
  for (std::size_t i = 0; i < typed.size();) {
    const std::string_view character = typed.substr(i, Step(typed, i, encoding));
    i += character.size();
    if (character == "\t" || character == "\r" || character == "\n") continue;
    const bool blank = IsBlankChar(character, encoding);
    if (blank && kept.empty()) continue;
    kept += character;
    if (!blank) keptEnd = kept.size();
  }
  kept.resize(keptEnd);
  return kept;
}

bool IsSchemeChar(char c) { return IsAsciiAlnum(c) || c == '+' || c == '-' || c == '.'; }

bool EndsAuthority(char c) { return c == '/' || c == '?' || c == '#'; }

// The length of the scheme that starts `text` ("http" of "http://a/"); 0 when none does. A name
// and a port ("localhost:8080", "shop.example.com:81/page") is a host, not a scheme.
std::size_t SchemeLength(std::string_view text) {
  if (text.empty() || !IsAsciiLetter(text[0])) return 0;
  std::size_t colon = 1;
  while (colon < text.size() && IsSchemeChar(text[colon])) ++colon;
  if (colon >= text.size() || text[colon] != ':') return 0;
  std::size_t digits = colon + 1;
  while (digits < text.size() && IsAsciiDigit(text[digits])) ++digits;
  const bool port = digits > colon + 1 && (digits == text.size() || EndsAuthority(text[digits]));
  return port ? 0 : colon;
}

// The end of the authority (user information, host and port) in `rest`: the first "/", "?" or
// "#", none of which is ever a later byte of a character.
std::size_t AuthorityEnd(std::string_view rest, AddressText encoding) {
  std::size_t i = 0;
  while (i < rest.size() && !EndsAuthority(rest[i])) i += Step(rest, i, encoding);
  return i;
}

// A UTF-8 path and query in the bytes they go out in: each character in code page 936, as the
// windows send it, and one that code page lacks as its UTF-8 bytes, percent-encoded (as a browser
// sends every character) rather than as "?", which would start a query.
std::string WirePath(std::string_view utf8) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::string_view character = utf8.substr(i, Step(utf8, i, AddressText::kUtf8));
    i += character.size();
    if (character.size() == 1) {
      out += character;
      continue;
    }
    const Text gbk = GbkFromUtf8(character);
    if (GbkToUtf8(View(gbk)) == character) {
      out += View(gbk);
      continue;
    }
    for (const char c : character) {
      out += '%';
      out += kHex[static_cast<unsigned char>(c) >> 4];
      out += kHex[static_cast<unsigned char>(c) & 0x0F];
    }
  }
  return out;
}

// Control bytes (single-byte characters only: no second byte is below 0x40) as %XX, which
// libcurl's parser would refuse; RequestTarget keeps them so.
std::string ControlsEncoded(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 0x0F];
    } else {
      out += c;
    }
  }
  return out;
}

StepFailure BadAddress(std::string text) { return StepFailure{FetchError::kBadUrl, text}; }

StepFailure ParseFailure(CURLUcode code) {
  switch (code) {
    case CURLUE_BAD_PORT_NUMBER:
      return BadAddress("the port is not a number from 1 to 65535");
    case CURLUE_BAD_LOGIN:
    case CURLUE_BAD_USER:
    case CURLUE_BAD_PASSWORD:
      return BadAddress("the user name or password in the address cannot be read");
    case CURLUE_OUT_OF_MEMORY:
      return StepFailure{FetchError::kOther, "out of memory for the address"};
    default:
      return BadAddress("no usable host name in the address");
  }
}

// A part of the parsed URL; none when libcurl has none (no user, no query, ...).
std::optional<std::string> Part(CURLU* url, CURLUPart which, unsigned flags) {
  char* value = nullptr;
  if (curl_url_get(url, which, &value, flags) != CURLUE_OK || value == nullptr) return std::nullopt;
  std::string out(value);
  curl_free(value);
  return out;
}

std::string AsciiLowered(std::string text) {
  for (char& c : text) c = AsciiLower(c);
  return text;
}

// The host as it goes to the name service: an IPv6 literal as written, a name in lower case, an
// international name in its IDNA form.
StepResult<std::string> HostOf(CURLU* url) {
  const std::optional<std::string> host = Part(url, CURLUPART_HOST, 0);
  if (!host || host->empty()) return BadAddress("no usable host name in the address");
  if (IsPlainAscii(*host)) return AsciiLowered(*host);
  const std::optional<std::string> ascii = IdnaAsciiHost(*host);
  // Whatever the IDNA library makes of it, only a name's characters go on.
  const auto nameChar = [](char c) { return IsAsciiAlnum(c) || c == '-' || c == '.' || c == '_'; };
  if (!ascii || ascii->empty() || !std::all_of(ascii->begin(), ascii->end(), nameChar)) {
    return BadAddress("the host name is not one that international names allow");
  }
  return AsciiLowered(*ascii);
}

}  // namespace

std::string RequestTarget(const Text& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string target;
  target.reserve(path.size());
  for (const char c : path) {
    const auto b = static_cast<unsigned char>(c);
    if (b <= 0x20 || b >= 0x7F) {
      target += '%';
      target += kHex[b >> 4];
      target += kHex[b & 0x0F];
    } else {
      target += c;
    }
  }
  return target;
}

std::string FetchAddress::Url() const {
  std::string url = secure ? "https://" : "http://";
  url += host;
  if (port != (secure ? 443 : 80)) {
    url += ':';
    url += std::to_string(port);
  }
  return url + RequestTarget(path);
}

StepResult<FetchAddress> ReadFetchAddress(const Text& typed, AddressText encoding) {
  const std::string text = Cleaned(View(typed), encoding);
  if (text.empty()) return BadAddress("no address given");
  std::string_view rest = text;
  std::string scheme = "http";
  if (const std::size_t length = SchemeLength(text)) {
    scheme = AsciiLowered(text.substr(0, length));
    if (scheme != "http" && scheme != "https") {
      return BadAddress("only http and https addresses can be fetched");
    }
    rest.remove_prefix(length + 1);
  }
  // Any number of slashes before the host, none included, as a browser takes them.
  while (!rest.empty() && (rest[0] == '/' || rest[0] == '\\')) rest.remove_prefix(1);
  const std::size_t authorityEnd = AuthorityEnd(rest, encoding);
  // The authority goes to libcurl in UTF-8, whose bytes never pass for a delimiter; the path and
  // query in the bytes they go on the wire in (code page 936).
  const std::string_view authority = rest.substr(0, authorityEnd);
  const bool utf8 = encoding == AddressText::kUtf8 || IsPlainAscii(authority);
  const std::string_view pathAndQuery = rest.substr(authorityEnd);
  const std::string url =
      scheme + "://" + (utf8 ? std::string(authority) : GbkToUtf8(authority)) +
      ControlsEncoded(encoding == AddressText::kUtf8 ? WirePath(pathAndQuery)
                                                     : std::string(pathAndQuery));

  UrlHandle handle(curl_url());
  if (!handle) return StepFailure{FetchError::kOther, "out of memory for the address"};
  const CURLUcode parsed =
      curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), CURLU_ALLOW_SPACE | CURLU_PATH_AS_IS);
  if (parsed != CURLUE_OK) return ParseFailure(parsed);

  FetchAddress address;
  address.secure = scheme == "https";
  StepResult<std::string> host = HostOf(handle.get());
  if (!host.ok()) return host.error();
  address.host = std::move(host.value());
  const std::optional<std::string> port = Part(handle.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
  address.port = port ? std::atoi(port->c_str()) : 0;
  // Port 0 is the scheme's own, as in WebVisit's reading.
  if (address.port == 0) address.port = address.secure ? 443 : 80;
  if (std::optional<std::string> user = Part(handle.get(), CURLUPART_USER, CURLU_URLDECODE)) {
    address.credentials = true;
    address.user = std::move(*user);
    address.password =
        Part(handle.get(), CURLUPART_PASSWORD, CURLU_URLDECODE).value_or(std::string());
  }
  std::string path = Part(handle.get(), CURLUPART_PATH, 0).value_or("/");
  if (path.empty()) path = "/";
  if (std::optional<std::string> query = Part(handle.get(), CURLUPART_QUERY, 0)) {
    path += "?" + *query;
  }
  address.path = MakeText(path);
  return address;
}

}  // namespace vantrel
