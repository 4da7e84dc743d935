/*
 * The Windows side of the console layer: arguments are rebuilt as UTF-8 from the wide command
 * line, the standard streams are switched to binary mode, paths are widened to UTF-16 before
 * opening, and text bound for a console is converted to UTF-16 and written with WriteConsoleW
 * while pipes and files get the raw bytes.
 */
#include "app/cli/harvest_console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>
// windows.h comes first.
#include <shellapi.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

namespace vantrel {

namespace {

std::string Utf8FromWide(const wchar_t* wide) {
  // With a length of -1 the count includes the terminating zero, so an n of 1 means an empty
  // string; the buffer is sized for all n bytes and the zero is dropped afterwards.
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return {};
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, out.data(), n, nullptr, nullptr);
  out.pop_back();  // the terminating zero
  return out;
}

bool IsConsole(int fd) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

Utf8Arguments::Utf8Arguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  // Falls back to argv when the wide list cannot be built or its count differs, so argc() never
  // disagrees with what main received.
  if (wide != nullptr && count == argc) {
    for (int i = 0; i < count; ++i) arguments_.push_back(Utf8FromWide(wide[i]));
  } else {
    for (int i = 0; i < argc; ++i) arguments_.emplace_back(argv[i]);
  }
  if (wide != nullptr) LocalFree(wide);
  for (std::string& a : arguments_) pointers_.push_back(a.data());
  pointers_.push_back(nullptr);
}

namespace {

bool IsDriveLetter(std::string_view text) {
  return text.size() >= 2 && text[1] == ':' &&
         ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
}

}  // namespace

bool IsPathSyntax(std::string_view argument) {
  for (std::string_view start : {"/", "\\", "./", "../", ".\\", "..\\", "~"}) {
    if (argument.starts_with(start)) return true;
  }
  // "pages\a.html": no web address holds a backslash.
  if (argument.find('\\') != std::string_view::npos) return true;
  // A path such as "C:\a" was already caught by the backslash test; here a drive letter counts
  // only with "/" right after the colon, as in "C:/a.html".
  return IsDriveLetter(argument) && argument.size() > 2 && argument[2] == '/';
}

std::string_view PathSeparators() { return "/\\"; }

bool AsksForHelp(std::string_view argument) { return argument == "/?"; }

std::FILE* OpenForReading(const std::string& path) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
  // A path that cannot be converted to UTF-16 is reported as a missing file.
  if (n <= 0) {
    errno = ENOENT;
    return nullptr;
  }
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide.data(), n);
  return _wfopen(wide.c_str(), L"rb");
}

bool IsTerminal(std::FILE* stream) {
  const int fd = _fileno(stream);
  return fd >= 0 && IsConsole(fd);
}

std::string LocalPathOfFileUrl(std::string path) {
  if (path.starts_with('/') && IsDriveLetter(std::string_view(path).substr(1))) path.erase(0, 1);
  return path;
}

void PrepareUtf8Output() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

bool WriteText(std::FILE* stream, std::string_view text) {
  const int fd = _fileno(stream);
  if (fd < 0 || !IsConsole(fd))
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  // Flushing first keeps text already buffered in the FILE ahead of what WriteConsoleW sends
  // straight to the handle.
  std::fflush(stream);
  if (text.empty()) return true;
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  const auto console = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  for (std::size_t done = 0; done < wide.size();) {
    DWORD wrote = 0;
    // Writes at most 16384 UTF-16 units per call and advances by what the console reports; a
    // failed call or zero progress returns false, and the loop can never spin in place.
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 16384));
    if (!WriteConsoleW(console, wide.data() + done, chunk, &wrote, nullptr) || wrote == 0) {
      return false;
    }
    done += wrote;
  }
  return true;
}

}  // namespace vantrel
