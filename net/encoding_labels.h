// The character encodings a web page may be written in, found by the labels pages and servers
// give them ("latin1", "gb2312", "utf-16" and so on), as the WHATWG Encoding Standard's label
// table names them.
#ifndef VANTREL_NET_ENCODING_LABELS_H_
#define VANTREL_NET_ENCODING_LABELS_H_

#include <string_view>

namespace vantrel {

struct Encoding {
  std::string_view name;  // the standard's name, such as "UTF-8", "GBK" or "windows-1252"
  const char* iconvName;  // its name for ConvertToGbk; null for "replacement", "x-user-defined"
  bool asciiCompatible;   // ASCII bytes stand for themselves, in every state of the decoder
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
