// Running one of the programs as a process and gathering what it printed and how it ended.
#ifndef VANTREL_TESTS_APP_RUN_PROGRAM_H_
#define VANTREL_TESTS_APP_RUN_PROGRAM_H_

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantrel::testing {

struct Outcome {
  int exitCode = -1;
  bool crashed = false;
  std::string out;
  std::string err;
};

// Changes to a program's environment, over the test's own: a value sets the variable, none
// removes it.
using EnvironmentChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Runs `program` with `args`, its environment changed by `environment`, and `input` on its
// standard input (which is then closed), waits up to a minute for it to end and returns its
// outcome; a program that does not start or end in time fails the calling test.
Outcome RunProgram(const char* program, const std::vector<std::string>& args,
                   const std::string& input = "", const EnvironmentChanges& environment = {});

// The folder of the locales the build compiled for the tests, for LOCPATH.
std::string TestLocales();

// The changes that run a program in the locale `name` ("en_US.UTF-8", "zh_CN.UTF-8", "C"): LC_ALL
// set to it, LANGUAGE, LC_MESSAGES and LANG removed, and LOCPATH naming the locales the build
// compiled for the tests (VANTREL_TEST_LOCALES), which the machine need not have installed.
// `language`, when given, is LANGUAGE.
EnvironmentChanges InLocale(const std::string& name,
                            const std::optional<std::string>& language = std::nullopt);

bool Contains(const std::string& text, const std::string& part);

}  // namespace vantrel::testing

#endif  // VANTREL_TESTS_APP_RUN_PROGRAM_H_
