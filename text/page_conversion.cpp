#include "text/page_conversion.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "text/codepage.h"
#include "text/codepage_platform.h"

namespace vantrel {
namespace {

// About this many bytes are converted at a time: the stretch's code units and its code-page 936
// text are all the room the conversion needs beside the page.
constexpr std::size_t kStretchBytes = std::size_t{256} * 1024;

constexpr char kEscape = '\x1B';

// One past the first byte at or after `from` that `isCut` accepts; the end of `bytes` for none.
template <class IsCut>
std::size_t AfterFirst(std::string_view bytes, std::size_t from, IsCut isCut) {
  for (std::size_t i = from; i < bytes.size(); ++i)
    if (isCut(static_cast<unsigned char>(bytes[i]))) return i + 1;
  return bytes.size();
}

// ISO-2022-JP: the first cut at or after `wanted` in the stretch from `start`, which begins in
// ASCII or with an escape: before an escape, or after a line feed while ASCII is in force.
std::size_t EscapesCut(std::string_view bytes, std::size_t start, std::size_t wanted) {
  bool ascii = true;
  for (std::size_t i = start; i < bytes.size(); ++i) {
    if (bytes[i] == kEscape) {
      if (i >= wanted && i > start) return i;
      const std::string_view sequence = bytes.substr(i + 1, 2);
      if (sequence == "(B") {
        ascii = true;
      } else if (sequence == "(J" || sequence == "(I" || sequence == "$@" || sequence == "$B") {
        ascii = false;
      }
    } else if (bytes[i] == '\n' && ascii && i + 1 >= wanted) {
      return i + 1;
    }
  }
  return bytes.size();
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

char16_t Utf16Unit(std::string_view bytes, std::size_t at, bool bigEndian) {
  const auto a = static_cast<unsigned char>(bytes[at]);
  const auto b = static_cast<unsigned char>(bytes[at + 1]);
  return static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
}

// The end of the stretch that starts at `start`: the first place at or after start +
// kStretchBytes where a cut may fall, or the end of the bytes.
std::size_t StretchEnd(std::string_view bytes, std::size_t start, ByteLayout layout) {
  if (bytes.size() - start <= kStretchBytes) return bytes.size();
  const std::size_t wanted = start + kStretchBytes;
  switch (layout) {
    case ByteLayout::kSingleByte:
      return wanted;
    case ByteLayout::kAsciiSafe:
      return AfterFirst(bytes, wanted - 1, [](unsigned char b) { return b < 0x80; });
    case ByteLayout::kMultiByte:
      return AfterFirst(bytes, wanted - 1, [](unsigned char b) { return b < 0x30; });
    case ByteLayout::kUtf16LE:
    case ByteLayout::kUtf16BE: {
      // The stretch holds whole code units (kStretchBytes is even); a high surrogate takes the
      // unit after it along.
      const bool bigEndian = layout == ByteLayout::kUtf16BE;
      const bool pairGoesOn = IsHighSurrogate(Utf16Unit(bytes, wanted - 2, bigEndian));
      return pairGoesOn ? std::min(wanted + 2, bytes.size()) : wanted;
    }
    case ByteLayout::kEscapes:
      break;
  }
  return EscapesCut(bytes, start, wanted);
}

// UTF-16 code units of `bytes`; a last odd byte is U+FFFD, as a decoder gives it.
void ReadUtf16(std::string_view bytes, bool bigEndian, std::u16string& units) {
  units.clear();
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    units.push_back(Utf16Unit(bytes, i, bigEndian));
  if (bytes.size() % 2 != 0) units.push_back(u'\uFFFD');
}

// The code unit of each byte of a single-byte character set, each byte converted alone: U+FFFD
// for a byte that is no character (or gives more than one unit).
std::array<char16_t, 256> SingleByteUnits(const char* charset) {
  std::array<char16_t, 256> units{};
  for (int b = 0; b < 0x100; ++b) {
    const char byte = static_cast<char>(b);
    const std::optional<std::u16string> one =
        platform::ConvertToUtf16(std::string_view(&byte, 1), charset);
    units[static_cast<std::size_t>(b)] = one && one->size() == 1 ? (*one)[0] : u'\uFFFD';
  }
  return units;
}

void ReadSingleBytes(std::string_view bytes, const std::array<char16_t, 256>& table,
                     std::u16string& units) {
  units.resize(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i)
    units[i] = table[static_cast<unsigned char>(bytes[i])];
}

// Where the converted text goes: over the bytes already read while it fits there, and into a
// buffer of its own from the first stretch that would overtake them.
class TextWriter {
 public:
  explicit TextWriter(Text& page) : page_(page) {}

  // Appends `text`; the bytes before `read` are no longer needed.
  void Append(std::string_view text, std::size_t read) {
    if (!spilled_ && written_ + text.size() <= read) {
      std::memcpy(page_.data() + written_, text.data(), text.size());
      written_ += text.size();
      return;
    }
    if (!spilled_) {
      spilled_ = true;
      // Room for the rest at two bytes a byte, the most any character needs.
      spill_.reserve(written_ + 2 * (page_.size() - read) + text.size());
      spill_.assign(page_.data(), written_);
    }
    spill_.append(text);
  }

  Text Finish() {
    if (spilled_) {
      Text().swap(page_);
      return std::move(spill_);
    }
    page_.resize(written_);
    return std::move(page_);
  }

 private:
  Text& page_;
  std::size_t written_ = 0;
  bool spilled_ = false;
  Text spill_;
};

}  // namespace

std::optional<Text> ConvertPageToGbk(Text&& bytes, std::size_t from, const char* charset,
                                     ByteLayout layout) {
  const bool utf16 = layout == ByteLayout::kUtf16LE || layout == ByteLayout::kUtf16BE;
  if (!utf16 && !platform::ConvertToUtf16(std::string_view(), charset)) return std::nullopt;
  const bool singleBytes = layout == ByteLayout::kSingleByte;
  const std::array<char16_t, 256> table =
      singleBytes ? SingleByteUnits(charset) : std::array<char16_t, 256>{};
  Text page = std::move(bytes);
  const std::string_view view = View(page);
  TextWriter writer(page);
  std::u16string units;
  Text stretchText;
  for (std::size_t start = std::min(from, view.size()); start < view.size();) {
    const std::size_t end = StretchEnd(view, start, layout);
    const std::string_view stretch = view.substr(start, end - start);
    if (utf16) {
      ReadUtf16(stretch, layout == ByteLayout::kUtf16BE, units);
    } else if (singleBytes) {
      ReadSingleBytes(stretch, table, units);
    } else {
      units = platform::ConvertToUtf16(stretch, charset).value_or(std::u16string());
    }
    stretchText.clear();
    const bool goesOn = AppendExactGbk(units, stretchText);
    writer.Append(View(stretchText), end);
    if (!goesOn) break;  // a zero character ends the text
    start = end;
  }
  return writer.Finish();
}

}  // namespace vantrel
