// FindEmails: every e-mail address in a page, or why the search could not be run.
#ifndef VANTREL_MATCH_FIND_EMAILS_H_
#define VANTREL_MATCH_FIND_EMAILS_H_

#include "match/found_matches.h"
#include "match/regex_object.h"
#include "text/values.h"

namespace vantrel {

// The fixed e-mail pattern, 43 characters with three groups.
extern const char EmailPattern[];

// All matches of EmailPattern in `text`: case ignored, every match left to right, repeats kept.
FoundMatches FindEmails(const Text& text);
// The same for a page the caller no longer needs: the search takes `text` over instead of copying
// it, and leaves it empty or unspecified. With SubjectBytes::kAsciiSafe the page is bytes of an
// ASCII-safe character set (UTF-8, ISO-8859-1...), searched as they are: the addresses are those of
// the page converted to code-page 936 with "?" for every character the code page lacks.
FoundMatches FindEmails(Text&& text, SubjectBytes bytes = SubjectBytes::kCodePage936);

}  // namespace vantrel

#endif  // VANTREL_MATCH_FIND_EMAILS_H_
