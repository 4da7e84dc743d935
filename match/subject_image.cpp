#include "match/subject_image.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

#include "text/codepage.h"
#include "text/text_chars.h"

namespace vantrel {
namespace {

// How far ahead of a pass over a large text its bytes are asked for.
constexpr std::size_t kPrefetchAhead = 2048;

// From this size on the byte image is written in two halves at once where there are two
// processors.
constexpr std::size_t kHalvesFrom = std::size_t{1} << 20;

// How a byte of 0x80 or above decodes, given the byte after it (0 at the end of the text): one
// code unit, made from that byte alone (a single-byte character, or "?" for a byte that begins no
// valid character) or from the two bytes together.
struct HighByteStep {
  char16_t unit;
  std::uint8_t length;
};

struct HighByteSteps {
  HighByteStep pair[0x80][0x100];
  // True when every two bytes from 0x81..0xFE make one character of a code unit of 0x80 or above,
  // so that a stretch of such bytes that starts a character can be split into pairs blindly.
  bool highPairsAreCharacters = true;
  // For the byte image: the ASCII code units that a high byte gives, alone or with the byte after
  // it ("?" for a byte or pair that is no character).
  std::array<bool, 0x80> asciiUnits{};
  // True when every byte of 0x81..0xFE takes the byte after it, whatever that is (other than the
  // zero that ends the text), and 0x80 and 0xFF stand alone: then where a run of high bytes
  // without 0x80 or 0xFF ends, its length alone tells whether its last byte takes the next one.
  bool runsPairBlindly = true;
};

// Made once from GbkToUtf16Units itself, two bytes at a time, so the pass below decodes exactly as
// it does: a two-byte sequence that gives one code unit is one character; one that gives two
// code units decodes its first byte alone.
std::unique_ptr<HighByteSteps> BuildHighByteSteps() {
  auto steps = std::make_unique<HighByteSteps>();
  for (int b = 0x80; b <= 0xFF; ++b) {
    const char lead = static_cast<char>(b);
    steps->pair[b - 0x80][0] = {GbkToUtf16Units(std::string_view(&lead, 1)).at(0), 1};
    if (steps->pair[b - 0x80][0].unit < 0x80)
      steps->asciiUnits[steps->pair[b - 0x80][0].unit] = true;
    for (int t = 1; t <= 0xFF; ++t) {
      const char bytes[2] = {lead, static_cast<char>(t)};
      const std::u16string units = GbkToUtf16Units(std::string_view(bytes, 2));
      const HighByteStep step{units.at(0), static_cast<std::uint8_t>(units.size() == 1 ? 2 : 1)};
      steps->pair[b - 0x80][t] = step;
      if (step.unit < 0x80) steps->asciiUnits[step.unit] = true;
      if (b >= 0x81 && b <= 0xFE && t >= 0x81 && t <= 0xFE &&
          (step.length != 2 || step.unit < 0x80))
        steps->highPairsAreCharacters = false;
      const bool alone = b == 0x80 || b == 0xFF;
      if (step.length != (alone ? 1 : 2)) steps->runsPairBlindly = false;
    }
  }
  return steps;
}

const HighByteSteps& GetHighByteSteps() {
  static const std::unique_ptr<HighByteSteps> steps = BuildHighByteSteps();
  return *steps;
}

// True when `lead` and `trail` lie in the ranges of a double-byte character.
inline bool LooksLikePair(unsigned char lead, unsigned char trail) {
  return lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
}

// The pass itself. ASCII is copied as it is and double-byte characters of the common ranges are
// split into first and next bytes, sixteen text bytes at a time where the processor has SSE2
// (every x86-64 processor has); everything else goes one character at a time by the table.
template <bool kKeepNext>
class ImageWriter {
 public:
  ImageWriter(const unsigned char* text, std::size_t n, char* image, unsigned char* next)
      : steps_(GetHighByteSteps()), text_(text), n_(n), image_(image), next_(next) {}

