// The command line of vantrel-harvest read into a plain value: the inputs, in the order given,
// and the options that say how they are read and how the addresses are printed.
#ifndef VANTREL_APP_CLI_HARVEST_OPTIONS_H_
#define VANTREL_APP_CLI_HARVEST_OPTIONS_H_

#include <string>
#include <vector>

#include "app/harvest/harvest_page.h"

namespace vantrel {

inline constexpr char kHarvestProgram[] = "vantrel-harvest";

// Whether each output line starts with its input and ":".
enum class InputPrefix {
  kAuto,    // with more than one input
  kAlways,  // -H
  kNever,   // -h
};

struct HarvestCommand {
  std::vector<std::string> inputs;  // UTF-8, as given
  PageOptions page;
  InputPrefix prefix = InputPrefix::kAuto;
  bool count = false;   // -c: the number of addresses per input instead of the addresses
  bool unique = false;  // -u: an address printed once per input, ASCII case ignored
  bool verbose = false;

  // Whether output lines, and the messages about each input, name their input.
  bool NamesInputs() const {
    return prefix == InputPrefix::kAlways || (prefix == InputPrefix::kAuto && inputs.size() > 1);
  }
};

struct CommandLine {
  enum class Action { kHarvest, kHelp, kVersion, kWrongCall };
  Action action = Action::kWrongCall;
  HarvestCommand command;
  std::string problem;  // kWrongCall: what is wrong, or empty for the usage line alone
};

// Reads `argv`: options (see HarvestHelp), "--" to end them, and one or more inputs; or --help,
// or --version. "-" alone is an input (standard input), not an option.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// The usage line and the help text.
const char* HarvestUsage();
const char* HarvestHelp();

}  // namespace vantrel

#endif  // VANTREL_APP_CLI_HARVEST_OPTIONS_H_
