// Fetch: the request routine under WebVisit, over plain values (net/fetch_values.h). A request
// goes in; the outcome comes back and says how the exchange went.
//
// Safe on any number of threads at once, like WebVisit.
#ifndef VANTREL_NET_FETCH_H_
#define VANTREL_NET_FETCH_H_

#include "net/fetch_values.h"

namespace vantrel {

// Runs the request that WebVisit describes and returns its outcome; WebVisit returns its body.
// Without the HTTP library the outcome is kOther and holds nothing else.
FetchOutcome Fetch(FetchRequest request);

}  // namespace vantrel

#endif  // VANTREL_NET_FETCH_H_