  std::size_t Run() {
    while (i_ < n_) {
      const unsigned char b = text_[i_];
      if (b < 0x80) {
        if (b == 0) break;
        if (!AsciiBlock()) image_[j_++] = static_cast<char>(text_[i_++]);
      } else if (!PairBlock()) {
        HighCharacter(b);
      }
    }
    return j_;
  }

 private:
  // One character that starts with the high byte `b`, by the table. The branch on the two bytes'
  // ranges lets the processor run ahead instead of waiting on the table for where the next
  // character starts; the table has the last word.
  void HighCharacter(unsigned char b) {
    const unsigned char t = i_ + 1 < n_ ? text_[i_ + 1] : 0;
    const HighByteStep step = steps_.pair[b - 0x80][t];
    if (step.unit < 0x80) {
      image_[j_++] = static_cast<char>(step.unit);
    } else {
      image_[j_++] = static_cast<char>(b);
      KeepNext(t);
    }
    i_ += LooksLikePair(b, t) && step.length == 2 ? 2 : step.length;
  }

#if defined(__SSE2__)
  // The ASCII other than zero among the next sixteen bytes, up to the first other byte, copied;
  // false when fewer than sixteen bytes are left.
  bool AsciiBlock() {
    if (i_ + 16 > n_) return false;
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text_ + i_));
    const __m128i zero = _mm_cmpeq_epi8(v, _mm_setzero_si128());
    const unsigned others = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(v, zero)));
    if (others == 0) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(image_ + j_), v);
      i_ += 16;
      j_ += 16;
      return true;
    }
    // A partial store could reach text bytes not read yet when the image lies behind the text.
    const auto plain = static_cast<std::size_t>(__builtin_ctz(others));
    for (std::size_t c = 0; c < plain; ++c) image_[j_ + c] = static_cast<char>(text_[i_ + c]);
    i_ += plain;
    j_ += plain;
    return plain > 0;
  }

  // The double-byte characters among the next sixteen bytes while both their bytes lie in
  // 0x81..0xFE: the first bytes go to the image, the second ones to the next bytes. False when
  // none is taken.
  bool PairBlock() {
    if (!steps_.highPairsAreCharacters || i_ + 16 > n_) return false;
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text_ + i_));
    const __m128i shifted = _mm_xor_si128(v, _mm_set1_epi8(static_cast<char>(0x80)));  // 0x01..0x7E
    const __m128i inRange = _mm_and_si128(_mm_cmpgt_epi8(shifted, _mm_setzero_si128()),
                                          _mm_cmplt_epi8(shifted, _mm_set1_epi8(0x7F)));
    const unsigned outside = ~static_cast<unsigned>(_mm_movemask_epi8(inRange)) & 0xFFFF;
    if (outside == 0) {
      const __m128i firsts = _mm_and_si128(v, _mm_set1_epi16(0x00FF));
      const __m128i seconds = _mm_srli_epi16(v, 8);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(image_ + j_), _mm_packus_epi16(firsts, firsts));
      if constexpr (kKeepNext) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(next_ + k_),
                         _mm_packus_epi16(seconds, seconds));
      }
      i_ += 16;
      j_ += 8;
      k_ += 8;
      return true;
    }
    const auto pairs = static_cast<std::size_t>(__builtin_ctz(outside)) / 2;
    for (std::size_t c = 0; c < pairs; ++c) {
      image_[j_++] = static_cast<char>(text_[i_]);
      KeepNext(text_[i_ + 1]);
      i_ += 2;
    }
    return pairs > 0;
  }
#else
  bool AsciiBlock() { return false; }
  bool PairBlock() { return false; }
