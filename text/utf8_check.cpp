#include "text/utf8_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <system_error>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

namespace vantrel {
namespace {

// From this size on a text is checked in two halves at once where there are two processors.
constexpr std::size_t kHalvesFrom = std::size_t{1} << 20;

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

constexpr std::size_t kPrefetchAhead = 2048;

// What a block of sixty-four bytes holds.
struct Block {
  // Every byte a first byte asks to be a continuation byte is one, and no other is (the first
  // bytes of the next block's characters aside).
  bool inStep = true;
  bool nonAscii = false;
  // A byte that wants a closer look: 00 (the text ends there), C0 and C1 (overlong), E0 and ED
  // (a narrower second byte), F0..FF (four bytes, or no character at all).
  bool unusual = false;
  std::uint32_t carried = 0;  // continuation bytes asked of the next block
};

// High bytes compare as negative: 0x80 is -128, 0xBF -65, 0xDF -33, 0xEF -17.
Block CheckBlock(const char* p, std::uint32_t carried) {
  Block block;
  __m128i unusual = _mm_setzero_si128();
  for (int k = 0; k < 4; ++k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    const auto continuation =
        static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmplt_epi8(v, _mm_set1_epi8(-64))));
    const auto upToDF =
        static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmplt_epi8(v, _mm_set1_epi8(-32))));
    const auto upToEF =
        static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmplt_epi8(v, _mm_set1_epi8(-16))));
    const std::uint32_t firsts = upToEF & ~continuation;  // C0..EF
    const std::uint32_t threes = upToEF & ~upToDF;        // E0..EF
    const std::uint32_t wanted = carried | firsts << 1 | threes << 2;
    block.inStep = block.inStep && (wanted & 0xFFFF) == continuation;
    block.nonAscii = block.nonAscii || continuation != 0;
    carried = wanted >> 16;
    const __m128i overlong =
        _mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(static_cast<char>(0xFE))),
                       _mm_set1_epi8(static_cast<char>(0xC0)));
    const __m128i narrow = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xE0))),
                                        _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xED))));
    const __m128i fourOrNone = _mm_subs_epu8(v, _mm_set1_epi8(static_cast<char>(0xEF)));
    unusual = _mm_or_si128(unusual, _mm_or_si128(_mm_cmpeq_epi8(v, _mm_setzero_si128()),
                                                 _mm_or_si128(overlong, narrow)));
    unusual = _mm_or_si128(unusual, fourOrNone);
  }
  block.unusual = _mm_movemask_epi8(_mm_cmpeq_epi8(unusual, _mm_setzero_si128())) != 0xFFFF;
  block.carried = carried;
  return block;
}

// The start of the character that holds byte `i`, the text from `floor` to it checked: the last
// byte at or before `i`, and not before `floor`, that is no continuation byte.
std::size_t CharacterStart(std::string_view bytes, std::size_t i, std::size_t floor) {
  while (i > floor && (static_cast<std::uint8_t>(bytes[i]) & 0xC0) == 0x80) --i;
  return i;
}

#endif

// What the check of a stretch found.
struct Verdict {
  bool ok = true;      // well-formed so far
  bool ended = false;  // a zero byte ends the text in the stretch
  bool nonAscii = false;
};

// Checks the characters that start in [from, to), `from` being the start of one; the last one is
// read to its end even past `to`.
Verdict CheckStretch(std::string_view bytes, std::size_t from, std::size_t to) {
  bool nonAscii = false;
  std::size_t i = from;
#if defined(__SSE2__)
  // Blocks of two- and three-byte characters (and ASCII) are checked by their masks alone: every
  // byte that a first byte asks to be a continuation byte is one, and no other byte is. A block
  // holding anything else is checked character by character, and the blocks go on after it.
  std::uint32_t carried = 0;  // continuation bytes the last block asks of this one
  while (i + 64 <= to) {
    // The processor is asked for the bytes well ahead of their turn: its own prefetching, left
    // alone, keeps this loop waiting on memory most of the time.
    _mm_prefetch(bytes.data() + std::min(i + kPrefetchAhead, to - 1), _MM_HINT_T0);
    const Block block = CheckBlock(bytes.data() + i, carried);
    if (block.unusual) {
      const Checked checked =
          CheckCharacters(bytes, CharacterStart(bytes, i, from), i + 64, nonAscii);
      if (!checked.ok || checked.ended) return {checked.ok, checked.ended, nonAscii};
      i = checked.end;
      carried = 0;
      continue;
    }
    if (!block.inStep) return {false, false, nonAscii};
    nonAscii = nonAscii || block.nonAscii;
    carried = block.carried;
    i += 64;
  }
  // The last character goes on past i.
  if (carried != 0) i = CharacterStart(bytes, i - 1, from);
#endif
  const Checked checked = CheckCharacters(bytes, i, to, nonAscii);
  return {checked.ok, checked.ended, nonAscii};
}

}  // namespace

bool IsUtf8WithNonAscii(std::string_view bytes) {
  const std::size_t n = bytes.size();
  if (n < kHalvesFrom || std::thread::hardware_concurrency() < 2) {
    const Verdict whole = CheckStretch(bytes, 0, n);
    return whole.ok && whole.nonAscii;
  }
  // A large text is checked in two halves at once, cut where a character starts.
  std::size_t cut = n / 2;
  while (cut < n && (static_cast<std::uint8_t>(bytes[cut]) & 0xC0) == 0x80) ++cut;
  Verdict second;
  std::thread helper;
  try {
    helper = std::thread([&] { second = CheckStretch(bytes, cut, n); });
  } catch (const std::system_error&) {
    const Verdict whole = CheckStretch(bytes, 0, n);
    return whole.ok && whole.nonAscii;
  }
  const Verdict first = CheckStretch(bytes, 0, cut);
  helper.join();
  if (!first.ok) return false;
  if (first.ended) return first.nonAscii;  // the second half lies past the end of the text
  return second.ok && (first.nonAscii || second.nonAscii);
}

}  // namespace vantrel
