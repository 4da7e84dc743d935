#include "text/codepage.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "text/codepage_platform.h"
#include "text/text_chars.h"

namespace vantrel {
namespace {

constexpr char16_t kReplacement = u'?';

// Code-page 936 mapping tables, filled once from the platform's converter.
struct Tables {
  // For a lone byte: the code unit, or 0 when the byte begins a double-byte character or is
  // invalid.
  char16_t single[256] = {};
  // For a double-byte character: the code unit at ((lead - 0x80) << 8) | trail, 0 when invalid.
  std::vector<char16_t> pair = std::vector<char16_t>(0x80 * 256, 0);
  // For a code unit: 0 when it has no form; below 0x100 one byte; otherwise lead << 8 | trail.
  std::vector<std::uint16_t> encode = std::vector<std::uint16_t>(0x10000, 0);
  // The combining marks that follow a base in some composite pair.
  std::vector<bool> mark = std::vector<bool>(0x10000, false);
};

// A base character and a combining mark that compose into one character of the code page; the
// conversion to code page 936 writes that character for the two (the composite check). Sorted by
// base, then mark.
struct Composite {
  char16_t base;
  char16_t mark;
  char16_t composed;
};
constexpr Composite kComposites[] = {
#include "text/cp936_composites.inc"
};

// Two-byte codes that Windows maps to the private-use area U+E000..U+E864 (the user-defined areas
// and a few codes of the A2, A6, A8, A9, D7 and FE rows), which not every platform converter
// knows; without them a trail byte such as "A" or "@" would come out as an ASCII character of its
// own. Each run holds `length` consecutive codes of one row mapping to consecutive units.
struct PrivateUseRun {
  std::uint16_t code;
  char16_t unit;
  std::uint16_t length;
};
constexpr PrivateUseRun kPrivateUseRuns[] = {
#include "text/cp936_extra.inc"
};

// Code units that Windows writes as the code of another character (its best fit: a compatibility
// ideograph as its unified ideograph, U+00C1 as the code of U+00E1, U+00DD as "Y"). Taken from
// Windows' own conversion; platform converters write "?" for them.
struct BestFit {
  char16_t unit;
  std::uint16_t code;  // below 0x100: one byte
};
constexpr BestFit kBestFits[] = {
#include "text/cp936_bestfit.inc"
};

// The lone byte FF, which Windows maps to U+F8F5 (and back); 80 is the euro sign on every platform.
constexpr unsigned char kLoneFF = 0xFF;
constexpr char16_t kLoneFFUnit = 0xF8F5;

// The codes Windows adds to what the platform converter decodes.
void AddWindowsOnlyPairs(Tables& t) {
  for (const PrivateUseRun& run : kPrivateUseRuns) {
    for (std::uint16_t k = 0; k < run.length; ++k) {
      const auto code = static_cast<std::uint16_t>(run.code + k);
      t.pair[static_cast<std::size_t>(((code >> 8) - 0x80) << 8 | (code & 0xFF))] =
          static_cast<char16_t>(run.unit + k);
    }
  }
  t.single[kLoneFF] = kLoneFFUnit;
}

// The codes Windows adds to what the platform converter encodes, best fits included.
void AddWindowsOnlyCodes(Tables& t) {
  for (const PrivateUseRun& run : kPrivateUseRuns) {
    for (std::uint16_t k = 0; k < run.length; ++k)
      t.encode[static_cast<char16_t>(run.unit + k)] = static_cast<std::uint16_t>(run.code + k);
  }
  t.encode[kLoneFFUnit] = kLoneFF;
  for (const BestFit& fit : kBestFits) t.encode[fit.unit] = fit.code;
}

void AddCompositeMarks(Tables& t) {
  for (const Composite& c : kComposites) {
    if (t.encode[c.composed] != 0) t.mark[c.mark] = true;
  }
}

// The character `base` and `mark` compose into, when the code page holds it; 0 otherwise.
char16_t Composed(const Tables& t, char16_t base, char16_t mark) {
  const auto* end = std::end(kComposites);
  const auto* found =
      std::lower_bound(std::begin(kComposites), end, Composite{base, mark, 0},
                       [](const Composite& a, const Composite& b) {
                         return a.base != b.base ? a.base < b.base : a.mark < b.mark;
                       });
  if (found == end || found->base != base || found->mark != mark) return 0;
  return t.encode[found->composed] != 0 ? found->composed : 0;
}

// The decoding half of the tables: what each lone byte and each two-byte sequence decodes to.
std::unique_ptr<Tables> BuildDecoding() {
  auto t = std::make_unique<Tables>();
  for (int b = 0; b < 0x80; ++b) t->single[b] = static_cast<char16_t>(b);
  platform::Cp936Converter converter;
  if (!converter.Usable()) return t;  // only ASCII maps; everything else becomes "?"
  for (int b = 0x80; b < 0x100; ++b) {
    const char in = static_cast<char>(b);
    t->single[b] = converter.Decode(std::string_view(&in, 1));
  }
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    if (t->single[lead] != 0) continue;
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      t->pair[static_cast<std::size_t>((lead - 0x80) << 8 | trail)] =
          converter.Decode(std::string_view(in, 2));
    }
  }
  AddWindowsOnlyPairs(*t);
  return t;
}

