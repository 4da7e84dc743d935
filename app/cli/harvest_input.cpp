#include "app/cli/harvest_input.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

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
  std::string_view rest = url.substr(5);  // after "file:"
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    const std::size_t slash = std::min(rest.find('/'), rest.size());
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && !SameNoCase(host, "localhost")) {
      return Input::Unreadable("the file is on another host, " + std::string(host));
    }
    rest.remove_prefix(slash);
  }
  const std::size_t end = std::min(rest.find_first_of("?#"), rest.size());
  return Input::File(LocalPathOfFileUrl(UrlDecoded(rest.substr(0, end))));
}

std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// At most `maxBytes` bytes of what `read` gives, and whether more were there.
template <class Read>
SavedBytes ReadBounded(std::int64_t maxBytes, Read read) {
  Text bytes;
  const auto bound = static_cast<std::size_t>(std::max<std::int64_t>(maxBytes, 0));
  char buffer[64 * 1024];
  for (;;) {
    const std::size_t got = read(buffer, sizeof buffer);
    if (got == 0) return SavedBytes::Read(std::move(bytes), false);
    const std::size_t room = bound - bytes.size();
    bytes.append(std::string_view(buffer, std::min(got, room)));
    if (got > room) return SavedBytes::Read(std::move(bytes), true);
  }
}

SavedBytes ReadFile(const std::string& path, std::int64_t maxBytes) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(PathOf(path), error);
  if (error) return SavedBytes::Failed(error.message());
  if (std::filesystem::is_directory(status)) return SavedBytes::Failed("is a directory");
  std::ifstream file(PathOf(path), std::ios::binary);
  if (!file) return SavedBytes::Failed("cannot be opened");
  return ReadBounded(maxBytes, [&](char* buffer, std::size_t size) {
    file.read(buffer, static_cast<std::streamsize>(size));
    return static_cast<std::size_t>(file.gcount());
  });
}

}  // namespace

Input ClassifyInput(std::string_view argument) {
  if (argument == "-") return Input::StandardInput();
  if (argument.size() >= 5 && SameNoCase(argument.substr(0, 5), "file:")) {
    return FileUrlInput(argument);
  }
  const std::string path(argument);
  std::error_code error;
  if (IsPathSyntax(argument) || std::filesystem::is_regular_file(PathOf(path), error)) {
    return Input::File(path);
  }
  return Input::Url();
}

SavedBytes SavedBytes::Read(Text bytes, bool cut) {
  SavedBytes saved;
  saved.ok_ = true;
  saved.bytes_ = std::move(bytes);
  saved.cut_ = cut;
  return saved;
}

SavedBytes SavedBytes::Failed(std::string error) {
  SavedBytes saved;
  saved.error_ = std::move(error);
  return saved;
}

SavedBytes ReadSavedPage(const Input& input, std::int64_t maxBytes, std::FILE* in) {
  if (input.kind() == Input::Kind::kFile) return ReadFile(input.path(), maxBytes);
  return ReadBounded(
      maxBytes, [&](char* buffer, std::size_t size) { return std::fread(buffer, 1, size, in); });
}

}  // namespace vantrel
