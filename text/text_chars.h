// The byte-level questions every walk over code-page 936 text asks: how far one character reaches,
// whether a byte is an ASCII digit or letter, and where a zero byte ends a text.
#ifndef VANTREL_TEXT_TEXT_CHARS_H_
#define VANTREL_TEXT_TEXT_CHARS_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace vantrel {

// Whether the text walk takes byte `b` together with the byte after it: every byte of 0x80 or
// above does (a lead byte of a double-byte character, or a stray high byte treated as one).
constexpr bool IsLeadByte(unsigned char b) { return b >= 0x80; }

// The number of bytes the character at `i` (< text.size()) takes in the walk: 2 for a lead byte
// with a byte after it, 1 otherwise. A lead byte at the very end is an incomplete final character
// of 1 byte; callers that must tell it apart test IsIncompleteFinal.
constexpr std::size_t CharStep(std::string_view text, std::size_t i) {
  return IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
}

// Whether the character at `i` is a lead byte with nothing after it.
constexpr bool IsIncompleteFinal(std::string_view text, std::size_t i) {
  return IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 >= text.size();
}

// ASCII classes, for `char` and `unsigned char` bytes alike (a byte of 0x80 or above is in none).
constexpr bool IsAsciiDigit(int c) { return c >= '0' && c <= '9'; }
constexpr bool IsAsciiUpper(int c) { return c >= 'A' && c <= 'Z'; }
constexpr bool IsAsciiLower(int c) { return c >= 'a' && c <= 'z'; }
constexpr bool IsAsciiLetter(int c) { return IsAsciiUpper(c) || IsAsciiLower(c); }
constexpr bool IsAsciiAlnum(int c) { return IsAsciiDigit(c) || IsAsciiLetter(c); }

// `c` with an ASCII capital made small; every other byte as it is.
constexpr char AsciiLower(char c) { return IsAsciiUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr unsigned char AsciiLower(unsigned char c) {
  return IsAsciiUpper(c) ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// The length of the start of `s` that is ASCII other than zero, eight bytes at a time while it
// can.
inline std::size_t PlainAsciiPrefix(std::string_view s) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  constexpr std::uint64_t kLowBits = 0x0101010101010101ull;
  std::size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    std::uint64_t w;
    std::memcpy(&w, s.data() + i, 8);
    if (((w | ((w - kLowBits) & ~w)) & kHighBits) != 0) break;  // a high or a zero byte
  }
  while (i < s.size() && static_cast<unsigned char>(s[i]) - 1u < 0x7Fu) ++i;
  return i;
}

// True when every byte of `s` is ASCII other than zero: such a text reads the same in code page
// 936, in UTF-8 and in ASCII.
inline bool IsPlainAscii(std::string_view s) { return PlainAsciiPrefix(s) == s.size(); }

// `s` up to (not including) its first zero byte; all of `s` when it holds none.
inline std::string_view UpToFirstZero(std::string_view s) {
  if (s.empty()) return s;
  const void* zero = std::memchr(s.data(), 0, s.size());
  return zero ? s.substr(0, static_cast<std::size_t>(static_cast<const char*>(zero) - s.data()))
              : s;
}

}  // namespace vantrel

#endif  // VANTREL_TEXT_TEXT_CHARS_H_
