#include "app/cli/harvest_options.h"

#include <getopt.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/cli/harvest_console.h"
#include "app/cli/harvest_words.h"
#include "net/encoding_labels.h"

namespace vantrel {
namespace {

// The options without a short form go by numbers of their own, above every character.
enum : int { kMaxBytes = 256, kConnectTimeout, kEncoding, kNoProxy, kHelp, kVersion };

constexpr option kLongOptions[] = {
    {"verbose", no_argument, nullptr, 'v'},
    {"count", no_argument, nullptr, 'c'},
    {"unique", no_argument, nullptr, 'u'},
    {"with-filename", no_argument, nullptr, 'H'},
    {"no-filename", no_argument, nullptr, 'h'},
    {"max-time", required_argument, nullptr, 'm'},
    {"max-bytes", required_argument, nullptr, kMaxBytes},
    {"connect-timeout", required_argument, nullptr, kConnectTimeout},
    {"encoding", required_argument, nullptr, kEncoding},
    {"proxy", required_argument, nullptr, 'x'},
    {"noproxy", required_argument, nullptr, kNoProxy},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

// "-": every input comes back in its place as the code 1, so the inputs keep their order whatever
// POSIXLY_CORRECT says; ":": a missing value is reported, not printed.
constexpr char kShortOptions[] = "-:vcuHhm:x:";
constexpr int kInput = 1;

// A whole number of bytes above zero, or nothing.
std::optional<std::int64_t> ByteCount(std::string_view text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value <= 0) return std::nullopt;
  return value;
}

// Seconds above zero (fractions allowed, up to a year) in milliseconds, or nothing.
std::optional<std::chrono::milliseconds> Seconds(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || !(value > 0) || value > 31536000) {
    return std::nullopt;
  }
  return std::chrono::milliseconds(static_cast<std::int64_t>(std::ceil(value * 1000)));
}

// Sets the option `code` to `value`; the wrong call when the option cannot take that value.
std::optional<CommandLine> SetValue(int code, std::string_view value, HarvestCommand& command) {
  switch (code) {
    case 'x':
      command.proxy = std::string(value);
      return std::nullopt;
    case kNoProxy:
      command.noProxy = std::string(value);
      return std::nullopt;
    case kMaxBytes:
      if (const auto bytes = ByteCount(value)) {
        command.page.maxBodyBytes = *bytes;
        return std::nullopt;
      }
      return CommandLine::WrongCall(Tr("--max-bytes needs a whole number of bytes above 0"));
    case 'm':
    case kConnectTimeout:
      if (const auto time = Seconds(value)) {
        (code == 'm' ? command.page.maxTime : command.page.connectTimeout) = *time;
        return std::nullopt;
      }
      return CommandLine::WrongCall(Format(Tr("%s needs a number of seconds above 0"),
                                           code == 'm' ? "--max-time" : "--connect-timeout"));
    default:
      command.page.encoding = EncodingForLabel(value);
      if (command.page.encoding != nullptr) return std::nullopt;
      return CommandLine::WrongCall(
          Format(Tr("--encoding needs an encoding label such as utf-8 or gbk, not '%s'"), value));
  }
}

void SetFlag(int code, HarvestCommand& command) {
  switch (code) {
    case 'v':
      command.verbose = true;
      break;
    case 'c':
      command.count = true;
      break;
    case 'u':
      command.unique = true;
      break;
    default:
      command.prefix = code == 'H' ? InputPrefix::kAlways : InputPrefix::kNever;
  }
}

const option* LongOption(int code) {
  for (const option& o : kLongOptions) {
    if (o.name != nullptr && o.val == code) return &o;
  }
  return nullptr;
}

// What getopt_long turned down, `argument` being the argument it was reading. Its `optopt` tells
// the cases apart on every platform (glibc reports a flag given a value with '?', mingw-w64 with
// ':'): an option that needs a value and has none, a flag given a value, and otherwise an option
// that is not known (0 for a long one).
CommandLine Refused(int optopt, std::string_view argument) {
  const option* known = LongOption(optopt);
  if (known != nullptr && known->has_arg == required_argument) {
    if (optopt == 'x' || optopt == kNoProxy) {
      return CommandLine::WrongCall(Format(Tr("--%s needs a value"), known->name));
    }
    HarvestCommand ignored;
    return *SetValue(optopt, "", ignored);  // no value at all, as an empty one
  }
  // --help and --version stand alone: with a value, they are a word the program does not know.
  if (known != nullptr && optopt != kHelp && optopt != kVersion) {
    return CommandLine::WrongCall(Format(Tr("--%s takes no value"), known->name));
  }
  if (optopt == 0 || known != nullptr) {
    return CommandLine::WrongCall(Format(Tr("unknown option %s"), argument));
  }
  return CommandLine::WrongCall(
      Format(Tr("unknown option %s"), "-" + std::string(1, static_cast<char>(optopt))));
}

}  // namespace

CommandLine CommandLine::Harvest(HarvestCommand command) {
  CommandLine line;
  line.action_ = Action::kHarvest;
  line.command_ = std::move(command);
  return line;
}

CommandLine CommandLine::Answer(Action action) {
  CommandLine line;
  line.action_ = action;
  return line;
}

CommandLine CommandLine::WrongCall(std::string error) {
  CommandLine line;
  line.error_ = std::move(error);
  return line;
}

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  // getopt_long reads a mutable array; it changes neither the array (inputs come back in their
  // place) nor the strings.
  std::vector<char*> arguments;
  for (int i = 0; i < argc; ++i) arguments.push_back(const_cast<char*>(argv[i]));
  arguments.push_back(nullptr);
  for (int i = 1; i < argc && std::string_view(argv[i]) != "--"; ++i) {
    if (AsksForHelp(argv[i])) return CommandLine::Answer(CommandLine::Action::kHelp);
  }
  opterr = 0;
  optind = 0;  // a full restart (glibc and mingw-w64 alike), so the command line can be read again
  HarvestCommand command;
  for (;;) {
    const int code = getopt_long(argc, arguments.data(), kShortOptions, kLongOptions, nullptr);
    if (code == -1) break;
    if (code == kInput) {
      command.inputs.emplace_back(optarg);
    } else if (code == kHelp || code == kVersion) {
      return CommandLine::Answer(code == kHelp ? CommandLine::Action::kHelp
                                               : CommandLine::Action::kVersion);
    } else if (code == '?' || code == ':') {
      return Refused(optopt, arguments[optind - 1]);
    } else if (optarg == nullptr) {
      SetFlag(code, command);
    } else if (std::optional<CommandLine> wrong = SetValue(code, optarg, command)) {
      return std::move(*wrong);
    }
  }
  // After "--", every argument left is an input.
  for (int i = optind; i < argc; ++i) command.inputs.emplace_back(arguments[i]);
  if (command.inputs.empty()) return CommandLine::WrongCall("");
  return CommandLine::Harvest(std::move(command));
}

}  // namespace vantrel
