// codepage_dump OUTPUT [--system]: writes the code-page 936 conversion of every short input to the
// file OUTPUT, one line a case, so that two platforms' conversions can be compared line by line:
//   d HEX-BYTES -> HEX-UNITS   every lone byte and every two-byte sequence (first byte not zero)
//   e HEX-UNITS -> HEX-BYTES   every code unit alone, a few surrogate sequences, and every
//                              base and combining mark (or two marks) whose conversion differs
//                              from converting the base and marks apart (the composite check)
//   x HEX-UNITS -> HEX-BYTES   every code unit alone and a surrogate pair converted exactly, as
//                              page text is: no best fit, no composite check
// By default the project's own conversions (text/codepage.h) are written; --system writes the
// system's (Windows only), the reference they are held against.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "tests/text/codepage_dump.h"
#include "text/codepage.h"

namespace vantrel::dump {
namespace {

std::u16string ProjectDecode(std::string_view bytes) { return GbkToUtf16Units(bytes); }

std::string ProjectEncode(std::u16string_view units) {
  const Text text = Utf16UnitsToGbk(units);
  return std::string(text.data(), text.size());
}

std::string ProjectEncodeExactly(std::u16string_view units) {
  Text text;
  AppendExactGbk(units, text);
  return std::string(text.data(), text.size());
}

void AppendHex(std::string& out, unsigned value, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out.push_back(' ');
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
    out.push_back(kDigits[(value >> shift) & 0xF]);
}

void AppendUnits(std::string& out, std::u16string_view units) {
  for (char16_t u : units) AppendHex(out, u, 4);
}

void AppendBytes(std::string& out, std::string_view bytes) {
  for (char b : bytes) AppendHex(out, static_cast<unsigned char>(b), 2);
}

void DecodeLine(std::string& out, const Conversions& c, std::string_view bytes) {
  out += "d";
  AppendBytes(out, bytes);
  out += " ->";
  AppendUnits(out, c.decode(bytes));
  out += '\n';
}

void EncodeLine(std::string& out, std::u16string_view units, std::string_view bytes,
                const char* kind = "e") {
  out += kind;
  AppendUnits(out, units);
  out += " ->";
  AppendBytes(out, bytes);
  out += '\n';
}

void DumpDecoding(std::string& out, const Conversions& c) {
  for (int b = 1; b < 0x100; ++b) {
    const char in = static_cast<char>(b);
    DecodeLine(out, c, std::string_view(&in, 1));
  }
  for (int lead = 1; lead < 0x100; ++lead) {
    for (int second = 0; second < 0x100; ++second) {
      const char in[2] = {static_cast<char>(lead), static_cast<char>(second)};
      // A zero second byte ends the text after the first, as a zero-ended text does.
      DecodeLine(out, c, std::string_view(in, second == 0 ? 1 : 2));
    }
  }
}

// The code units that may begin a composite: Latin, Greek, Cyrillic, Latin and Greek extended,
// arrows and mathematical operators (with U+0338), and kana (with the voicing marks).
constexpr struct {
  char16_t first;
  char16_t last;
} kBaseRanges[] = {
    {0x0021, 0x024F}, {0x0370, 0x04FF}, {0x1E00, 0x1FFF}, {0x2190, 0x22FF}, {0x3040, 0x30FF}};

// The combining marks tried after a base.
constexpr struct {
  char16_t first;
  char16_t last;
} kMarkRanges[] = {{0x0300, 0x036F}, {0x3099, 0x309A}};

// The letters tried with two marks (the pinyin vowels and their capitals).
constexpr char16_t kTwoMarkBases[] = u"AEIOUVaeiouv";

template <typename Visit>
void ForEachMark(Visit visit) {
  for (const auto& range : kMarkRanges) {
    for (char16_t m = range.first;; ++m) {
      visit(m);
      if (m == range.last) break;
    }
  }
}

void DumpEncoding(std::string& out, const Conversions& c) {
  std::vector<std::string> single(0x10000);
  for (unsigned u = 1; u < 0x10000; ++u) {
    const char16_t unit = static_cast<char16_t>(u);
    single[u] = c.encode(std::u16string_view(&unit, 1));
    EncodeLine(out, std::u16string_view(&unit, 1), single[u]);
  }
  for (std::u16string_view units : {u"\xD83D\xDE00",
                                    u"\xD83D"
                                    u"a",
                                    u"\xDE00"
                                    u"a",
                                    u"\xD83D\xD83D"})
    EncodeLine(out, units, c.encode(units));
  for (const auto& range : kBaseRanges) {
    for (char16_t base = range.first;; ++base) {
      ForEachMark([&](char16_t mark) {
        const char16_t units[2] = {base, mark};
        const std::string bytes = c.encode(std::u16string_view(units, 2));
        if (bytes != single[base] + single[mark])
          EncodeLine(out, std::u16string_view(units, 2), bytes);
      });
      if (base == range.last) break;
    }
  }
  for (char16_t base : std::u16string_view(kTwoMarkBases)) {
    ForEachMark([&](char16_t first) {
      const char16_t pair[2] = {base, first};
      const std::string pairBytes = c.encode(std::u16string_view(pair, 2));
      ForEachMark([&](char16_t second) {
        const char16_t units[3] = {base, first, second};
        const std::string bytes = c.encode(std::u16string_view(units, 3));
        if (bytes != pairBytes + single[second])
          EncodeLine(out, std::u16string_view(units, 3), bytes);
      });
    });
  }
}

void DumpExactEncoding(std::string& out, const Conversions& c) {
  for (unsigned u = 1; u < 0x10000; ++u) {
    const char16_t unit = static_cast<char16_t>(u);
    EncodeLine(out, std::u16string_view(&unit, 1), c.encodeExactly(std::u16string_view(&unit, 1)),
               "x");
  }
  EncodeLine(out, u"\xD83D\xDE00", c.encodeExactly(u"\xD83D\xDE00"), "x");
}

int Run(int argc, char** argv) {
  const bool system = argc == 3 && std::strcmp(argv[2], "--system") == 0;
  if (argc != 2 && !system) {
    std::fprintf(stderr, "usage: codepage_dump OUTPUT [--system]\n");
    return 2;
  }
  Conversions conversions{ProjectDecode, ProjectEncode, ProjectEncodeExactly};
  if (system && !SystemConversions(conversions)) {
    std::fprintf(stderr, "codepage_dump: this platform has no system conversion (--system)\n");
    return 2;
  }
  std::string out;
  DumpDecoding(out, conversions);
  DumpEncoding(out, conversions);
  DumpExactEncoding(out, conversions);
  std::FILE* file = std::fopen(argv[1], "wb");
  if (file == nullptr) {
    std::fprintf(stderr, "codepage_dump: cannot write %s\n", argv[1]);
    return 1;
  }
  const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
  if (std::fclose(file) != 0 || !written) {
    std::fprintf(stderr, "codepage_dump: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace vantrel::dump

int main(int argc, char** argv) { return vantrel::dump::Run(argc, argv); }
