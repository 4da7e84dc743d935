// A failed libcurl transfer as an outcome: the kind of failure, libcurl's message, and for a
// refused connection or a rejected certificate the reason in more detail.
#ifndef VANTREL_NET_CURL_FAILURE_H_
#define VANTREL_NET_CURL_FAILURE_H_

#include <curl/curl.h>

#include "net/fetch_values.h"
#include "net/transfer.h"

namespace vantrel {

// `outcome` with the failure `code` of the transfer on `easy` noted.
FetchOutcome FailedTransfer(CURL* easy, CURLcode code, const Exchange& exchange,
                            FetchOutcome outcome);

}  // namespace vantrel

#endif  // VANTREL_NET_CURL_FAILURE_H_
