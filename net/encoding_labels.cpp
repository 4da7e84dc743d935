/*
 * Looks encodings up in a fixed table of 40 entries, each pairing an Encoding with all its labels
 * held as one string. EncodingForLabel trims the label, rejects empty or spaced input and lowers
 * it, then scans the entries in table order. EncodingNamed compares the standard name exactly
 * instead. Both return a pointer into the static table, so it stays valid for the program's life,
 * and both return null when nothing matches.
 */
#include "net/encoding_labels.h"

#include <array>
#include <string>

#include "text/text_chars.h"

namespace vantrel {
namespace {

// One row of the table: the encoding a lookup hands out, and every label that leads to it.
struct Entry {
  Encoding encoding;
  std::string_view labels;  // separated by one space, in lower case
};

// The label table of the Encoding Standard, with the iconv name that decodes each encoding.
// Encodings whose decoders differ from iconv's in corners that matter nowhere in a page's
// addresses use iconv's nearest: "ISO-8859-8-I" decodes as ISO-8859-8, "Big5" as Big5-HKSCS,
// "EUC-KR" as code page 949 and "Shift_JIS" as Windows-31J.
const std::array<Entry, 40> kTable = {{
    {{"UTF-8", "UTF-8", ByteLayout::kAsciiSafe},
     "unicode-1-1-utf-8 unicode11utf8 unicode20utf8 utf-8 utf8 x-unicode20utf8"},
    {{"IBM866", "IBM866", ByteLayout::kSingleByte}, "866 cp866 csibm866 ibm866"},
    {{"ISO-8859-2", "ISO-8859-2", ByteLayout::kSingleByte},
     "csisolatin2 iso-8859-2 iso-ir-101 iso8859-2 iso88592 iso_8859-2 iso_8859-2:1987 l2 latin2"},
    {{"ISO-8859-3", "ISO-8859-3", ByteLayout::kSingleByte},
     "csisolatin3 iso-8859-3 iso-ir-109 iso8859-3 iso88593 iso_8859-3 iso_8859-3:1988 l3 latin3"},
    {{"ISO-8859-4", "ISO-8859-4", ByteLayout::kSingleByte},
     "csisolatin4 iso-8859-4 iso-ir-110 iso8859-4 iso88594 iso_8859-4 iso_8859-4:1988 l4 latin4"},
    {{"ISO-8859-5", "ISO-8859-5", ByteLayout::kSingleByte},
     "csisolatincyrillic cyrillic iso-8859-5 iso-ir-144 iso8859-5 iso88595 iso_8859-5 "
     "iso_8859-5:1988"},
    {{"ISO-8859-6", "ISO-8859-6", ByteLayout::kSingleByte},
     "arabic asmo-708 csiso88596e csiso88596i csisolatinarabic ecma-114 iso-8859-6 iso-8859-6-e "
     "iso-8859-6-i iso-ir-127 iso8859-6 iso88596 iso_8859-6 iso_8859-6:1987"},
    {{"ISO-8859-7", "ISO-8859-7", ByteLayout::kSingleByte},
     "csisolatingreek ecma-118 elot_928 greek greek8 iso-8859-7 iso-ir-126 iso8859-7 iso88597 "
     "iso_8859-7 iso_8859-7:1987 sun_eu_greek"},
    {{"ISO-8859-8", "ISO-8859-8", ByteLayout::kSingleByte},
     "csiso88598e csisolatinhebrew hebrew iso-8859-8 iso-8859-8-e iso-ir-138 iso8859-8 iso88598 "
     "iso_8859-8 iso_8859-8:1988 visual"},
    {{"ISO-8859-8-I", "ISO-8859-8", ByteLayout::kSingleByte}, "csiso88598i iso-8859-8-i logical"},
    {{"ISO-8859-10", "ISO-8859-10", ByteLayout::kSingleByte},
     "csisolatin6 iso-8859-10 iso-ir-157 iso8859-10 iso885910 l6 latin6"},
    {{"ISO-8859-13", "ISO-8859-13", ByteLayout::kSingleByte}, "iso-8859-13 iso8859-13 iso885913"},
    {{"ISO-8859-14", "ISO-8859-14", ByteLayout::kSingleByte}, "iso-8859-14 iso8859-14 iso885914"},
    {{"ISO-8859-15", "ISO-8859-15", ByteLayout::kSingleByte},
     "csisolatin9 iso-8859-15 iso8859-15 iso885915 iso_8859-15 l9"},
    {{"ISO-8859-16", "ISO-8859-16", ByteLayout::kSingleByte}, "iso-8859-16"},
    {{"KOI8-R", "KOI8-R", ByteLayout::kSingleByte}, "cskoi8r koi koi8 koi8-r koi8_r"},
    {{"KOI8-U", "KOI8-U", ByteLayout::kSingleByte}, "koi8-ru koi8-u"},
    {{"macintosh", "MACINTOSH", ByteLayout::kSingleByte}, "csmacintosh mac macintosh x-mac-roman"},
    {{"windows-874", "WINDOWS-874", ByteLayout::kSingleByte},
     "dos-874 iso-8859-11 iso8859-11 iso885911 tis-620 windows-874"},
    {{"windows-1250", "WINDOWS-1250", ByteLayout::kSingleByte}, "cp1250 windows-1250 x-cp1250"},
    {{"windows-1251", "WINDOWS-1251", ByteLayout::kSingleByte}, "cp1251 windows-1251 x-cp1251"},
    {{"windows-1252", "WINDOWS-1252", ByteLayout::kSingleByte},
     "ansi_x3.4-1968 ascii cp1252 cp819 csisolatin1 ibm819 iso-8859-1 iso-ir-100 iso8859-1 "
     "iso88591 iso_8859-1 iso_8859-1:1987 l1 latin1 us-ascii windows-1252 x-cp1252"},
    {{"windows-1253", "WINDOWS-1253", ByteLayout::kSingleByte}, "cp1253 windows-1253 x-cp1253"},
    {{"windows-1254", "WINDOWS-1254", ByteLayout::kSingleByte},
     "cp1254 csisolatin5 iso-8859-9 iso-ir-148 iso8859-9 iso88599 iso_8859-9 iso_8859-9:1989 l5 "
     "latin5 windows-1254 x-cp1254"},
    {{"windows-1255", "WINDOWS-1255", ByteLayout::kSingleByte}, "cp1255 windows-1255 x-cp1255"},
    {{"windows-1256", "WINDOWS-1256", ByteLayout::kSingleByte}, "cp1256 windows-1256 x-cp1256"},
    {{"windows-1257", "WINDOWS-1257", ByteLayout::kSingleByte}, "cp1257 windows-1257 x-cp1257"},
    {{"windows-1258", "WINDOWS-1258", ByteLayout::kSingleByte}, "cp1258 windows-1258 x-cp1258"},
    {{"x-mac-cyrillic", "MAC-CYRILLIC", ByteLayout::kSingleByte}, "x-mac-cyrillic x-mac-ukrainian"},
    {{"GBK", "GBK", ByteLayout::kMultiByte},
     "chinese csgb2312 csiso58gb231280 gb2312 gb_2312 gb_2312-80 gbk iso-ir-58 x-gbk"},
    {{"gb18030", "GB18030", ByteLayout::kMultiByte}, "gb18030"},
    {{"Big5", "BIG5-HKSCS", ByteLayout::kMultiByte}, "big5 big5-hkscs cn-big5 csbig5 x-x-big5"},
    {{"EUC-JP", "EUC-JP", ByteLayout::kAsciiSafe}, "cseucpkdfmtjapanese euc-jp x-euc-jp"},
    {{"ISO-2022-JP", "ISO-2022-JP", ByteLayout::kEscapes}, "csiso2022jp iso-2022-jp"},
    {{"Shift_JIS", "WINDOWS-31J", ByteLayout::kMultiByte},
     "csshiftjis ms932 ms_kanji shift-jis shift_jis sjis windows-31j x-sjis"},
    {{"EUC-KR", "CP949", ByteLayout::kMultiByte},
     "cseuckr csksc56011987 euc-kr iso-ir-149 korean ks_c_5601-1987 ks_c_5601-1989 ksc5601 "
     "ksc_5601 windows-949"},
    // A page in "replacement" reads as one U+FFFD whatever its bytes; its layout is never asked.
    {{"replacement", nullptr, ByteLayout::kAsciiSafe},
     "csiso2022kr hz-gb-2312 iso-2022-cn iso-2022-cn-ext iso-2022-kr replacement"},
    {{"UTF-16BE", "UTF-16BE", ByteLayout::kUtf16BE}, "unicodefffe utf-16be"},
    {{"UTF-16LE", "UTF-16LE", ByteLayout::kUtf16LE},
     "csunicode iso-10646-ucs-2 ucs-2 unicode unicodefeff utf-16 utf-16le"},
    {{"x-user-defined", nullptr, ByteLayout::kSingleByte}, "x-user-defined"},
}};

// Strips only TAB, LF, FF, CR and SPACE from both ends. For example, " utf8\n" becomes "utf8",
// while other control bytes stay and then match no label.
std::string_view TrimAsciiWhitespace(std::string_view s) {
  while (!s.empty() && IsAsciiWhitespace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsAsciiWhitespace(s.back())) s.remove_suffix(1);
  return s;
}

// Compares whole space-separated tokens, never substrings. For labels "koi8-ru koi8-u" and label
// "koi8-u", the first token "koi8-ru" fails, 8 bytes are dropped through the space, and "koi8-u"
// matches. A prefix such as "koi8-" never matches "koi8-r".
bool HasLabel(std::string_view labels, std::string_view label) {
  while (!labels.empty()) {
    const std::size_t space = labels.find(' ');
    if (labels.substr(0, space) == label) return true;
    // The last token has no space after it; substr with npos compared it whole, so the walk ends
    // here.
    if (space == std::string_view::npos) break;
    labels.remove_prefix(space + 1);
  }
  return false;
}

}  // namespace

const Encoding* EncodingForLabel(std::string_view label) {
  label = TrimAsciiWhitespace(label);
  // The longest label has 19 bytes; anything longer, or holding a space, names nothing.
  if (label.empty() || label.size() > 32 || label.find(' ') != std::string_view::npos) {
    return nullptr;
  }
  // The view may point into the caller's text, so lowering needs its own copy. For example,
  // "Latin1" becomes "latin1", which the windows-1252 entry holds.
  std::string lowered(label);
  for (char& c : lowered) c = AsciiLower(c);
  // Entries are tried in table order, and the first one holding the label wins.
  for (const Entry& entry : kTable) {
    if (HasLabel(entry.labels, lowered)) return &entry.encoding;
  }
  return nullptr;
}

const Encoding* EncodingNamed(std::string_view name) {
  // Exact, case-sensitive spelling with no trimming. "UTF-8" finds the first entry, but "utf-8"
  // returns null here even though EncodingForLabel accepts it.
  for (const Entry& entry : kTable) {
    if (entry.encoding.name == name) return &entry.encoding;
  }
  return nullptr;
}

}  // namespace vantrel
