// A failed fetch in one English line, for the net tests' messages and assertions: the outcome's
// fields (host, port, proxy, the system's words, the cause) as a person reads them. The command
// line words its reasons itself, in the user's language (app/cli/harvest_reasons.*); its test holds
// the English wording against this one.
#ifndef VANTREL_TESTS_NET_DESCRIBE_FAILURE_H_
#define VANTREL_TESTS_NET_DESCRIBE_FAILURE_H_

#include <string>

#include "net/fetch_values.h"

namespace vantrel {

// One line about a failed fetch: "cannot connect to 127.0.0.1 port 1: Connection
// refused", "certificate not trusted for example.test", "cannot resolve host nosuch.test",
// "the transfer from 127.0.0.1 port 80 was too slow: ...", "too many redirects ..."; a connection
// or name failure through a proxy names the proxy; an address that could not be read
// (FetchRequest::urlAsTyped, finalUrl empty) gives the reason alone ("only http and https
// addresses can be fetched"). Empty when outcome.ok().
std::string DescribeFailure(const FetchOutcome& outcome);

}  // namespace vantrel

#endif  // VANTREL_TESTS_NET_DESCRIBE_FAILURE_H_
