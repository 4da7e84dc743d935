// The conversions that codepage_dump writes out: the project's own (text/codepage.h) on every
// platform, and on Windows also the system's calls made as the conversion routines are specified
// to make them, as the reference the project's conversion is held against.
#ifndef VANTREL_TESTS_TEXT_CODEPAGE_DUMP_H_
#define VANTREL_TESTS_TEXT_CODEPAGE_DUMP_H_

#include <string>
#include <string_view>

namespace vantrel::dump {

struct Conversions {
  // Code-page 936 bytes (no zero byte among them) to UTF-16 code units.
  std::u16string (*decode)(std::string_view bytes);
  // UTF-16 code units (no zero unit among them) to code-page 936 bytes.
  std::string (*encode)(std::u16string_view units);
  // The same without best fit and without the composite check, as page text is converted.
  std::string (*encodeExactly)(std::u16string_view units);
};

// The system's own conversions; false where the platform has none to offer (only Windows has).
bool SystemConversions(Conversions& out);

}  // namespace vantrel::dump

#endif  // VANTREL_TESTS_TEXT_CODEPAGE_DUMP_H_
