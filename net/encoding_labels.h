// The character encodings a web page may be written in, found by the labels pages and servers
// give them ("latin1", "gb2312", "utf-16" and so on), as the WHATWG Encoding Standard's label
// table names them.
#ifndef VANTREL_NET_ENCODING_LABELS_H_
#define VANTREL_NET_ENCODING_LABELS_H_

#include <string_view>

#include "text/page_conversion.h"

namespace vantrel {

struct Encoding {
  std::string_view name;  // the standard's name, such as "UTF-8", "GBK" or "windows-1252"
  const char* iconvName;  // its name for ConvertToGbk; null for "replacement", "x-user-defined"
  // How its characters are laid out in bytes. ASCII-safe (IsAsciiSafe) where every byte below 0x80
  // is its ASCII character and no other character holds one: UTF-8, EUC-JP and the single-byte
  // sets. "gb2312" names GBK, whose second bytes may be ASCII, and "euc-kr" code page 949: both
  // kMultiByte.
  ByteLayout layout;
};

// TAB, LF, FF, CR and SPACE: the white space of labels and of HTML's attributes.
constexpr bool IsAsciiWhitespace(char c) {
  return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

// The encoding `label` names, with ASCII white space around it trimmed and ASCII letters compared
// without regard to case; null when the label names none (the label is then ignored).
const Encoding* EncodingForLabel(std::string_view label);

// The encoding of that standard name (exact spelling), for instance "UTF-8"; null for none.
const Encoding* EncodingNamed(std::string_view name);

}  // namespace vantrel

#endif  // VANTREL_NET_ENCODING_LABELS_H_