#endif

  void KeepNext(unsigned char byte) {
    if constexpr (kKeepNext) next_[k_] = byte;
    ++k_;
  }

  const HighByteSteps& steps_;
  const unsigned char* text_;
  std::size_t n_;
  char* image_;
  unsigned char* next_;
  std::size_t i_ = 0;  // text bytes read
  std::size_t j_ = 0;  // image bytes written
  std::size_t k_ = 0;  // next bytes written
};

}  // namespace

std::size_t WriteImage(const unsigned char* text, std::size_t n, char* image, unsigned char* next) {
  return next != nullptr ? ImageWriter<true>(text, n, image, next).Run()
                         : ImageWriter<false>(text, n, image, nullptr).Run();
}

std::size_t WriteUnits(const unsigned char* text, std::size_t n, char16_t* units) {
  const HighByteSteps& steps = GetHighByteSteps();
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < n) {
    const std::size_t run =
        PlainAsciiPrefix(std::string_view(reinterpret_cast<const char*>(text) + i, n - i));
    for (std::size_t c = 0; c < run; ++c) units[j + c] = text[i + c];
    i += run;
    j += run;
    if (i >= n || text[i] == 0) break;
    const HighByteStep step = steps.pair[text[i] - 0x80][i + 1 < n ? text[i + 1] : 0];
    units[j++] = step.unit;
    i += step.length;
  }
  return j;
}

bool ByteImageFits(const std::array<bool, 256>& matchBytes) {
  const HighByteSteps& steps = GetHighByteSteps();
  for (int c = 0; c < 0x80; ++c)
    if (steps.asciiUnits[c] && matchBytes[c]) return false;
  return std::none_of(matchBytes.begin() + 0x80, matchBytes.end(), [](bool m) { return m; });
}

namespace {

// The byte image is written where an ASCII match byte follows a byte of 0x80 or above: only there
// can a second byte pass for a match byte. Every other ASCII byte after a high byte (the blank,
// line break or "<" that most often ends a run of Chinese text) is left as it is without a look at
// the run before it, so a block of sixteen bytes without such a candidate costs a few instructions.
class ByteImageWriter {
 public:
  ByteImageWriter(unsigned char* text, std::size_t n, const std::array<bool, 256>& matchBytes)
      : steps_(GetHighByteSteps()), text_(text), n_(n), matchBytes_(matchBytes) {
    for (int c = 0x7F; c >= 1; --c)
      if (matchBytes[static_cast<std::size_t>(c)]) lowestMember_ = static_cast<char>(c);
    for (int c = 1; c < 0x80; ++c)
      if (matchBytes[static_cast<std::size_t>(c)]) highestMember_ = static_cast<char>(c);
  }

  // Returns the text's length: up to its first zero byte.
  std::size_t Run() {
    std::size_t i = 0;
    bool afterHigh = false;  // the byte before i is 0x80 or above (as the text had it)
#if defined(__SSE2__)
    for (; i + 64 <= n_; i += 64) {
      // The processor is asked for the bytes well ahead of their turn: its own prefetching, left
      // alone, keeps this loop waiting on memory most of the time.
      _mm_prefetch(reinterpret_cast<const char*>(text_) + std::min(i + kPrefetchAhead, n_ - 1),
                   _MM_HINT_T0);
      __m128i v[4];
      std::uint64_t high = 0;
      __m128i least = _mm_set1_epi8(-1);
      for (int k = 0; k < 4; ++k) {
        v[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text_ + i + 16 * k));
        high |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(v[k])))
                << (16 * k);
        least = _mm_min_epu8(least, v[k]);
      }
      // A zero byte ends the text: the last stretch goes byte by byte.
      if (_mm_movemask_epi8(_mm_cmpeq_epi8(least, _mm_setzero_si128())) != 0) break;
      // ASCII bytes right after a high byte, then those of them from the lowest to the highest
      // ASCII match byte.
      std::uint64_t candidates = ~high & (high << 1 | (afterHigh ? 1u : 0u));
      if (candidates != 0) candidates &= InMemberRange(v);
      for (; candidates != 0; candidates &= candidates - 1)
        Settle(i + static_cast<std::size_t>(__builtin_ctzll(candidates)));
      afterHigh = (high >> 63) != 0;
    }
