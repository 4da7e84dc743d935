// FoundMatches: the match texts of one search, or why the search could not be run. What
// RegexObject::MatchTextsOf and FindEmails return.
#ifndef VANTREL_MATCH_FOUND_MATCHES_H_
#define VANTREL_MATCH_FOUND_MATCHES_H_

#include <string>
#include <vector>

#include "text/values.h"

namespace vantrel {

class FoundMatches {
 public:
  static FoundMatches Failed(std::string error);
  static FoundMatches Found(std::vector<Text> texts);

  // True when the search ran, whether or not anything matched.
  bool ok() const { return ok_; }
  // Why the search could not run; empty when ok().
  const std::string& error() const { return error_; }
  // Each match's text in code page 936, in subject order, repeats kept; empty when not ok().
  const std::vector<Text>& texts() const { return texts_; }

 private:
  bool ok_ = false;
  std::string error_;
  std::vector<Text> texts_;
};

}  // namespace vantrel

#endif  // VANTREL_MATCH_FOUND_MATCHES_H_
