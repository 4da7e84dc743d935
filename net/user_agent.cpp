/*
 * Hands out one fixed user-agent text, built on the first call and kept for the process.
 */
#include "net/user_agent.h"

namespace vantrel {

const Text& DefaultUserAgent() {
  static const Text agent =
      "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1; Tavlo; .NET CLR 2.0.50727; .NET CLR "
      "3.0.04506.648; .NET CLR 3.5.21022)";
  return agent;
}

}  // namespace vantrel