#endif
    for (; i < n_; ++i) {
      const unsigned char b = text_[i];
      if (b == 0) return i;
      if (afterHigh && b < 0x80) Settle(i);
      afterHigh = b >= 0x80;
    }
    return n_;
  }

 private:
#if defined(__SSE2__)
  // The bytes of a block of sixty-four from the lowest to the highest ASCII match byte (high bytes
  // compare as negative).
  std::uint64_t InMemberRange(const __m128i (&v)[4]) const {
    const __m128i belowLowest = _mm_set1_epi8(static_cast<char>(lowestMember_ - 1));
    const __m128i highest = _mm_set1_epi8(highestMember_);
    std::uint64_t in = 0;
    for (int k = 0; k < 4; ++k) {
      const __m128i inRange =
          _mm_andnot_si128(_mm_cmpgt_epi8(v[k], highest), _mm_cmpgt_epi8(v[k], belowLowest));
      in |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(inRange)))
            << (16 * k);
    }
    return in;
  }
#endif

  // `p` holds an ASCII byte right after a run of high bytes. The run starts a character (the byte
  // before it is ASCII, which is a character or the end of one), and so does the place after the
  // last byte settled (a masked byte reads as high now, so the look back stops there). Whether `p`
  // is a second byte then follows from the bytes between: when they hold no byte that stands alone
  // and such runs pair blindly, from their number; else by walking their characters. Each byte is
  // looked at once at most, so the whole is linear in the text.
  void Settle(std::size_t p) {
    if (!matchBytes_[text_[p]]) return;
    std::size_t s = p - 1;
    bool alone = false;
    for (;; --s) {
      alone = alone || text_[s] == 0x80 || text_[s] == 0xFF;
      if (s == settled_ || text_[s - 1] < 0x80) break;
    }
    settled_ = p + 1;
    bool second;
    if (steps_.runsPairBlindly && !alone) {
      second = (p - s) % 2 == 1;
    } else {
      std::size_t x = s;
      while (x < p) x += steps_.pair[text_[x] - 0x80][text_[x + 1]].length;
      second = x == p + 1;
    }
    if (second) text_[p] = 0x80;
  }

  const HighByteSteps& steps_;
  unsigned char* text_;
  std::size_t n_;
  const std::array<bool, 256>& matchBytes_;
  std::size_t settled_ = 0;  // a character starts here, and nothing before it is looked at again
  // The lowest and highest ASCII match bytes; none at all leaves the range empty.
  char lowestMember_ = 1;
  char highestMember_ = 0;
};

}  // namespace

std::size_t WriteByteImage(unsigned char* text, std::size_t n,
                           const std::array<bool, 256>& matchBytes) {
  if (n < kHalvesFrom || std::thread::hardware_concurrency() < 2)
    return ByteImageWriter(text, n, matchBytes).Run();
  // A large text is written in two halves at once, cut after an ASCII byte, where a character
  // starts; the halves touch no byte of each other's.
  std::size_t cut = n / 2;
  while (cut < n && text[cut - 1] >= 0x80) ++cut;
  std::size_t second = 0;
  std::thread helper;
  try {
    helper = std::thread([&] { second = ByteImageWriter(text + cut, n - cut, matchBytes).Run(); });
  } catch (const std::system_error&) {
    return ByteImageWriter(text, n, matchBytes).Run();
  }
  const std::size_t first = ByteImageWriter(text, cut, matchBytes).Run();
  helper.join();
  // A zero byte in the first half ends the text there.
  return first < cut ? first : cut + second;
}

char16_t HighByteUnit(unsigned char high, unsigned char next) {
  return GetHighByteSteps().pair[high - 0x80][next].unit;
}

}  // namespace vantrel
