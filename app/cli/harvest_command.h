// vantrel-harvest: the command line that harvests the pages named, one after another, printing
// each address found on standard output and telling what went wrong, with the program's name, on
// standard error.
#ifndef VANTREL_APP_CLI_HARVEST_COMMAND_H_
#define VANTREL_APP_CLI_HARVEST_COMMAND_H_

#include <cstdio>
#include <string_view>

#include "app/cli/harvest_options.h"

namespace vantrel {

// Exit statuses, grep's.
inline constexpr int kExitFound = 0;     // an address was printed (or counted), nothing failed
inline constexpr int kExitNotFound = 1;  // none was, and nothing failed
// Something failed: a fetch, a read, writing the output, or the command line itself.
inline constexpr int kExitTrouble = 2;
inline constexpr int kExitWrongCall = kExitTrouble;

// Harvests each input in turn and returns the exit status. Each address goes to `out` as a line,
// after its input and ":" when the command names inputs; with `count`, one line per input holds
// the number instead. On `err`, for each input: the reason a fetch or read failed ("cannot
// connect to 127.0.0.1 port 1: Connection refused", "pages/a.html: No such file or directory",
// an address that cannot be fetched quoted as given: "ftp://h/x: only http and https addresses
// can be fetched"); that the page was cut at the size bound, by time, or by a stall (a page that
// stalled is harvested as far as it arrived and counts as failed); for an HTTP error page, its
// status and the number of addresses on it ("HTTP 404 Not Found, 0 addresses on the page") in
// place of the search's message; otherwise, for a page without an address, the search's message
// (that none was found, or that the pattern could not be created; not with `count`); with
// `verbose`, one line with the outcome. The messages are in the user's language
// (harvest_words.h). With more than
// one input these lines name their input. Standard input is read from `in`. The command's proxies
// are completed from the environment (CommandLineProxies). Output that cannot be written ends the
// run with "write error: " and the system's reason.
int RunHarvestCommand(const HarvestCommand& command, std::FILE* out, std::FILE* err,
                      std::FILE* in = stdin);

// Writes the help or version `text` to `out`: kExitFound, or, when it cannot be written, says
// "write error: " and the reason on `err` and gives kExitTrouble.
int PrintAnswer(std::string_view text, std::FILE* out, std::FILE* err);

}  // namespace vantrel

#endif  // VANTREL_APP_CLI_HARVEST_COMMAND_H_
