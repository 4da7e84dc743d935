/*
 * The POSIX side of the console layer: arguments are kept exactly as given, output needs no setup,
 * and text is written with plain fwrite.
 */
#include "app/cli/harvest_console.h"

#include <unistd.h>

namespace vantrel {

Utf8Arguments::Utf8Arguments(int argc, char** argv) {
  for (int i = 0; i < argc; ++i) arguments_.emplace_back(argv[i]);
  // Pointers are taken only after arguments_ is complete, since growing the vector could move the
  // strings; the trailing null mirrors argv[argc], which is why argc() is one less than the
  // pointer count.
  for (std::string& a : arguments_) pointers_.push_back(a.data());
  pointers_.push_back(nullptr);
}

void PrepareUtf8Output() {}

bool IsPathSyntax(std::string_view argument) {
  return argument.starts_with('/') || argument.starts_with("./") || argument.starts_with("../") ||
         argument.starts_with('~');
}

std::string_view PathSeparators() { return "/"; }

bool AsksForHelp(std::string_view) { return false; }

std::FILE* OpenForReading(const std::string& path) { return std::fopen(path.c_str(), "rb"); }

bool IsTerminal(std::FILE* stream) { return isatty(fileno(stream)) != 0; }

std::string LocalPathOfFileUrl(std::string path) { return path; }

bool WriteText(std::FILE* stream, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

}  // namespace vantrel
