// The command line read into its value: clusters of short options, long options with "=" or a
// separate value, "--", inputs among options, and the messages of a wrong call. Runs on Linux
// (glibc's getopt_long) and on Windows (mingw-w64's).
#include "app/cli/harvest_options.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {
namespace {

using std::chrono::milliseconds;

// Puts a program name in argv[0] so the row's arguments start at argv[1], where ParseCommandLine
// reads options from. The pointers point into args, which lives through the whole call.
CommandLine Parse(const std::vector<std::string>& args) {
  std::vector<const char*> argv = {"vantrel-harvest"};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// The options a row sets; the rest keep their defaults.
struct Options {
  bool count = false;
  bool unique = false;
  bool verbose = false;
  InputPrefix prefix = InputPrefix::kAuto;
  // std::nullopt stands for a row that gives no -m or --max-time, so the command must leave the
  // time unset rather than hold some default.
  std::optional<milliseconds> maxTime = std::nullopt;
  std::optional<milliseconds> connectTimeout = std::nullopt;
  // A row without --max-bytes expects the bound kDefaultPageBound, so changing that constant does
  // not break these rows.
  std::int64_t maxBytes = kDefaultPageBound;
  // A null name means no --encoding was given. Otherwise it is compared with the resolved
  // encoding's name, which need not be the label typed: "latin1" must come back as "windows-1252".
  const char* encoding = nullptr;  // the encoding's name
};

// Each row is one command line and the full set of values it should produce. Fields a row leaves
// out must still hold the defaults from Options, so an option that leaks into another field fails
// here.
TEST(ParseCommandLineTest, ReadsOptionsAndInputsInAnyForm) {
  struct Row {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> inputs;
    Options options;
  };
  // In "-cum2", c and u are flags and m takes the rest of the cluster, "2", as its value: 2
  // seconds is 2000 ms. Seconds may be fractional, so "2.5" gives 2500 ms and "0.25" gives 250 ms.
  const std::vector<Row> rows = {
      {"a cluster with the value glued",
       {"-cum2", "a"},
       {"a"},
       {.count = true, .unique = true, .maxTime = milliseconds(2000)}},
      {"a cluster with the value apart",
       {"-cum", "2.5", "a"},
       {"a"},
       {.count = true, .unique = true, .maxTime = milliseconds(2500)}},
      {"long options with = and apart",
       {"--max-time=3", "--connect-timeout", "0.25", "--max-bytes=10", "a"},
       {"a"},
       {.maxTime = milliseconds(3000), .connectTimeout = milliseconds(250), .maxBytes = 10}},
      {"an encoding label", {"--encoding", "latin1", "a"}, {"a"}, {.encoding = "windows-1252"}},
      {"options after and between inputs, inputs in order",
       {"b", "-v", "a", "--count", "c"},
       {"b", "a", "c"},
       {.count = true, .verbose = true}},
      {"the last of -H and -h counts", {"-H", "a", "-h"}, {"a"}, {.prefix = InputPrefix::kNever}},
      {"-H", {"--with-filename", "a"}, {"a"}, {.prefix = InputPrefix::kAlways}},
      {"- is standard input", {"-", "-c"}, {"-"}, {.count = true}},
      {"-- ends the options",
       {"-u", "--", "-odd.html", "-c", "--", "-"},
       {"-odd.html", "-c", "--", "-"},
       {.unique = true}},
      {"a long option shortened",
       {"--verb", "--uniq", "a"},
       {"a"},
       {.unique = true, .verbose = true}},
  };
  // SCOPED_TRACE adds the row's name to any failure below, since every row runs through the same
  // expectations.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const CommandLine line = Parse(row.args);
    // ASSERT rather than EXPECT, so that command() is never read from a line that failed to parse.
    ASSERT_TRUE(line.ok()) << line.error();
    ASSERT_EQ(line.action(), CommandLine::Action::kHarvest);
    const HarvestCommand& command = line.command();
    EXPECT_EQ(command.inputs, row.inputs);
    EXPECT_EQ(command.count, row.options.count);
    EXPECT_EQ(command.unique, row.options.unique);
    EXPECT_EQ(command.verbose, row.options.verbose);
    EXPECT_EQ(command.prefix, row.options.prefix);
    EXPECT_EQ(command.page.maxTime, row.options.maxTime);
    EXPECT_EQ(command.page.connectTimeout, row.options.connectTimeout);
    EXPECT_EQ(command.page.maxBodyBytes, row.options.maxBytes);
    // Compared by name, because the parsed encoding is a pointer and the row holds only the
    // expected name.
    if (row.options.encoding == nullptr) {
      EXPECT_EQ(command.page.encoding, nullptr);
    } else {
      ASSERT_NE(command.page.encoding, nullptr);
      EXPECT_EQ(command.page.encoding->name, row.options.encoding);
    }
  }
}

// A wrong call gives Action::kWrongCall and the message in error(). With no input at all the
// message is "", and the process test shows such a call prints only the usage.
TEST(ParseCommandLineTest, AWrongCallSaysWhatIsWrong) {
  struct Row {
    const char* name;
    std::vector<std::string> args;
    const char* error;
  };
  // "--max" fits both --max-time and --max-bytes, so it is refused as unknown rather than guessed.
  // In "-m --", "--" is taken as -m's value and then rejected, so a value never ends the options.
  // When two options are wrong, only the first one in argv is told.
  const std::vector<Row> rows = {
      {"no input", {"-c"}, ""},
      {"only --", {"--"}, ""},
      {"unknown long option", {"--fast", "a"}, "unknown option --fast"},
      {"unknown long option with a value", {"--fast=1", "a"}, "unknown option --fast=1"},
      {"a shortening that fits two", {"--max", "1", "a"}, "unknown option --max"},
      {"unknown short option in a cluster", {"a", "-czu"}, "unknown option -z"},
      {"-x without its proxy", {"a", "-x"}, "--proxy needs a value"},
      {"--noproxy without its hosts", {"a", "--noproxy"}, "--noproxy needs a value"},
      {"a flag with a value", {"--unique=yes", "a"}, "--unique takes no value"},
      {"--help with a value", {"--help=all", "a"}, "unknown option --help=all"},
      {"-m without its value", {"a", "-cm"}, "--max-time needs a number of seconds above 0"},
      {"--encoding without its value",
       {"a", "--encoding"},
       "--encoding needs an encoding label such as utf-8 or gbk, not ''"},
      {"an empty value",
       {"--max-bytes=", "a"},
       "--max-bytes needs a whole number of bytes above 0"},
      {"a value that looks like \"--\"",
       {"-m", "--", "a"},
       "--max-time needs a number of seconds above 0"},
      {"the first wrong option is told",
       {"-m", "x", "--fast", "a"},
       "--max-time needs a number of seconds above 0"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const CommandLine line = Parse(row.args);
    // All three are checked for every row: ok() must be false, the action must be a wrong call,
    // and the message must match exactly.
    EXPECT_FALSE(line.ok());
    EXPECT_EQ(line.action(), CommandLine::Action::kWrongCall);
    EXPECT_EQ(line.error(), row.error);
  }
}

// Options are read in order and --help or --version ends the reading at once. An unknown option
// after them is never seen, but one before --help is still reported.
TEST(ParseCommandLineTest, HelpAndVersionAnswerAtOnce) {
  EXPECT_EQ(Parse({"--help", "--fast"}).action(), CommandLine::Action::kHelp);
  EXPECT_EQ(Parse({"a", "-c", "--version"}).action(), CommandLine::Action::kVersion);
  EXPECT_EQ(Parse({"--fast", "--help"}).error(), "unknown option --fast");
}

// An absent option leaves std::nullopt. "--proxy=" gives an empty string instead, and the two must
// stay distinct.
TEST(ParseCommandLineTest, ReadsTheProxyOptions) {
  struct Row {
    const char* name;
    std::vector<std::string> args;
    std::optional<std::string> proxy;
    std::optional<std::string> noProxy;
  };
  const std::vector<Row> rows = {
      {"neither", {"a"}, std::nullopt, std::nullopt},
      {"-x apart", {"-x", "proxy.test:3128", "a"}, "proxy.test:3128", std::nullopt},
      {"-x glued in a cluster", {"-cxsocks5h://p.test", "a"}, "socks5h://p.test", std::nullopt},
      {"--proxy=", {"--proxy=", "a"}, "", std::nullopt},
      {"--noproxy", {"--noproxy", "*", "a"}, std::nullopt, "*"},
      {"both",
       {"a", "--proxy", "p.test", "--noproxy=local.test,10.0.0.0/8"},
       "p.test",
       "local.test,10.0.0.0/8"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const CommandLine line = Parse(row.args);
    ASSERT_TRUE(line.ok()) << line.error();
    EXPECT_EQ(line.command().inputs, std::vector<std::string>{"a"});
    EXPECT_EQ(line.command().proxy, row.proxy);
    EXPECT_EQ(line.command().noProxy, row.noProxy);
  }
}

// "/?" asks for the help on Windows, as it does of Windows' own programs; elsewhere it is a path
// like any other. After "--" it is an input everywhere.
TEST(ParseCommandLineTest, SlashQuestionMarkIsHelpOnWindowsOnly) {
  // On Windows "/?" turns the whole call into help, so no inputs are checked there.
  const bool windows = VANTREL_TEST_ON_WINDOWS;  // set by CMake
  const CommandLine line = Parse({"a", "/?"});
  EXPECT_EQ(line.action(), windows ? CommandLine::Action::kHelp : CommandLine::Action::kHarvest);
  if (!windows) {
    EXPECT_EQ(line.command().inputs, (std::vector<std::string>{"a", "/?"}));
  }
  // "--" makes "/?" a plain input on every platform, including Windows.
  const CommandLine after = Parse({"--", "/?"});
  ASSERT_EQ(after.action(), CommandLine::Action::kHarvest);
  EXPECT_EQ(after.command().inputs, std::vector<std::string>{"/?"});
}

// A reading that stopped inside a cluster leaves nothing behind for the next one.
TEST(ParseCommandLineTest, ReadsAgainAfterStoppingInACluster) {
  // getopt_long keeps its place in process-wide state. Stopping at -z in "-czu" must not leave the
  // pending u behind for the next call.
  EXPECT_EQ(Parse({"-czu", "a"}).error(), "unknown option -z");
  // A fresh call has to read "-u b" from its first argument. So count stays false even though the
  // earlier cluster started with c.
  const CommandLine line = Parse({"-u", "b"});
  ASSERT_TRUE(line.ok()) << line.error();
  EXPECT_EQ(line.command().inputs, std::vector<std::string>{"b"});
  EXPECT_TRUE(line.command().unique);
  EXPECT_FALSE(line.command().count);
}

}  // namespace
}  // namespace vantrel
