// ExtractEmails: finds every e-mail address in a page and appends each one, with a line break, to
// the result box through the window services; tells the user when none can be found.
#ifndef VANTREL_APP_HARVEST_EXTRACT_EMAILS_H_
#define VANTREL_APP_HARVEST_EXTRACT_EMAILS_H_

#include "app/seam/window_services.h"
#include "text/values.h"

namespace vantrel {

// Appends each match of EmailPattern in `text` (case ignored, all matches, in order, repeats kept)
// followed by "\r\n" to the result box, one AppendControlText call per match, and returns how many
// were appended. When the pattern cannot be run, or nothing matches, shows the matching message
// (style 16, default title) and returns 0.
int ExtractEmails(const Text& text, WindowServices& services);
// The same for a page the caller no longer needs: the search takes `text` over instead of copying
// it, and leaves it empty or unspecified.
int ExtractEmails(Text&& text, WindowServices& services);

}  // namespace vantrel

#endif  // VANTREL_APP_HARVEST_EXTRACT_EMAILS_H_
