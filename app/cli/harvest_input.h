// The inputs of vantrel-harvest: what each argument names (a URL, standard input or a saved page)
// and the bytes of a page that is not fetched.
#ifndef VANTREL_APP_CLI_HARVEST_INPUT_H_
#define VANTREL_APP_CLI_HARVEST_INPUT_H_

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "text/values.h"

namespace vantrel {

struct Input {
  enum class Kind { kUrl, kStandardInput, kFile };
  Kind kind = Kind::kUrl;
  std::string path;     // kFile: the file's path, UTF-8
  std::string problem;  // kFile: why the argument names no file that can be read, or empty
};

// "-" is standard input; an argument that names an existing file, or is written as a path (see
// IsPathSyntax), is a saved page; so is a file: URL ("file:///home/a/page.html", host empty or
// localhost, %XX decoded). Anything else is a URL. A redirect is never an input: one to file:
// stays refused by the fetch.
Input ClassifyInput(std::string_view argument);

struct SavedBytes {
  Text bytes;
  bool cut = false;  // more than maxBytes bytes were there; bytes holds the first maxBytes
  std::string
      problem;  // why nothing could be read ("cannot read a.html: No such file ..."), or empty
};

// The bytes of a saved page or of standard input (`in`), at most `maxBytes` of them.
SavedBytes ReadSavedPage(const Input& input, std::int64_t maxBytes, std::FILE* in);

}  // namespace vantrel

#endif  // VANTREL_APP_CLI_HARVEST_INPUT_H_
