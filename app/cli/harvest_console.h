// The command line's platform details: its arguments as UTF-8, and standard output and error
// set up for the UTF-8 text the harvest prints.
#ifndef VANTREL_APP_CLI_HARVEST_CONSOLE_H_
#define VANTREL_APP_CLI_HARVEST_CONSOLE_H_

#include <string>
#include <vector>

namespace vantrel {

// The program's arguments in UTF-8. On Windows they come from the wide command line, so any
// character survives whatever the system's ANSI code page is; elsewhere they are `argv` as given.
class Utf8Arguments {
 public:
  Utf8Arguments(int argc, char** argv);
  int argc() const { return static_cast<int>(pointers_.size()) - 1; }
  char** argv() { return pointers_.data(); }

 private:
  std::vector<std::string> arguments_;
  std::vector<char*> pointers_;
};

// On Windows: standard output and error write their bytes unchanged ("\n" stays "\n", as on
// Linux), and when either is a console, the console shows UTF-8 for the rest of the run (its
// output code page is set back when the program ends). Elsewhere nothing changes.
void PrepareUtf8Output();

}  // namespace vantrel

#endif  // VANTREL_APP_CLI_HARVEST_CONSOLE_H_
