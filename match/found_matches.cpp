/*
 * Builds FoundMatches, either a failure holding only its message or texts packed into one buffer
 * with each text's end offset. The vector overload reserves the total length first, then passes
 * buffer and ends to the taking overload.
 */
#include "match/found_matches.h"

#include <utility>

namespace vantrel {

FoundMatches FoundMatches::Failed(std::string error) {
  FoundMatches result;
  result.error_ = std::move(error);
  return result;
}

FoundMatches FoundMatches::Found(const std::vector<Text>& texts) {
  std::size_t total = 0;
  for (const Text& text : texts) total += text.size();
  Text joined;
  joined.reserve(total);
  std::vector<std::uint32_t> ends;
  ends.reserve(texts.size());
  for (const Text& text : texts) {
    joined += text;
    // Records the running length, so texts "ab" and "c" give "abc" with ends 2 and 3.
    ends.push_back(static_cast<std::uint32_t>(joined.size()));
  }
  return Found(std::move(joined), std::move(ends));
}

FoundMatches FoundMatches::Found(Text joined, std::vector<std::uint32_t> ends) {
  FoundMatches result;
  result.ok_ = true;
  result.joined_ = std::move(joined);
  result.ends_ = std::move(ends);
  return result;
}

std::vector<Text> FoundMatches::texts() const {
  std::vector<Text> texts;
  texts.reserve(size());
  for (const std::string_view text : *this) texts.emplace_back(text);
  return texts;
}

}  // namespace vantrel
