#include "app/cli/harvest_input.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "app/cli/harvest_console.h"
#include "app/cli/harvest_words.h"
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
      return Input::Unreadable(Format(Tr("the file is on another host, %s"), std::string(host)));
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

// A reason in the words people know from their shell, on every platform.
std::string Reason(std::error_code error) {
  if (error == std::errc::no_such_file_or_directory) return Tr("No such file or directory");
  if (error == std::errc::is_a_directory) return Tr("Is a directory");
  if (error == std::errc::permission_denied) return Tr("Permission denied");
  return error.message();
}

// The error the last failed call left in errno; a failure that left none is an I/O error.
std::error_code LastSystemError() {
  return std::error_code(errno != 0 ? errno : EIO, std::generic_category());
}

// `in` read from where it stands to its end or the bound; a failed read fails with its reason.
SavedBytes ReadStream(std::FILE* in, std::int64_t maxBytes) {
  const std::optional<std::uint64_t> size = SizeLeft(in);
  errno = 0;  // seeking a pipe to learn its size leaves ESPIPE behind
  SavedBytes saved = ReadBounded(
      maxBytes, size, [&](char* buffer, std::size_t n) { return std::fread(buffer, 1, n, in); });
  if (std::ferror(in) == 0) return saved;
  return SavedBytes::Failed(Reason(LastSystemError()));
}

SavedBytes ReadFile(const std::string& path, std::int64_t maxBytes) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(PathOf(path), error);
  if (error) return SavedBytes::Failed(Reason(error));
  if (std::filesystem::is_directory(status)) {
    return SavedBytes::Failed(Reason(std::make_error_code(std::errc::is_a_directory)));
  }
  errno = 0;
  std::FILE* file = OpenForReading(path);
  if (file == nullptr) return SavedBytes::Failed(Reason(LastSystemError()));
  SavedBytes saved = ReadStream(file, maxBytes);
  std::fclose(file);
  return saved;
}

bool EndsWithNoCase(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && SameNoCase(text.substr(text.size() - end.size()), end);
}

// Whether `part`, the start of an argument up to its first "/", could name a web server: it holds
// a dot, a colon (a port, an IPv6 literal), an "@" (user information) or a bracket, or is
// "localhost". "pages" (of "pages/a.html") cannot.
bool CouldBeHost(std::string_view part) {
  return part.find_first_of(".:@[") != std::string_view::npos || SameNoCase(part, "localhost");
}

// Whether an argument that names nothing is still written as a path: see ClassifyInput.
bool LooksLikePath(std::string_view argument) {
  if (IsPathSyntax(argument)) return true;
  const std::size_t firstPartEnd =
      std::min(argument.find_first_of(PathSeparators()), argument.find_first_of("?#"));
  if (!CouldBeHost(argument.substr(0, std::min(firstPartEnd, argument.size())))) return true;
  // "page.html": a saved page's name, no server's.
  if (argument.find_first_of("/?#") != std::string_view::npos) return false;
  for (std::string_view extension :
       {".html", ".htm", ".xhtml", ".shtml", ".mht", ".mhtml", ".txt"}) {
    if (EndsWithNoCase(argument, extension)) return true;
  }
  return false;
}

// Whether the argument starts with a scheme and "//" ("http://", "ftp://"): an address, refused
// later when its scheme is not one the harvest fetches.
bool HasSchemeAndSlashes(std::string_view argument) {
  std::size_t i = 0;
  while (i < argument.size() && (IsAsciiAlnum(argument[i]) || argument[i] == '+' ||
                                 argument[i] == '-' || argument[i] == '.')) {
    ++i;
  }
  return i > 0 && IsAsciiLetter(argument[0]) && argument.substr(i).starts_with("://");
}

}  // namespace

Input ClassifyInput(std::string_view argument) {
  if (argument == "-") return Input::StandardInput();
  if (argument.size() >= 5 && SameNoCase(argument.substr(0, 5), "file:")) {
    return FileUrlInput(argument);
  }
  const std::string path(argument);
  if (IsPathSyntax(argument)) return Input::File(path);
  if (HasSchemeAndSlashes(argument)) return Input::Url();
  std::error_code error;
  if (std::filesystem::exists(PathOf(path), error) || LooksLikePath(argument)) {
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
  return ReadStream(in, maxBytes);
}

}  // namespace vantrel
