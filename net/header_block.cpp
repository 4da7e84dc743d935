/*
 * Builds the request header block and reads back the response block. UserAgentFor and
 * AppendDefaultHeaders work on the caller's text. HeaderLines then cuts the finished block into
 * lines, and BuildHeaderList turns them into libcurl's list with a single User-Agent line.
 * ScanResponseHeaders reads the redirect target and the cookies from the raw response block.
 */
#include "net/header_block.h"

#include "net/marker.h"
#include "net/user_agent.h"
#include "text/text_chars.h"
#include "text/text_ops.h"

namespace vantrel {
namespace {

constexpr std::string_view kAgentMarker = "User-Agent:";

// Searches in exact case from the first character; FindText answers -1 when the marker is absent.
bool ContainsText(const Text& text, std::string_view marker) {
  return FindText(text, marker, 1) != -1;
}

// The name of a header line, trimmed; empty when the line has no colon.
std::string_view HeaderName(std::string_view line) {
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return {};
  std::string_view name = line.substr(0, colon);
  while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
  return name;
}

// Equal length plus a case-blind prefix make a case-blind equality: "user-agent" matches, but
// "User-Agent-X" does not.
bool NameIs(std::string_view name, std::string_view wanted) {
  return name.size() == wanted.size() && StartsWithNoCase(name, wanted);
}

// libcurl drops a header line without a value unless it is written "Name;".
std::string LineAsSent(std::string_view line, std::string_view name) {
  // Called only with a non-empty name, so the line holds a colon; "X-Test: " goes out as
  // "X-Test;".
  const std::string_view value = line.substr(line.find(':') + 1);
  if (value.find_first_not_of(" \t") == std::string_view::npos) return std::string(name) + ";";
  return std::string(line);
}

}  // namespace

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (AsciiLower(text[i]) != AsciiLower(prefix[i])) return false;
  }
  return true;
}

Text UserAgentFor(const Text& headers) {
  int at = FindText(headers, kAgentMarker, 1, false);
  // An exact-case match wins; the search in any letter case is only the fallback.
  if (at == -1) at = FindText(headers, kAgentMarker, 1, true);
  if (at == -1) return DefaultUserAgent();
  // FindText counts from 1: for "User-Agent: A\r\nX: y", at is 1 and rest starts at " A\r\n…",
  // which cuts and trims to "A".
  const std::string_view rest =
      View(headers).substr(static_cast<std::size_t>(at) - 1 + kAgentMarker.size());
  return TrimBothEnds(rest.substr(0, rest.find_first_of("\r\n")));
}

void AppendDefaultHeaders(Text& headers, const Text& url, const Text& cookies) {
  if (!ContainsText(headers, "Referer:")) {
    // No separator goes before the first line, so the block never opens with a line break.
    headers += headers.empty() ? "Referer: " : "\r\nReferer: ";
    headers += url;
  }
  if (!ContainsText(headers, "Accept:")) headers += "\r\nAccept: */*";
  if (!ContainsText(headers, "Accept-Language:")) headers += "\r\nAccept-Language: zh-cn";
  if (!ContainsText(headers, "Content-Type:")) {
    headers += "\r\nContent-Type: application/x-www-form-urlencoded";
  }
  if (!cookies.empty()) {
    headers += "\r\nCookie: ";
    headers += cookies;
  }
}

// The last line is always pushed: an empty block gives one empty line, which BuildHeaderList skips
// as nameless.
std::vector<std::string> HeaderLines(const Text& block) {
  std::vector<std::string> lines;
  std::string line;
  for (const char c : block) {
    if (c == '\n') {
      lines.push_back(std::move(line));
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  lines.push_back(std::move(line));
  return lines;
}

std::optional<HeaderList> BuildHeaderList(const std::vector<std::string>& lines, const Text& agent,
                                          bool forOtherHost) {
  std::vector<std::string> out;
  // An empty agent still goes out, as a User-Agent header with no value.
  const std::string agentLine =
      agent.empty() ? "User-Agent;" : "User-Agent: " + std::string(View(agent));
  bool agentPlaced = false;
  for (const std::string& line : lines) {
    const std::string_view name = HeaderName(line);
    if (NameIs(name, "User-Agent")) {
      // Later User-Agent lines are dropped; the first one keeps its place.
      if (!agentPlaced) out.push_back(agentLine);
      agentPlaced = true;
    } else if (name.empty()) {
      continue;  // not a header line
    } else if (!(forOtherHost && (NameIs(name, "Cookie") || NameIs(name, "Authorization")))) {
      out.push_back(LineAsSent(line, name));
    }
  }
  if (!agentPlaced) out.insert(out.begin(), agentLine);
  // Empty entries keep libcurl from adding lines of its own; they are never sent.
  for (const char* suppressed : {"Accept:", "Expect:", "Content-Type:", "Proxy-Connection:"}) {
    out.emplace_back(suppressed);
  }
  return CurlList(out);
}

ResponseBlock ScanResponseHeaders(const Text& rawHeaders) {
  ResponseBlock scanned;
  Text& cookies = scanned.newCookies;
  for (const Text& line : SplitText(rawHeaders, "\r\n")) {
    // Each line holding "Location:" in exact case overwrites the earlier ones, so the last one
    // wins.
    if (ContainsText(line, "Location:")) scanned.location = TextAfterColon(line);
    if (ContainsText(line, "Set-Cookie")) {
      // Keeps the text between "Set-Cookie:" and the next ";", so "Set-Cookie: a=1; Path=/" gives
      // "a=1".
      cookies += TrimBothEnds(TextBetween(line, "Set-Cookie:", ";"));
      cookies += "; ";
    }
  }
  // Drops the trailing separator: "a=1; b=2; " becomes "a=1; b=2".
  cookies = TextLeft(cookies, TextLength(cookies) - 2);
  return scanned;
}

}  // namespace vantrel
