// The net tests' platform facts on Windows and under Wine.
#include "tests/net/test_platform.h"

#include <windows.h>

#include <cstdlib>

namespace vantrel::testing {

// The C runtime's own calls, which change the process environment that curl reads as well. An
// empty value removes the variable.
void SetEnvironment(const char* name, const char* value) { _putenv_s(name, value); }

void UnsetEnvironment(const char* name) { _putenv_s(name, ""); }

bool RunningUnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// Windows has no code page for ISO-8859-10, -14 and -16; Wine lacks two more that Windows has
// (54936 and 50220).
std::vector<std::string_view> MissingCodePages() {
  std::vector<std::string_view> missing = {"ISO-8859-10", "ISO-8859-14", "ISO-8859-16"};
  if (RunningUnderWine()) missing.insert(missing.end(), {"gb18030", "ISO-2022-JP"});
  return missing;
}

// Code page 20932 (EUC-JP) reads a first byte and an ASCII byte after it as one character (B0 61
// as U+4F35).
std::vector<std::string_view> ConvertersTakingAsciiBytes() { return {"EUC-JP"}; }

}  // namespace vantrel::testing
