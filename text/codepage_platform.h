// The part of the code-page 936 support that each platform provides: its own converter for single
// code-page 936 sequences (used once, to fill the mapping tables) and for other character sets.
// codepage_iconv.cpp implements it over iconv; a Windows build supplies its own file.
#ifndef VANTREL_TEXT_CODEPAGE_PLATFORM_H_
#define VANTREL_TEXT_CODEPAGE_PLATFORM_H_

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::platform {

// The platform's code-page 936 converter, open for as long as the object lives.
class Cp936Converter {
 public:
  Cp936Converter();
  ~Cp936Converter();
  Cp936Converter(const Cp936Converter&) = delete;
  Cp936Converter& operator=(const Cp936Converter&) = delete;

  // False when the platform has no code-page 936 converter; Decode and Encode then map nothing.
  bool Usable() const;

  // The one UTF-16 code unit that the complete one- or two-byte sequence `bytes` maps to, or 0 when
  // the platform maps it to nothing (or to more than one code unit). The caller adds the
  // private-use codes and the lone byte FF itself, so a platform may leave them out.
  char16_t Decode(std::string_view bytes);

  // Writes the code-page 936 form of the code unit `unit` (0x80 or above, not a surrogate) to `out`
  // and returns its length, 1 or 2; 0 when the platform has no form for it (where its conversion
  // would write the default character "?").
  std::size_t Encode(char16_t unit, unsigned char out[2]);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// `bytes` in the character set named `charset` (an iconv-style name such as "UTF-8" or
// "ISO-8859-1") as UTF-16 code units; invalid or incomplete input becomes U+FFFD. None when the
// platform does not know the character set.
std::optional<std::u16string> ConvertToUtf16(std::string_view bytes, const char* charset);

// The UTF-8 form of `units`; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view units);

}  // namespace vantrel::platform

#endif  // VANTREL_TEXT_CODEPAGE_PLATFORM_H_
