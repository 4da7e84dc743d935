// Small facts about the platform the net tests run on, one definition of each per platform:
// test_platform_posix.cpp (Linux: setenv, every code page through iconv, never Wine) and
// test_platform_win32.cpp (the C runtime's environment, the code pages Windows and Wine lack).
#ifndef VANTREL_TESTS_NET_TEST_PLATFORM_H_
#define VANTREL_TESTS_NET_TEST_PLATFORM_H_

#include <string_view>
#include <vector>

namespace vantrel::testing {

// Sets `name` to `value` in this process's environment, which curl reads as well.
void SetEnvironment(const char* name, const char* value);
// Removes `name` from this process's environment.
void UnsetEnvironment(const char* name);

// True when this Windows program runs under Wine, whose Schannel does not check a server's
// certificate against the system's store (a caller-given CA file is still checked); false on
// Windows itself and on Linux.
bool RunningUnderWine();

// The encodings of the label table (by their names there) that this platform cannot convert, so
// that a page naming one of them is read as if it named no encoding.
std::vector<std::string_view> MissingCodePages();

// The ASCII-safe encodings of the label table (by their names there) whose converter on this
// platform takes an ASCII byte after some first bytes into one character, where the encoding
// standard reads the ASCII byte as itself: a page in one of them is searched as its own bytes, and
// its conversion here is no reference for that.
std::vector<std::string_view> ConvertersTakingAsciiBytes();

}  // namespace vantrel::testing

#endif  // VANTREL_TESTS_NET_TEST_PLATFORM_H_
