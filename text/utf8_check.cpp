#include "text/utf8_check.h"

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vantrel {
namespace {

// Where a character by character check stopped.
struct Checked {
  bool ok = true;       // no ill-formed sequence so far
  bool ended = false;   // a zero byte ends the text there
  std::size_t end = 0;  // the first byte not checked: a character starts there
};

// Checks the characters that start in [from, until), the last one read to its end even past
// `until` (a character starts at `from`); stops at a zero byte.
Checked CheckCharacters(std::string_view bytes, std::size_t from, std::size_t until,
                        bool& nonAscii) {
  const std::size_t n = bytes.size();
  std::size_t i = from;
  while (i < until) {
    const auto b0 = static_cast<std::uint8_t>(bytes[i]);
    if (b0 == 0) return {true, true, i};
    if (b0 < 0x80) {
      ++i;
      continue;
    }
    nonAscii = true;
    std::size_t length = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      length = 3;
      if (b0 == 0xE0) low = 0xA0;   // no overlong forms
      if (b0 == 0xED) high = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      length = 4;
      if (b0 == 0xF0) low = 0x90;   // no overlong forms
      if (b0 == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
      return {false, false, i};
    }
    if (n - i < length) return {false, false, i};
    const auto b1 = static_cast<std::uint8_t>(bytes[i + 1]);
    if (b1 < low || b1 > high) return {false, false, i};
    for (std::size_t k = 2; k < length; ++k) {
      const auto bk = static_cast<std::uint8_t>(bytes[i + k]);
      if (bk < 0x80 || bk > 0xBF) return {false, false, i};
    }
    i += length;
  }
  return {true, false, i};
}

#if defined(__SSE2__)

// One mask bit per byte of a block of sixty-four.
struct BlockMasks {
  std::uint64_t high = 0;          // 80..FF
  std::uint64_t zero = 0;          // 00
  std::uint64_t continuation = 0;  // 80..BF
  std::uint64_t upToDF = 0;        // 80..DF
  std::uint64_t upToEF = 0;        // 80..EF
  // Bytes that want a closer look: C0 and C1 (overlong), E0 and ED (a narrower second byte),
  // F0..FF (four bytes, or no character at all).
  std::uint64_t unusual = 0;
};

std::uint64_t Mask(__m128i bits, int shift) {
  return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(bits))) << shift;
}

// High bytes compare as negative: 0x80 is -128, 0xBF -65, 0xDF -33, 0xEF -17.
BlockMasks MasksOf(const char* p) {
  BlockMasks m;
  for (int k = 0; k < 4; ++k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    const int shift = 16 * k;
    m.high |= Mask(v, shift);
    m.zero |= Mask(_mm_cmpeq_epi8(v, _mm_setzero_si128()), shift);
    const __m128i continuation = _mm_cmplt_epi8(v, _mm_set1_epi8(-64));
    m.continuation |= Mask(continuation, shift);
    m.upToDF |= Mask(_mm_cmplt_epi8(v, _mm_set1_epi8(-32)), shift);
    m.upToEF |= Mask(_mm_cmplt_epi8(v, _mm_set1_epi8(-16)), shift);
    const __m128i overlong = _mm_andnot_si128(continuation, _mm_cmplt_epi8(v, _mm_set1_epi8(-62)));
    const __m128i narrow = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xE0))),
                                        _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xED))));
    const __m128i fourOrNone = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(-17)),
                                             _mm_cmplt_epi8(v, _mm_setzero_si128()));
    m.unusual |= Mask(_mm_or_si128(overlong, _mm_or_si128(narrow, fourOrNone)), shift);
  }
  return m;
}

// The start of the character that holds byte `i`, the text before it checked: the last byte at or
// before `i` that is no continuation byte.
std::size_t CharacterStart(std::string_view bytes, std::size_t i) {
  while (i > 0 && (static_cast<std::uint8_t>(bytes[i]) & 0xC0) == 0x80) --i;
  return i;
}

#endif

}  // namespace

bool IsUtf8WithNonAscii(std::string_view bytes) {
  bool nonAscii = false;
  std::size_t i = 0;
  const std::size_t n = bytes.size();
#if defined(__SSE2__)
  // Blocks of two- and three-byte characters (and ASCII) are checked by their masks alone: every
  // byte that a first byte asks to be a continuation byte is one, and no other byte is. A block
  // holding anything else is checked character by character, and the blocks go on after it.
  std::uint64_t carried = 0;  // continuation bytes the last block asks of this one
  while (i + 64 <= n) {
    const BlockMasks m = MasksOf(bytes.data() + i);
    if ((m.zero | m.unusual) != 0) {
      const std::size_t start = CharacterStart(bytes, i);
      const Checked checked = CheckCharacters(bytes, start, i + 64, nonAscii);
      if (!checked.ok) return false;
      if (checked.ended) return nonAscii;
      i = checked.end;
      carried = 0;
      continue;
    }
    const std::uint64_t twos = m.upToDF & ~m.continuation;
    const std::uint64_t threes = m.upToEF & ~m.upToDF;
    const std::uint64_t wanted = carried | twos << 1 | threes << 1 | threes << 2;
    if (wanted != m.continuation) return false;
    carried = twos >> 63 | threes >> 63 | threes >> 62;
    nonAscii = nonAscii || m.high != 0;
    i += 64;
  }
  if (carried != 0) i = CharacterStart(bytes, i - 1);  // the last character goes on past i
#endif
  const Checked checked = CheckCharacters(bytes, i, n, nonAscii);
  return checked.ok && nonAscii;
}

}  // namespace vantrel