// The encoding half: the code of each code unit, and the marks of the composite check.
void BuildEncoding(Tables& t) {
  for (int b = 0; b < 0x80; ++b)
    t.encode[static_cast<std::size_t>(b)] = static_cast<std::uint16_t>(b);
  platform::Cp936Converter converter;
  if (!converter.Usable()) return;
  for (int u = 0x80; u < 0x10000; ++u) {
    if (u >= 0xD800 && u <= 0xDFFF) continue;
    unsigned char out[2];
    std::size_t n = converter.Encode(static_cast<char16_t>(u), out);
    if (n == 1) t.encode[static_cast<std::size_t>(u)] = out[0];
    if (n == 2)
      t.encode[static_cast<std::size_t>(u)] = static_cast<std::uint16_t>(out[0] << 8 | out[1]);
  }
  AddWindowsOnlyCodes(t);
  AddCompositeMarks(t);
}

// The tables, each half made on its first use: a page searched as code-page 936 text needs only
// the decoding half, and most texts converted are ASCII, which needs neither. Each half is some
// hundred thousand calls of the platform's converter, a few milliseconds.
Tables& SharedTables() {
  static const std::unique_ptr<Tables> tables = BuildDecoding();
  return *tables;
}

const Tables& DecodingTables() { return SharedTables(); }

const Tables& EncodingTables() {
  static std::once_flag encodingBuilt;
  Tables& t = SharedTables();
  std::call_once(encodingBuilt, [&t] { BuildEncoding(t); });
  return t;
}

// Decodes `gbk`, which holds no zero byte, into `out`, which has room for gbk.size() units.
// Returns the number of units written.
std::size_t DecodeInto(std::string_view gbk, char16_t* out) {
  const Tables& t = DecodingTables();
  const auto* p = reinterpret_cast<const unsigned char*>(gbk.data());
  const std::size_t n = gbk.size();
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < n) {
    unsigned char b = p[i];
    if (b < 0x80) {
      out[j++] = b;
      ++i;
      continue;
    }
    if (char16_t s = t.single[b]; s != 0) {
      out[j++] = s;
      ++i;
      continue;
    }
    // A lead byte takes the byte after it, whatever it is: a pair that is no character is one
    // replacement. At the end of the text it is a replacement alone.
    if (i + 1 < n) {
      const char16_t u = t.pair[static_cast<std::size_t>((b - 0x80) << 8 | p[i + 1])];
      out[j++] = u != 0 ? u : kReplacement;
      i += 2;
      continue;
    }
    out[j++] = kReplacement;
    ++i;
  }
  return j;
}

// Appends a code of the code page: one byte below 0x100, lead and trail byte above; 0 (no form)
// as "?".
void PushCode(std::uint16_t code, Text& out) {
  if (code == 0) {
    out.push_back('?');
  } else if (code < 0x100) {
    out.push_back(static_cast<char>(code));
  } else {
    out.push_back(static_cast<char>(code >> 8));
    out.push_back(static_cast<char>(code & 0xFF));
  }
}

