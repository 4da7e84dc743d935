// The command line of vantrel-harvest read into a plain value: the inputs, in the order given,
// and the options that say how they are read and how the addresses are printed.
#ifndef VANTREL_APP_CLI_HARVEST_OPTIONS_H_
#define VANTREL_APP_CLI_HARVEST_OPTIONS_H_

#include <optional>
#include <string>
#include <vector>

#include "app/harvest/page_harvest.h"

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
  std::optional<std::string> proxy;    // -x: the proxy for every request; "" none at all
  std::optional<std::string> noProxy;  // --noproxy: the hosts reached directly
  // A fetch that takes longer than a second shows a progress line on standard error (set when
  // standard output and error are both a terminal, see harvest_main.cpp).
  bool progress = false;

  // Whether output lines, and the messages about each input, name their input.
  bool NamesInputs() const {
    return prefix == InputPrefix::kAlways || (prefix == InputPrefix::kAuto && inputs.size() > 1);
  }
};

// The command line read: what to do, and for a harvest the command; or why the call is wrong.
class CommandLine {
 public:
  enum class Action { kHarvest, kHelp, kVersion, kWrongCall };
  static CommandLine Harvest(HarvestCommand command);
  static CommandLine Answer(Action action);  // kHelp or kVersion
  static CommandLine WrongCall(std::string error);

  // False for a wrong call, which ends with the usage line.
  bool ok() const { return action_ != Action::kWrongCall; }
  // What is wrong, for the line before the usage; empty when ok(), and when the usage line alone
  // says it (no input given).
  const std::string& error() const { return error_; }
  Action action() const { return action_; }
  // kHarvest: the inputs and the options.
  const HarvestCommand& command() const { return command_; }

 private:
  Action action_ = Action::kWrongCall;
  HarvestCommand command_;
  std::string error_;
};

// Reads `argv` with getopt_long: options (see HarvestHelp), short ones clustered ("-cum2", a
// value glued or in the next argument), long ones with "=" or the value in the next argument and
// abbreviated to any unambiguous start; options and inputs in any order, the inputs kept in
// theirs; "--" ends the options; "-" alone is an input (standard input). --help and --version
// answer at once, and so does "/?" on Windows, as Windows programs do. Nothing is printed; the
// reader can run again in the same process.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// The usage line and the help text.
const char* HarvestUsage();
const char* HarvestHelp();

}  // namespace vantrel

#endif  // VANTREL_APP_CLI_HARVEST_OPTIONS_H_
