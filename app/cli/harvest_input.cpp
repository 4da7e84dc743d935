#include "app/cli/harvest_input.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "app/cli/harvest_console.h"
#include "net/url_decode.h"
#include "text/text_chars.h"

namespace vantrel {
namespace {

bool SameNoCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

// A file: URL as an input: "file:/p", "file:///p" or "file://localhost/p".
Input FileUrlInput(std::string_view url) {
  Input input;
  input.kind = Input::Kind::kFile;
  std::string_view rest = url.substr(5);  // after "file:"
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    const std::size_t slash = std::min(rest.find('/'), rest.size());
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && !SameNoCase(host, "localhost")) {
      input.problem = "the file is on another host, " + std::string(host);
      return input;
    }
    rest.remove_prefix(slash);
  }
  const std::size_t end = std::min(rest.find_first_of("?#"), rest.size());
  input.path = LocalPathOfFileUrl(UrlDecoded(rest.substr(0, end)));
  return input;
}

std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// At most `maxBytes` bytes of `stream`, and whether more were there.
template <class Read>
SavedBytes ReadBounded(std::int64_t maxBytes, Read read) {
  SavedBytes saved;
  const auto bound = static_cast<std::size_t>(std::max<std::int64_t>(maxBytes, 0));
  char buffer[64 * 1024];
  for (;;) {
    const std::size_t got = read(buffer, sizeof buffer);
    if (got == 0) return saved;
    const std::size_t room = bound - saved.bytes.size();
    saved.bytes.append(std::string_view(buffer, std::min(got, room)));
    if (got > room) {
      saved.cut = true;
      return saved;
    }
  }
}

SavedBytes ReadFile(const std::string& path, std::int64_t maxBytes) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(PathOf(path), error);
  SavedBytes failed;
  if (error || std::filesystem::is_directory(status)) {
    failed.problem = error ? error.message() : std::string("is a directory");
    return failed;
  }
  std::ifstream file(PathOf(path), std::ios::binary);
  if (!file) {
    failed.problem = "cannot be opened";
    return failed;
  }
  return ReadBounded(maxBytes, [&](char* buffer, std::size_t size) {
    file.read(buffer, static_cast<std::streamsize>(size));
    return static_cast<std::size_t>(file.gcount());
  });
}

}  // namespace

Input ClassifyInput(std::string_view argument) {
  Input input;
  if (argument == "-") {
    input.kind = Input::Kind::kStandardInput;
    return input;
  }
  if (argument.size() >= 5 && SameNoCase(argument.substr(0, 5), "file:")) {
    return FileUrlInput(argument);
  }
  const std::string path(argument);
  std::error_code error;
  if (IsPathSyntax(argument) || std::filesystem::is_regular_file(PathOf(path), error)) {
    input.kind = Input::Kind::kFile;
    input.path = path;
  }
  return input;
}

SavedBytes ReadSavedPage(const Input& input, std::int64_t maxBytes, std::FILE* in) {
  if (input.kind == Input::Kind::kFile) return ReadFile(input.path, maxBytes);
  return ReadBounded(
      maxBytes, [&](char* buffer, std::size_t size) { return std::fread(buffer, 1, size, in); });
}

}  // namespace vantrel
