#include "match/subject.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "text/codepage.h"

namespace vantrel {
namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
constexpr std::uint64_t kLowBits = 0x0101010101010101ull;

// True when none of the eight bytes in `w` is zero or 0x80 and above.
bool AllPlainAscii(std::uint64_t w) {
  bool hasHigh = (w & kHighBits) != 0;
  bool hasZero = ((w - kLowBits) & ~w & kHighBits) != 0;
  return !hasHigh && !hasZero;
}

// How a byte of 0x80 or above decodes, given the byte after it: one code unit, made from that byte
// alone (a single-byte character, or "?" for a byte that begins no valid character) or from the
// two bytes together.
struct HighByteStep {
  char16_t unit;
  std::uint8_t length;
};

struct HighByteSteps {
  HighByteStep pair[0x80][0x100];
  HighByteStep alone[0x80];  // the byte at the end of the text
};

// Made once from GbkToUtf16Units itself, two bytes at a time, so the pass below decodes exactly as
// it does: a two-byte sequence that gives one code unit is one character; one that gives two
// code units decodes its first byte alone.
std::unique_ptr<HighByteSteps> BuildHighByteSteps() {
  auto steps = std::make_unique<HighByteSteps>();
  for (int b = 0x80; b <= 0xFF; ++b) {
    const char lead = static_cast<char>(b);
    steps->alone[b - 0x80] = {GbkToUtf16Units(std::string_view(&lead, 1)).at(0), 1};
    steps->pair[b - 0x80][0] = steps->alone[b - 0x80];  // a zero byte ends the text
    for (int t = 1; t <= 0xFF; ++t) {
      const char bytes[2] = {lead, static_cast<char>(t)};
      const std::u16string units = GbkToUtf16Units(std::string_view(bytes, 2));
      steps->pair[b - 0x80][t] = {units.at(0),
                                  static_cast<std::uint8_t>(units.size() == 1 ? 2 : 1)};
    }
  }
  return steps;
}

const HighByteSteps& GetHighByteSteps() {
  static const std::unique_ptr<HighByteSteps> steps = BuildHighByteSteps();
  return *steps;
}

// The number of bytes from `p` that are ASCII other than zero, eight at a time while it can.
std::size_t PlainAsciiRun(const unsigned char* p, std::size_t n) {
  std::size_t i = 0;
  while (i + 8 <= n) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    if (!AllPlainAscii(w)) break;
    i += 8;
  }
  while (i < n && p[i] != 0 && p[i] < 0x80) ++i;
  return i;
}

// How the high byte at `i` decodes, given what follows it.
HighByteStep StepAt(const HighByteSteps& steps, const unsigned char* p, std::size_t i,
                    std::size_t n) {
  const unsigned char b = p[i];
  const bool last = i + 1 >= n || p[i + 1] == 0;
  return last ? steps.alone[b - 0x80] : steps.pair[b - 0x80][p[i + 1]];
}

// True when `lead` and `trail` lie in the ranges of a double-byte character.
inline bool LooksLikePair(unsigned char lead, unsigned char trail) {
  return lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
}

// Room for `bytes` bytes, freed with CheckedFree. A large block is asked for in whole huge pages
// where the system has them: the image of a large page is written once, front to back, and one
// fault per 2 MB costs far less than one per 4 KB.
void* AllocateLarge(std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::size_t kHuge = std::size_t{2} << 20;
  if (bytes >= 4 * kHuge) {
    const std::size_t rounded = (bytes + kHuge - 1) / kHuge * kHuge;
    void* p = std::aligned_alloc(kHuge, rounded);
    if (p == nullptr) FatalAllocationFailure(rounded);
    madvise(p, rounded, MADV_HUGEPAGE);
    return p;
  }
#endif
  return CheckedAllocate(bytes);
}

