#include "match/found_matches.h"

#include <utility>

namespace vantrel {

FoundMatches FoundMatches::Failed(std::string error) {
  FoundMatches result;
  result.error_ = std::move(error);
  return result;
}

FoundMatches FoundMatches::Found(std::vector<Text> texts) {
  FoundMatches result;
  result.ok_ = true;
  result.texts_ = std::move(texts);
  return result;
}

}  // namespace vantrel
