#include "app/cli/harvest_options.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include "net/encoding_labels.h"

namespace vantrel {
namespace {

// Each option by the letter it goes by: the short ones (v, c, u, H, h, m) as written; the others
// have no short form and a letter of their own here.
struct LongOption {
  std::string_view name;
  char code;
};

constexpr LongOption kLongOptions[] = {
    {"verbose", 'v'},       {"count", 'c'},           {"unique", 'u'},
    {"with-filename", 'H'}, {"no-filename", 'h'},     {"max-time", 'm'},
    {"max-bytes", 'B'},     {"connect-timeout", 'T'}, {"encoding", 'E'},
};

constexpr std::string_view kShortOptions = "vcuHhm";

bool TakesValue(char code) { return code == 'm' || code == 'B' || code == 'T' || code == 'E'; }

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

// Sets the option `code` to `value`; what is wrong with the value, or empty.
std::string ApplyValue(char code, std::string_view value, HarvestCommand& command) {
  switch (code) {
    case 'B':
      if (const auto bytes = ByteCount(value)) {
        command.page.maxBodyBytes = *bytes;
        return {};
      }
      return "--max-bytes needs a whole number of bytes above 0";
    case 'm':
    case 'T':
      if (const auto time = Seconds(value)) {
        (code == 'm' ? command.page.maxTime : command.page.connectTimeout) = *time;
        return {};
      }
      return std::string(code == 'm' ? "--max-time" : "--connect-timeout") +
             " needs a number of seconds above 0";
    default:
      command.page.encoding = EncodingForLabel(value);
      if (command.page.encoding != nullptr) return {};
      return "--encoding needs an encoding label such as utf-8 or gbk, not '" + std::string(value) +
             "'";
  }
}

void ApplyFlag(char code, HarvestCommand& command) {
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

// Reads the value of an option from the next argument, advancing `i`; empty when there is none.
std::string_view NextArgument(int argc, const char* const* argv, int& i) {
  return i + 1 < argc ? std::string_view(argv[++i]) : std::string_view();
}

// "--name" or "--name=value"; what is wrong, or empty.
std::string ReadLong(std::string_view arg, int argc, const char* const* argv, int& i,
                     HarvestCommand& command) {
  const std::size_t equals = arg.find('=');
  const std::string_view name =
      arg.substr(2, equals == std::string_view::npos ? arg.npos : equals - 2);
  for (const LongOption& option : kLongOptions) {
    if (option.name != name) continue;
    if (!TakesValue(option.code)) {
      if (equals != std::string_view::npos) return "--" + std::string(name) + " takes no value";
      ApplyFlag(option.code, command);
      return {};
    }
    const std::string_view value =
        equals != std::string_view::npos ? arg.substr(equals + 1) : NextArgument(argc, argv, i);
    return ApplyValue(option.code, value, command);
  }
  return "unknown option " + std::string(arg);
}

// "-cu", "-m 2", "-m2"; what is wrong, or empty.
std::string ReadShort(std::string_view arg, int argc, const char* const* argv, int& i,
                      HarvestCommand& command) {
  for (std::size_t k = 1; k < arg.size(); ++k) {
    const char code = arg[k];
    if (kShortOptions.find(code) == std::string_view::npos) {
      return "unknown option -" + std::string(1, code);
    }
    if (!TakesValue(code)) {
      ApplyFlag(code, command);
      continue;
    }
    const std::string_view value =
        k + 1 < arg.size() ? arg.substr(k + 1) : NextArgument(argc, argv, i);
    return ApplyValue(code, value, command);
  }
  return {};
}

CommandLine WrongCall(std::string problem) {
  CommandLine line;
  line.problem = std::move(problem);
  return line;
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  HarvestCommand& command = line.command;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      command.inputs.emplace_back(arg);
      continue;
    }
    if (arg == "--help" || arg == "--version") {
      line.action = arg == "--help" ? CommandLine::Action::kHelp : CommandLine::Action::kVersion;
      return line;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    const std::string problem = arg.starts_with("--") ? ReadLong(arg, argc, argv, i, command)
                                                      : ReadShort(arg, argc, argv, i, command);
    if (!problem.empty()) return WrongCall(problem);
  }
  if (command.inputs.empty()) return WrongCall("");
  line.action = CommandLine::Action::kHarvest;
  return line;
}

}  // namespace vantrel
