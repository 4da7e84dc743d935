// Code-page 936 and character-set conversion over iconv (glibc's CP936).
#include <iconv.h>

#include <cerrno>
#include <vector>

#include "text/codepage_platform.h"

namespace vantrel::platform {
namespace {

// One open iconv descriptor, closed when the holder goes.
class IconvHolder {
 public:
  // iconv_open returns (iconv_t)-1 when the pair of character sets is unknown, and the holder
  // keeps that value as it is; Open tests for it, and the destructor closes only a real
  // descriptor.
  IconvHolder(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~IconvHolder() {
    if (Open()) iconv_close(cd_);
  }
  IconvHolder(const IconvHolder&) = delete;
  IconvHolder& operator=(const IconvHolder&) = delete;

  bool Open() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t Get() const { return cd_; }

 private:
  iconv_t cd_;
};

// Converts one complete short sequence from a fresh shift state; returns the output length, or -1
// when iconv rejects the sequence or leaves part of it.
int ConvertOne(const IconvHolder& cd, const char* in, std::size_t inLength, char* out,
               std::size_t outSize) {
  // A call with null input resets the descriptor's shift state, so each sequence converts alone
  // whatever the last call on the shared descriptor left.
  iconv(cd.Get(), nullptr, nullptr, nullptr, nullptr);
  char* inPtr = const_cast<char*>(in);
  char* outPtr = out;
  std::size_t inLeft = inLength;
  std::size_t outLeft = outSize;
  if (iconv(cd.Get(), &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
      inLeft != 0)
    return -1;
  return static_cast<int>(outSize - outLeft);
}

// Runs `cd` over all of `in`, growing `out` as needed; each input unit of `unitSize` bytes that
// iconv rejects (invalid or incomplete) becomes the `replacement` bytes and the conversion goes on
// with the next unit.
std::size_t ConvertAll(const IconvHolder& cd, std::string_view in, std::size_t unitSize,
                       std::vector<char>& out, std::string_view replacement) {
  char* inPtr = const_cast<char*>(in.data());
  std::size_t inLeft = in.size();
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  while (inLeft > 0) {
    // A result other than -1 means iconv took all the input, so the loop ends.
    if (iconv(cd.Get(), &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) break;
    // Grows when iconv ran out of room or too little is left for the replacement plus a margin.
    // The size goes to twice plus 16 (48 bytes → 112), and the pointers are rebuilt because resize
    // may move the buffer. The failed call is then retried.
    if (errno == E2BIG || outLeft < replacement.size() + 4) {
      std::size_t used = out.size() - outLeft;
      out.resize(out.size() * 2 + 16);
      outPtr = out.data() + used;
      outLeft = out.size() - used;
      continue;
    }
    for (char c : replacement) *outPtr++ = c;
    outLeft -= replacement.size();
    // Steps over one rejected unit, or over fewer bytes when the input ends inside one (a final
    // odd byte of UTF-16LE input with unitSize 2).
    std::size_t skip = inLeft < unitSize ? inLeft : unitSize;
    inPtr += skip;
    inLeft -= skip;
  }
  return out.size() - outLeft;
}

}  // namespace

struct Cp936Converter::State {
  // These two descriptors live as long as the converter; ConvertOne resets their state before each
  // use.
  IconvHolder toUnicode{"UTF-16LE", "CP936"};
  IconvHolder fromUnicode{"CP936", "UTF-16LE"};
};

Cp936Converter::Cp936Converter() : state_(std::make_unique<State>()) {}
Cp936Converter::~Cp936Converter() = default;

bool Cp936Converter::Usable() const {
  return state_->toUnicode.Open() && state_->fromUnicode.Open();
}

char16_t Cp936Converter::Decode(std::string_view bytes) {
  if (!Usable()) return 0;
  unsigned char out[8];
  if (ConvertOne(state_->toUnicode, bytes.data(), bytes.size(), reinterpret_cast<char*>(out),
                 sizeof out) != 2)
    return 0;
  // The output is UTF-16LE, so out[0] is the low byte.
  return static_cast<char16_t>(out[0] | out[1] << 8);
}

std::size_t Cp936Converter::Encode(char16_t unit, unsigned char out[2]) {
  if (!Usable()) return 0;
  // The code unit as UTF-16LE bytes, low byte first, to match the descriptor's source set.
  char in[2] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
  char buffer[8];
  int n = ConvertOne(state_->fromUnicode, in, 2, buffer, sizeof buffer);
  // A unit iconv cannot convert gives -1 from ConvertOne and so 0 here.
  if (n != 1 && n != 2) return 0;
  for (int i = 0; i < n; ++i) out[i] = static_cast<unsigned char>(buffer[i]);
  return static_cast<std::size_t>(n);
}

std::optional<std::u16string> ConvertToUtf16(std::string_view bytes, const char* charset) {
  IconvHolder cd("UTF-16LE", charset);
  if (!cd.Open()) return std::nullopt;
  // Two bytes per input byte plus 16 is the first guess; ConvertAll grows it when needed.
  std::vector<char> out(2 * bytes.size() + 16);
  // The replacement is U+FFFD in UTF-16LE, one for each rejected input byte (unitSize 1).
  std::size_t used = ConvertAll(cd, bytes, 1, out, "\xFD\xFF");
  // Output comes in whole two-byte units, so used/2 counts them.
  std::u16string units(used / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(static_cast<unsigned char>(out[2 * i]) |
                                     static_cast<unsigned char>(out[2 * i + 1]) << 8);
  return units;
}

std::string Utf16ToUtf8(std::u16string_view units) {
  IconvHolder cd("UTF-8", "UTF-16LE");
  std::string in(units.size() * 2, '\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    in[2 * i] = static_cast<char>(units[i] & 0xFF);
    in[2 * i + 1] = static_cast<char>(units[i] >> 8);
  }
  if (!cd.Open()) return {};
  // One code unit needs at most three UTF-8 bytes, and a pair needs four.
  std::vector<char> out(units.size() * 3 + 16);
  // Each rejected two-byte unit becomes U+FFFD in UTF-8.
  std::size_t used = ConvertAll(cd, in, 2, out, "\xEF\xBF\xBD");
  return std::string(out.data(), used);
}

}  // namespace vantrel::platform
