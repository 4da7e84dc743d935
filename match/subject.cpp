#include "match/subject.h"

#include <cstring>
#include <utility>

#include "match/subject_image.h"
#include "text/codepage.h"
#include "text/memory_advice.h"
#include "text/text_chars.h"

namespace vantrel {
namespace {

// Room for `bytes` bytes, freed with CheckedFree. A large block is asked for in whole huge pages
// where the system has them: the image of a large page is written once, front to back, and one
// fault per 2 MB costs far less than one per 4 KB.
void* AllocateLarge(std::size_t bytes) {
  if (bytes >= 4 * kHugePageBytes) {
    if (void* p = AllocateHugePages(bytes)) return p;
  }
  return CheckedAllocate(bytes);
}

}  // namespace

Subject::Subject(std::string_view gbk, Kind kind) {
  if (gbk.empty()) return;
  if (kind == Kind::kImage) {
    imageStore_.reset(static_cast<char*>(AllocateLarge(gbk.size())));
    MakeImage(gbk.data(), gbk.size(), imageStore_.get(), true);
  } else {
    MakeUnits(gbk);
  }
}

Subject::Subject(Text&& gbk, Kind kind) {
  if (kind == Kind::kUnits) {
    MakeUnits(View(gbk));
    return;
  }
  if (gbk.empty()) return;
  ownedImage_ = std::move(gbk);
  MakeImage(ownedImage_.data(), ownedImage_.size(), ownedImage_.data(), true);
  ownedImage_.resize(size_);
  image_ = ownedImage_.data();
}

Subject::Subject(Text&& gbk, const std::array<bool, 256>& matchBytes) {
  if (gbk.empty()) return;
  ownedImage_ = std::move(gbk);
  char* text = ownedImage_.data();
  if (ByteImageFits(matchBytes)) {
    size_ = WriteByteImage(reinterpret_cast<unsigned char*>(text), ownedImage_.size(), matchBytes);
  } else {
    MakeImage(text, ownedImage_.size(), text, false);
  }
  ownedImage_.resize(size_);
  image_ = ownedImage_.data();
}

Subject::Subject(Text&& bytes) {
  if (bytes.empty()) return;
  ownedImage_ = std::move(bytes);
  size_ = UpToFirstZero(View(ownedImage_)).size();
  image_ = ownedImage_.data();
}

// No stretch lies before the place it moves to, and nothing is read after it is written over.
FoundMatches Subject::TakeMatchTexts(const std::vector<Span>& spans) && {
  Text image = std::move(ownedImage_);
  image_ = nullptr;
  size_ = 0;
  std::vector<std::uint32_t> ends;
  ends.reserve(spans.size());
  char* data = image.data();
  std::size_t written = 0;
  for (const Span& span : spans) {
    const auto length = static_cast<std::size_t>(span.length);
    std::memmove(data + written, data + span.start, length);
    written += length;
    ends.push_back(static_cast<std::uint32_t>(written));
  }
  image.resize(written);
  return FoundMatches::Found(std::move(image), std::move(ends));
}

// At most one next byte per text byte; the pages of it never touched cost no memory.
void Subject::MakeImage(const char* gbk, std::size_t n, char* image, bool keepNext) {
  if (keepNext) next_.reset(static_cast<unsigned char*>(AllocateLarge(n)));
  size_ = WriteImage(reinterpret_cast<const unsigned char*>(gbk), n, image, next_.get());
  image_ = image;
}

void Subject::MakeUnits(std::string_view gbk) {
  units_.reset(static_cast<char16_t*>(AllocateLarge(gbk.size() * sizeof(char16_t))));
  size_ = WriteUnits(reinterpret_cast<const unsigned char*>(gbk.data()), gbk.size(), units_.get());
}

// The image's ASCII bytes are their own code units; each high byte takes the next of the next
// bytes. A subject made for ASCII matches has no next bytes, and so no code units.
void Subject::UnitsFromImage() const {
  if (!next_) return;
  units_.reset(static_cast<char16_t*>(AllocateLarge(size_ * sizeof(char16_t))));
  const unsigned char* next = next_.get();
  for (std::size_t j = 0; j < size_; ++j) {
    const char c = image_[j];
    units_[j] = IsHighImageByte(c) ? HighByteUnit(static_cast<unsigned char>(c), *next++)
                                   : static_cast<char16_t>(c);
  }
}

std::u16string_view Subject::Units() const {
  if (image_) std::call_once(unitsOnce_, [this] { UnitsFromImage(); });
  return {units_.get(), units_ ? size_ : 0};
}

Text Subject::TextOf(std::size_t start, std::size_t length) const {
  if (image_) {
    const std::string_view stretch = Image().substr(start, length);
    if (IsPlainAscii(stretch)) return Text(stretch.data(), stretch.size());
  }
  const std::u16string_view units = Units();
  if (start >= units.size()) return Text();
  return Utf16UnitsToGbk(units.substr(start, length));
}

void Subject::Prefetch(std::size_t start) const {
  if (start >= size_) return;
#if defined(__GNUC__)
  if (image_) {
    __builtin_prefetch(image_ + start);
  } else {
    __builtin_prefetch(units_.get() + start);
  }
#endif
}

const Text& Subject::GbkText() const {
  std::call_once(gbkOnce_, [this] { gbk_ = Utf16UnitsToGbk(Units()); });
  return gbk_;
}

}  // namespace vantrel
