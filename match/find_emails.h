// FindEmails: every e-mail address in a page, or why the search could not be run.
#ifndef VANTREL_MATCH_FIND_EMAILS_H_
#define VANTREL_MATCH_FIND_EMAILS_H_

#include "match/found_matches.h"
#include "text/values.h"

namespace vantrel {

// The fixed e-mail pattern, 43 characters with three groups.
extern const char EmailPattern[];

// All matches of EmailPattern in `text`: case ignored, every match left to right, repeats kept.
FoundMatches FindEmails(const Text& text);
// The same for a page the caller no longer needs: the search takes `text` over instead of copying
// it, and leaves it empty or unspecified.
FoundMatches FindEmails(Text&& text);

}  // namespace vantrel

#endif  // VANTREL_MATCH_FIND_EMAILS_H_
