// The inputs of vantrel-harvest: what each argument names (a URL, standard input or a saved page)
// and the bytes of a page that is not fetched.
#ifndef VANTREL_APP_CLI_HARVEST_INPUT_H_
#define VANTREL_APP_CLI_HARVEST_INPUT_H_

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "text/values.h"

namespace vantrel {

// What one argument names, or why it names no file that can be read.
class Input {
 public:
  enum class Kind { kUrl, kStandardInput, kFile };
  static Input Url() { return Input(Kind::kUrl, {}, {}); }
  static Input StandardInput() { return Input(Kind::kStandardInput, {}, {}); }
  static Input File(std::string path) { return Input(Kind::kFile, std::move(path), {}); }
  // A saved page that cannot be read wherever it is (a file: URL of another host): a kFile input
  // that is not ok().
  static Input Unreadable(std::string error) { return Input(Kind::kFile, {}, std::move(error)); }

  bool ok() const { return error_.empty(); }
  // Why the argument names no file that can be read; empty when ok().
  const std::string& error() const { return error_; }
  Kind kind() const { return kind_; }
  // kFile: the file's path, UTF-8.
  const std::string& path() const { return path_; }

 private:
  Input(Kind kind, std::string path, std::string error)
      : kind_(kind), path_(std::move(path)), error_(std::move(error)) {}

  Kind kind_;
  std::string path_;
  std::string error_;
};

// What an argument names, without ever asking a name server:
//   - "-" is standard input;
//   - a file: URL ("file:///home/a/page.html", host empty or localhost, %XX decoded) is a saved
//     page; a scheme and "//" ("https://", "ftp://") an address;
//   - an argument that names an existing file or directory is a path;
//   - so is one that names nothing but is written as a path: it begins with "/", "./", "../" or
//     "~" (IsPathSyntax), its part before the first "/" holds no dot, colon, "@" or bracket and
//     is not "localhost" ("pages/missing.html", "pages/"), or, without "/", it ends in .html,
//     .htm, .xhtml, .shtml, .mht, .mhtml or .txt ("missing.html");
//   - anything else is an address ("example.org/contact", "localhost:8080").
// A redirect is never an input: one to file: stays refused by the fetch.
Input ClassifyInput(std::string_view argument);

// The bytes of a saved page or of standard input, or why they could not be read.
class SavedBytes {
 public:
  static SavedBytes Read(Text bytes, bool cut);
  static SavedBytes Failed(std::string error);

  bool ok() const { return ok_; }
  // Why nothing could be read ("No such file or directory", "Is a directory", "Permission
  // denied"); empty when ok().
  const std::string& error() const { return error_; }
  // The bytes read, handed over: empty afterwards, and when not ok().
  Text TakeBytes() { return std::move(bytes_); }
  // More bytes were there than the bound; the bytes are the first of them.
  bool cut() const { return cut_; }

 private:
  bool ok_ = false;
  std::string error_;
  Text bytes_;
  bool cut_ = false;
};

// The bytes of a saved page or of standard input (`in`), at most `maxBytes` of them.
SavedBytes ReadSavedPage(const Input& input, std::int64_t maxBytes, std::FILE* in);

}  // namespace vantrel

#endif  // VANTREL_APP_CLI_HARVEST_INPUT_H_
