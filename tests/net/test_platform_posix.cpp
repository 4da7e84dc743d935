// The net tests' platform facts on Linux.
#include "tests/net/test_platform.h"

#include <cstdlib>

namespace vantrel::testing {

void SetEnvironment(const char* name, const char* value) { setenv(name, value, 1); }

void UnsetEnvironment(const char* name) { unsetenv(name); }

bool RunningUnderWine() { return false; }

// iconv converts every encoding of the label table.
std::vector<std::string_view> MissingCodePages() { return {}; }

// iconv's decoders give an ASCII byte after a first byte that it does not complete back as itself.
std::vector<std::string_view> ConvertersTakingAsciiBytes() { return {}; }

}  // namespace vantrel::testing
