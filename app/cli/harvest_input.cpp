#include "app/cli/harvest_input.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <utility>

#include "app/cli/harvest_console.h"
#include "net/url_decode.h"
#include "text/memory_advice.h"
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

// At most `maxBytes` bytes of what `read` gives, and whether more were there. The bytes go
// straight into the page's buffer: room for `sizeHint` bytes (and one more, to see the end) at once
// when the source knows its size, else room that doubles as the page grows.
template <class Read>
SavedBytes ReadBounded(std::int64_t maxBytes, std::optional<std::uint64_t> sizeHint, Read read) {
  const auto bound = static_cast<std::size_t>(std::max<std::int64_t>(maxBytes, 0));
  Text bytes;
  std::size_t room = std::min<std::uint64_t>(sizeHint.value_or(64 * 1024), bound) + 1;
  std::size_t size = 0;
  for (;;) {
    if (size == bytes.size()) {
      // Advised before the bytes are touched: the advice holds only for pages not yet there.
      bytes.reserve(std::min(std::max(room, 2 * size), bound + 1));
      AdviseHugePages(bytes.data(), bytes.capacity());
      bytes.resize(bytes.capacity());
    }
    const std::size_t got = read(bytes.data() + size, bytes.size() - size);
    size += got;
    if (size > bound) {
      bytes.resize(bound);
      return SavedBytes::Read(std::move(bytes), true);
    }
    if (got == 0) {
      bytes.resize(size);
      return SavedBytes::Read(std::move(bytes), false);
    }
  }
}

// The size of the regular file open as `in` from where it stands; none for a pipe or terminal.
std::optional<std::uint64_t> SizeLeft(std::FILE* in) {
  const long here = std::ftell(in);
  if (here < 0 || std::fseek(in, 0, SEEK_END) != 0) return std::nullopt;
  const long end = std::ftell(in);
  if (std::fseek(in, here, SEEK_SET) != 0 || end < here) return std::nullopt;
  return static_cast<std::uint64_t>(end - here);
}

SavedBytes ReadFile(const std::string& path, std::int64_t maxBytes) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(PathOf(path), error);
  if (error) return SavedBytes::Failed(error.message());
  if (std::filesystem::is_directory(status)) return SavedBytes::Failed("is a directory");
  std::ifstream file(PathOf(path), std::ios::binary);
  if (!file) return SavedBytes::Failed("cannot be opened");
  const std::uintmax_t fileSize = std::filesystem::file_size(PathOf(path), error);
  const std::optional<std::uint64_t> sizeHint =
      error ? std::nullopt : std::optional<std::uint64_t>(fileSize);
  return ReadBounded(maxBytes, sizeHint, [&](char* buffer, std::size_t size) {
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
  return ReadBounded(maxBytes, SizeLeft(in), [&](char* buffer, std::size_t size) {
    return std::fread(buffer, 1, size, in);
  });
}

}  // namespace vantrel
