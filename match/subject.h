// The subject of a match as the engines see it: the UTF-16 code units of a code-page 936 text and,
// for the linear-time engine, a one-byte-per-code-unit image of them.
//
// In the image every code unit below 0x80 is itself and every other code unit is a byte of 0x80 or
// above (see subject_image.h), so an offset into the image is the offset of the same code unit. No
// ASCII literal, ASCII class or \w \d can match such a byte, with or without case folding; only "."
// and negated classes (\W, \D, [^...]) match it, exactly as they match any non-ASCII code unit.
//
// A subject made with an image keeps the image and, beside it, one byte for each high image byte,
// from which the full code units are put together on first use. So a search that needs nothing but
// the image (the linear engine over an ASCII match) never pays for the two bytes per code unit.
// A subject made without an image holds the code units from the start.
#ifndef VANTREL_MATCH_SUBJECT_H_
#define VANTREL_MATCH_SUBJECT_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "match/found_matches.h"
#include "text/values.h"

namespace vantrel {

// A stretch of the subject; `start` -1 marks a group that took no part in the match.
struct Span {
  std::int32_t start = -1;
  std::int32_t length = 0;
  bool operator==(const Span&) const = default;
};

class Subject {
 public:
  // The subject of `gbk` (up to its first zero byte) as GbkToUtf16Units converts it: the code units
  // alone, for the general engine.
  static Subject OfUnits(std::string_view gbk) { return Subject(gbk, Kind::kUnits); }
  static Subject OfUnits(const char* gbk) { return OfUnits(std::string_view(gbk)); }
  static Subject OfUnits(Text&& gbk) { return Subject(std::move(gbk), Kind::kUnits); }
  // The image for the linear engine, with the non-ASCII code units kept beside it. A text that is
  // not needed afterwards has the image written over its own bytes, so the subject costs no second
  // copy of the page.
  static Subject WithImage(std::string_view gbk) { return Subject(gbk, Kind::kImage); }
  static Subject WithImage(const char* gbk) { return WithImage(std::string_view(gbk)); }
  static Subject WithImage(Text&& gbk) { return Subject(std::move(gbk), Kind::kImage); }
  // A subject for a search whose every match is made of the ASCII bytes `matchBytes` marks and
  // which is asked for nothing but its match texts. It holds nothing but an image made over the
  // text's own bytes: where the code page allows, the text itself with each second byte of a
  // double-byte character that such a match could take for its own turned into a byte of 0x80
  // or above, and then its offsets count bytes of the text; else the image above, with offsets in
  // code units. Either way TextOf reads the stretches the image shows to be ASCII. It has no code
  // units: Units and GbkText are empty, and TextOf of a stretch holding a high byte is empty.
  static Subject ForAsciiMatches(Text&& gbk, const std::array<bool, 256>& matchBytes) {
    return Subject(std::move(gbk), matchBytes);
  }
  // A subject for a search whose every match is ASCII, over text in a character set where every
  // byte below 0x80 is its ASCII character and no other character holds one (UTF-8, ISO-8859-1...):
  // the bytes themselves up to the first zero byte are the image, with offsets in bytes, and no
  // pass over them is needed. Like ForAsciiMatches it has no code units.
  static Subject OfAsciiSafeBytes(Text&& bytes) { return Subject(std::move(bytes)); }

  // The texts of `spans`, matches left to right that do not overlap, of a subject made by
  // ForAsciiMatches or OfAsciiSafeBytes for a search whose every match is ASCII: moved one after
  // another to the front of the subject's own buffer, which the result takes over, so that they
  // cost no memory of their own. The subject is left empty.
  FoundMatches TakeMatchTexts(const std::vector<Span>& spans) &&;

  // Made on first use when the subject has an image; empty for ForAsciiMatches.
  std::u16string_view Units() const;
  // Empty when the subject was made without an image.
  std::string_view Image() const { return {image_, image_ ? size_ : 0}; }
  std::size_t Size() const { return size_; }

  // The code-page 936 form of `length` code units from `start`. A stretch that the image shows to
  // be all ASCII is copied from the image as it is.
  Text TextOf(std::size_t start, std::size_t length) const;

  // Asks the processor to bring the image (or the code units) around code unit `start` into its
  // cache ahead of a TextOf there; it changes nothing.
  void Prefetch(std::size_t start) const;

  // The code-page 936 form of the code units, made on first use and kept.
  const Text& GbkText() const;

 private:
  enum class Kind { kUnits, kImage };
  Subject(std::string_view gbk, Kind kind);
  Subject(Text&& gbk, Kind kind);
  Subject(Text&& gbk, const std::array<bool, 256>& matchBytes);
  explicit Subject(Text&& bytes);
  struct FreeDeleter {
    void operator()(void* p) const noexcept { CheckedFree(p); }
  };
  void MakeImage(const char* gbk, std::size_t n, char* image, bool keepNext);
  void MakeUnits(std::string_view gbk);
  void UnitsFromImage() const;

  const char* image_ = nullptr;  // in imageStore_ or ownedImage_
  std::unique_ptr<char[], FreeDeleter> imageStore_;
  Text ownedImage_;
  std::unique_ptr<unsigned char[], FreeDeleter> next_;  // see subject_image.h
  std::size_t size_ = 0;
  mutable std::once_flag unitsOnce_;
  mutable std::unique_ptr<char16_t[], FreeDeleter> units_;
  mutable std::once_flag gbkOnce_;
  mutable Text gbk_;
};

}  // namespace vantrel

#endif  // VANTREL_MATCH_SUBJECT_H_
