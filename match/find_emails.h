// FindEmails: every e-mail address in a page, or why the search could not be run.
#ifndef VANTREL_MATCH_FIND_EMAILS_H_
#define VANTREL_MATCH_FIND_EMAILS_H_

#include <string>
#include <vector>

#include "text/values.h"

namespace vantrel {

// The fixed e-mail pattern, 43 characters with three groups.
extern const char EmailPattern[];

// The outcome of one search: the match texts in order, or the reason the search could not run.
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

// All matches of EmailPattern in `text`: case ignored, every match left to right, repeats kept.
FoundMatches FindEmails(const Text& text);
// The same for a page the caller no longer needs: the search takes `text` over instead of copying
// it, and leaves it empty or unspecified.
FoundMatches FindEmails(Text&& text);

}  // namespace vantrel

#endif  // VANTREL_MATCH_FIND_EMAILS_H_