// Encodes code units up to the first zero unit, appending to `out`. A base character followed by
// a combining mark that together compose into a character of the code page becomes that
// character; a second mark after them is a character of its own.
void EncodeInto(std::u16string_view units, Text& out) {
  const Tables* tables = nullptr;  // fetched at the first unit beyond ASCII
  const std::size_t n = units.size();
  for (std::size_t i = 0; i < n; ++i) {
    char16_t u = units[i];
    const bool highNext = i + 1 < n && units[i + 1] >= 0x80;
    if ((u >= 0x80 || highNext) && tables == nullptr) tables = &EncodingTables();
    if (highNext && tables->mark[units[i + 1]]) {
      if (const char16_t composed = Composed(*tables, u, units[i + 1]); composed != 0) {
        u = composed;
        ++i;
      }
    }
    if (u < 0x80) {
      if (u == 0) break;
      out.push_back(static_cast<char>(u));
      continue;
    }
    // Surrogates have no form (each unit of a pair is a "?" of its own); encode[] holds none.
    PushCode(tables->encode[u], out);
  }
}

// True when code-page 936 `code` (below 0x100: one byte) reads back as `unit`: the code page holds
// the unit exactly, and the code is no best fit.
bool ReadsBackAs(const Tables& t, std::uint16_t code, char16_t unit) {
  if (code < 0x100) return t.single[code] == unit;
  return t.pair[static_cast<std::size_t>(((code >> 8) - 0x80) << 8 | (code & 0xFF))] == unit;
}

// Writes units as UTF-16LE into a fresh Bytes value, with room for `extraZeroUnits` zero units.
Bytes UnitsToBytes(const std::u16string& units, std::size_t extraZeroUnits) {
  std::uint64_t size = 2 * (static_cast<std::uint64_t>(units.size()) + extraZeroUnits);
  if (size > static_cast<std::uint64_t>(kMaxValueSize)) FatalAllocationFailure(size);
  Bytes bytes(static_cast<std::size_t>(size), 0);
  if (units.empty()) return bytes;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(bytes.data(), units.data(), units.size() * 2);
  } else {
    for (std::size_t i = 0; i < units.size(); ++i) {
      bytes[2 * i] = static_cast<std::uint8_t>(units[i] & 0xFF);
      bytes[2 * i + 1] = static_cast<std::uint8_t>(units[i] >> 8);
    }
  }
  return bytes;
}

}  // namespace

std::u16string GbkToUtf16Units(std::string_view gbk) {
  const std::string_view text = UpToFirstZero(gbk);
  std::u16string units;
  units.resize(text.size());
  units.resize(DecodeInto(text, units.data()));
  return units;
}

Text Utf16UnitsToGbk(std::u16string_view units) {
  Text out;
  out.reserve(units.size());
  EncodeInto(units, out);
  return out;
}

Bytes GbkToUtf16(const Text& text) {
  const std::string_view view = UpToFirstZero(View(text));
  if (view.empty()) return Bytes();
  return UnitsToBytes(GbkToUtf16Units(view), 1);
}

Bytes GbkToUtf16Bytes(const Text& text, bool dropTerminator) {
  const std::string_view view = UpToFirstZero(View(text));
  if (view.empty()) return Bytes();
  return UnitsToBytes(GbkToUtf16Units(view), dropTerminator ? 0 : 1);
}

Text Utf16ToGbk(const Bytes& bytes) {
  std::size_t units = bytes.size() / 2;
  std::u16string data(units, u'\0');
  for (std::size_t i = 0; i < units; ++i)
    data[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  return Utf16UnitsToGbk(data);
}

bool AppendExactGbk(std::u16string_view units, Text& out) {
  const Tables* tables = nullptr;  // fetched at the first unit beyond ASCII
  for (const char16_t u : units) {
    if (u < 0x80) {
      if (u == 0) return false;
      out.push_back(static_cast<char>(u));
      continue;
    }
    if (tables == nullptr) tables = &EncodingTables();
    const std::uint16_t code = tables->encode[u];
    PushCode(code != 0 && ReadsBackAs(*tables, code, u) ? code : 0, out);
  }
  return true;
}

Text GbkFromUtf8(std::string_view utf8) { return ConvertToGbk(utf8, "UTF-8").value_or(Text()); }

std::string GbkToUtf8(std::string_view gbk) { return platform::Utf16ToUtf8(GbkToUtf16Units(gbk)); }

std::optional<Text> ConvertToGbk(std::string_view bytes, const char* charset) {
  const std::optional<std::u16string> units = platform::ConvertToUtf16(bytes, charset);
  if (!units) return std::nullopt;
  Text out;
  out.reserve(units->size());
  AppendExactGbk(*units, out);
  return out;
}

}  // namespace vantrel
