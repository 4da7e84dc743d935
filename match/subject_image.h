// The one-byte image of a code-page 936 text, written in one pass, and the code units read back
// from it.
//
// The image holds one byte per UTF-16 code unit of the text: a code unit below 0x80 is itself; any
// other code unit is the first byte of its character in the text, which is always 0x80 or above.
// Beside the image, each of those high image bytes has, in order, one "next" byte: the text's byte
// that followed it (0 at the end of the text). The high byte and its next byte together decide the
// character's code unit exactly as the plain conversion does, so the image and the next bytes
// together hold the whole text, at one byte per ASCII character and two per other character.
#ifndef VANTREL_MATCH_SUBJECT_IMAGE_H_
#define VANTREL_MATCH_SUBJECT_IMAGE_H_

#include <array>
#include <cstddef>

namespace vantrel {

// Writes the image of the `n` bytes at `text` (up to its first zero byte) to `image` and the next
// bytes to `next`; each needs room for `n` bytes. With `next` null the next bytes are only counted.
// `image` may be `text` itself: a character never gives more image bytes than it has, and every
// byte is read before its place is written. Returns the image's length.
std::size_t WriteImage(const unsigned char* text, std::size_t n, char* image, unsigned char* next);

// Writes the code units of the `n` bytes at `text` (up to its first zero byte) to `units`, which
// needs room for `n` of them, as GbkToUtf16Units does; returns their number.
std::size_t WriteUnits(const unsigned char* text, std::size_t n, char16_t* units);

// The byte image for a search whose every match is made of the ASCII bytes `matchBytes` marks:
// the text as it is, but for each ASCII second byte of a two-byte sequence that is one of those
// bytes, which becomes 0x80. Such a search finds the same matches in it as in the image above
// (every match lies within a run of the marked bytes, and the runs are the same), at byte offsets
// instead of code-unit offsets. ByteImageFits says whether code page 936 as this system decodes
// it allows that for `matchBytes`: no byte or two-byte sequence beginning with a byte of 0x80 or
// above may decode to an ASCII code unit ("?" for one that is no character) among `matchBytes`.
bool ByteImageFits(const std::array<bool, 256>& matchBytes);
// Writes the byte image over the `n` bytes at `text` up to the first zero byte; returns its length.
std::size_t WriteByteImage(unsigned char* text, std::size_t n,
                           const std::array<bool, 256>& matchBytes);

// The code unit of the character whose first byte `high` (0x80 or above) was followed by `next`.
char16_t HighByteUnit(unsigned char high, unsigned char next);

// True when `c` stands in the image for a code unit of 0x80 or above.
constexpr bool IsHighImageByte(char c) { return static_cast<unsigned char>(c) >= 0x80; }

}  // namespace vantrel

#endif  // VANTREL_MATCH_SUBJECT_IMAGE_H_
