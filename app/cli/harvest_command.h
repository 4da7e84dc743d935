// vantrel-harvest: the command line that harvests the pages named, one after another, printing
// each address found on standard output and telling what went wrong, with the program's name, on
// standard error.
#ifndef VANTREL_APP_CLI_HARVEST_COMMAND_H_
#define VANTREL_APP_CLI_HARVEST_COMMAND_H_

#include <cstdio>

#include "app/cli/harvest_options.h"

namespace vantrel {

// Exit statuses, grep's.
inline constexpr int kExitFound = 0;      // some input gave an address
inline constexpr int kExitNotFound = 1;   // none did: failed inputs included, or output failed
inline constexpr int kExitWrongCall = 2;  // the command line itself was wrong

// Harvests each input in turn and returns the exit status. Each address goes to `out` as a line,
// after its input and ":" when the command names inputs; with `count`, one line per input holds
// the number instead. On `err`, for each input: the reason a fetch or read failed ("cannot
// connect to 127.0.0.1 port 1: Connection refused"); that the page was cut at the size bound or
// by time; for an HTTP error page, its status and the number of addresses on it ("HTTP 404 Not
// Found, 0 addresses on the page") in place of the search's message; otherwise, for a page without
// an address, the search's message (NoAddressMessage; not with `count`); with `verbose`, one line
// with the outcome. With more than one input these lines name their input. Standard input
// is read from `in`.
int RunHarvestCommand(const HarvestCommand& command, std::FILE* out, std::FILE* err,
                      std::FILE* in = stdin);

}  // namespace vantrel

#endif  // VANTREL_APP_CLI_HARVEST_COMMAND_H_
