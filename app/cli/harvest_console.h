// The command line's platform details: its arguments as UTF-8, and standard output and error
// set up for the UTF-8 text the harvest prints.
#ifndef VANTREL_APP_CLI_HARVEST_CONSOLE_H_
#define VANTREL_APP_CLI_HARVEST_CONSOLE_H_

#include <cstdio>
#include <string>
#include <string_view>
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
// Linux). Elsewhere nothing changes.
void PrepareUtf8Output();

// Whether an input argument is written as a file's path even when no such file exists, so that
// a missing file is reported as one: it begins with "/", "./", "../" or "~" (a "~" the shell did
// not expand; on Windows also "\", a drive letter and ":", ".\" or "..\", or holds a "\").
bool IsPathSyntax(std::string_view argument);

// The characters that end the first part of a relative path: "/" (on Windows "\" as well).
std::string_view PathSeparators();

// Whether the argument asks for the help text the platform's own way: "/?" on Windows; never
// elsewhere, where "/?" is a path.
bool AsksForHelp(std::string_view argument);

// The file at the UTF-8 `path` opened for reading in binary; null, with errno set, when it cannot
// be.
std::FILE* OpenForReading(const std::string& path);

// Whether `stream` is a terminal (a console on Windows).
bool IsTerminal(std::FILE* stream);

// The local path of a file: URL's decoded path: as it is, or on Windows without the "/" before a
// drive letter ("/C:/pages/a.html" is "C:/pages/a.html").
std::string LocalPathOfFileUrl(std::string path);

// Writes the UTF-8 `text` to `stream`; false when it could not be written. On Windows, when the
// stream is a console, the text goes to it as UTF-16 through WriteConsoleW, so a line shows right
// whatever the console's code page, and no character is split across writes; pipes and files get
// the UTF-8 bytes unchanged. Elsewhere the bytes are written as they are.
bool WriteText(std::FILE* stream, std::string_view text);

}  // namespace vantrel

#endif  // VANTREL_APP_CLI_HARVEST_CONSOLE_H_
