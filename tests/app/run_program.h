// Running one of the programs as a process and gathering what it printed and how it ended.
#ifndef VANTREL_TESTS_APP_RUN_PROGRAM_H_
#define VANTREL_TESTS_APP_RUN_PROGRAM_H_

#include <string>
#include <vector>

namespace vantrel::testing {

struct Outcome {
  int exitCode = -1;
  bool crashed = false;
  std::string out;
  std::string err;
};

// Runs `program` with `args` and `input` on its standard input (which is then closed), waits up to
// a minute for it to end and returns its outcome; a program that does not start or end in time
// fails the calling test.
Outcome RunProgram(const char* program, const std::vector<std::string>& args,
                   const std::string& input = "");

bool Contains(const std::string& text, const std::string& part);

}  // namespace vantrel::testing

#endif  // VANTREL_TESTS_APP_RUN_PROGRAM_H_