// One pass over the `n` bytes at `p`: ASCII is copied as it is, eight bytes at a time where it
// can; each other character becomes one placeholder, and its code unit goes to `wide`. `image` may
// be `p` itself: a character never gives more image bytes than it has, and every byte is read
// before its place is written. Returns the image's length.
std::size_t WriteImage(const unsigned char* p, std::size_t n, char* image, char16_t* wide) {
  const HighByteSteps& steps = GetHighByteSteps();
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < n) {
    const unsigned char b = p[i];
    if (b < 0x80) {
      if (b == 0) break;
      std::uint64_t w;
      if (i + 8 <= n && (std::memcpy(&w, p + i, 8), AllPlainAscii(w))) {
        std::memcpy(image + j, &w, 8);
        i += 8;
        j += 8;
      } else {
        image[j++] = static_cast<char>(b);
        ++i;
      }
      continue;
    }
    const HighByteStep step = StepAt(steps, p, i, n);
    if (step.unit < 0x80) {
      image[j] = static_cast<char>(step.unit);
    } else {
      image[j] = kImagePlaceholder;
      *wide++ = step.unit;
    }
    ++j;
    // The step's length, but reached by a branch on the two bytes' ranges, which the processor
    // predicts and runs ahead of, instead of waiting on the table for where the next character
    // starts. The table has the last word.
    if (i + 1 < n && LooksLikePair(b, p[i + 1]) && step.length == 2) {
      i += 2;
    } else {
      i += step.length;
    }
  }
  return j;
}

}  // namespace

Subject::Subject(std::string_view gbk, bool withImage) {
  if (gbk.empty()) return;
  if (withImage) {
    MakeImage(gbk);
  } else {
    MakeUnits(gbk);
  }
}

Subject::Subject(Text&& gbk, bool withImage) {
  if (!withImage) {
    MakeUnits(View(gbk));
    return;
  }
  if (gbk.empty()) return;
  ownedImage_ = std::move(gbk);
  wide_.reset(static_cast<char16_t*>(AllocateLarge(ownedImage_.size() * sizeof(char16_t))));
  auto* bytes = reinterpret_cast<unsigned char*>(ownedImage_.data());
  size_ = WriteImage(bytes, ownedImage_.size(), ownedImage_.data(), wide_.get());
  ownedImage_.resize(size_);
  image_ = ownedImage_.data();
}

void Subject::MakeImage(std::string_view gbk) {
  const std::size_t n = gbk.size();
  imageStore_.reset(static_cast<char*>(AllocateLarge(n)));
  // At most one code unit per byte; pages never touched cost no memory.
  wide_.reset(static_cast<char16_t*>(AllocateLarge(n * sizeof(char16_t))));
  size_ = WriteImage(reinterpret_cast<const unsigned char*>(gbk.data()), n, imageStore_.get(),
                     wide_.get());
  image_ = imageStore_.get();
}

void Subject::MakeUnits(std::string_view gbk) {
  const std::size_t n = gbk.size();
  units_.reset(static_cast<char16_t*>(AllocateLarge(n * sizeof(char16_t))));
  char16_t* units = units_.get();
  const HighByteSteps& steps = GetHighByteSteps();
  const auto* p = reinterpret_cast<const unsigned char*>(gbk.data());
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < n) {
    const std::size_t run = PlainAsciiRun(p + i, n - i);
    for (std::size_t k = 0; k < run; ++k) units[j + k] = p[i + k];
    i += run;
    j += run;
    if (i >= n || p[i] == 0) break;
    const HighByteStep step = StepAt(steps, p, i, n);
    units[j] = step.unit;
    i += step.length;
    ++j;
  }
  size_ = j;
}

// The image's ASCII bytes are their own code units; each placeholder takes the next kept unit.
void Subject::UnitsFromImage() const {
  units_.reset(static_cast<char16_t*>(AllocateLarge(size_ * sizeof(char16_t))));
  const char16_t* wide = wide_.get();
  for (std::size_t j = 0; j < size_; ++j) {
    const char c = image_[j];
    units_[j] = c == kImagePlaceholder ? *wide++ : static_cast<char16_t>(c);
  }
}

std::u16string_view Subject::Units() const {
  if (image_) std::call_once(unitsOnce_, [this] { UnitsFromImage(); });
  return {units_.get(), size_};
}

Text Subject::TextOf(std::size_t start, std::size_t length) const {
  if (image_) {
    const std::string_view stretch = Image().substr(start, length);
    if (stretch.find(kImagePlaceholder) == std::string_view::npos)
      return Text(stretch.data(), stretch.size());
  }
  return Utf16UnitsToGbk(Units().substr(start, length));
}

const Text& Subject::GbkText() const {
  std::call_once(gbkOnce_, [this] { gbk_ = Utf16UnitsToGbk(Units()); });
  return gbk_;
}

}  // namespace vantrel
