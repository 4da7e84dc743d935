// AppendAddresses: the addresses a search found, each with a line break, appended to the result
// box through the window services; or, when there are none, the message that tells the user why.
// AppendHarvest: the same for a whole harvest, whose fetch may have failed.
#ifndef VANTREL_APP_SEAM_APPEND_ADDRESSES_H_
#define VANTREL_APP_SEAM_APPEND_ADDRESSES_H_

#include "app/seam/window_services.h"
#include "match/found_matches.h"

namespace vantrel {

struct PageHarvest;

// Appends each address of `found` (in its order, repeats kept) followed by "\r\n" to the result
// box, one AppendControlText call per address, and returns how many were appended. When the
// search could not be run, or found nothing, shows the window's words for it
// (WindowText::kPatternFailed or kNoMatch; style 16, default title) and returns 0.
int AppendAddresses(const FoundMatches& found, WindowServices& services);

// Appends the addresses of `harvest` as AppendAddresses does, unless the harvest failed
// (FailureOf): then the result box stays as it is and the window's words for the failure
// (FailureMessage) are shown, with style 16 and the default title; the result is 0. A search that
// could not be run says so first, whatever the fetch did: no page could have given an address.
int AppendHarvest(const PageHarvest& harvest, WindowServices& services);

}  // namespace vantrel

#endif  // VANTREL_APP_SEAM_APPEND_ADDRESSES_H_
