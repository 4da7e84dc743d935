// The user agent every request names when the caller's header lines name none.
#ifndef VANTREL_NET_USER_AGENT_H_
#define VANTREL_NET_USER_AGENT_H_

#include "text/values.h"

namespace vantrel {

const Text& DefaultUserAgent();

}  // namespace vantrel

#endif  // VANTREL_NET_USER_AGENT_H_
