// vantrel-harvest: the command line that harvests one page, printing each address found on
// standard output and telling what went wrong, with the program's name, on standard error.
#ifndef VANTREL_APP_CLI_HARVEST_COMMAND_H_
#define VANTREL_APP_CLI_HARVEST_COMMAND_H_

#include <cstdint>
#include <cstdio>
#include <string>

#include "app/harvest/harvest_page.h"

namespace vantrel {

inline constexpr char kHarvestProgram[] = "vantrel-harvest";

// Exit statuses.
inline constexpr int kExitFound = 0;      // at least one address was printed
inline constexpr int kExitNotFound = 1;   // none found, the fetch failed, or output failed
inline constexpr int kExitWrongCall = 2;  // the command line itself was wrong

struct HarvestCommand {
  std::string url;  // UTF-8, as given
  std::int64_t maxBodyBytes = kDefaultPageBound;
  bool verbose = false;
};

struct CommandLine {
  enum class Action { kHarvest, kHelp, kVersion, kWrongCall };
  Action action = Action::kWrongCall;
  HarvestCommand command;
  std::string problem;  // kWrongCall: what is wrong, or empty for the usage line alone
};

// Reads `argv`: [-v|--verbose] [--max-bytes N|--max-bytes=N] [--] URL, or --help, or --version.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// The usage line and the help text.
const char* HarvestUsage();
const char* HarvestHelp();

// Harvests the page and returns the exit status. On `err`: the reason a fetch failed
// ("cannot connect to 127.0.0.1 port 1: Connection refused"); that the page was cut at the
// bound; for an HTTP error page, its status and the number of addresses on it ("HTTP 404 Not
// Found, 0 addresses on the page") in place of the extraction's messages; otherwise the
// extraction's messages, such as its no-match message when the page arrived and held no address;
// with `verbose`, one line with the outcome at the end.
int RunHarvestCommand(const HarvestCommand& command, std::FILE* out, std::FILE* err);

}  // namespace vantrel

#endif  // VANTREL_APP_CLI_HARVEST_COMMAND_H_
