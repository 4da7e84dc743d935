// The quote marker "#引号" (the byte '#' and the two code-page 936 characters 引号). In the markers
// of the fetcher's marker routines and in a regular-expression pattern, when asked, it stands for
// one double quote, so a caller can write a quote without escaping it.
#ifndef VANTREL_TEXT_QUOTE_MARKER_H_
#define VANTREL_TEXT_QUOTE_MARKER_H_

#include "text/values.h"

namespace vantrel {

// Written as its code-page 936 bytes: converting "#引号" from UTF-8 would make every fetch (whose
// URL routines look for the marker) build the conversion tables of the whole code page.
inline const Text& QuoteMarker() {
  static const Text marker = "#\xD2\xFD\xBA\xC5";
  return marker;
}

}  // namespace vantrel

#endif  // VANTREL_TEXT_QUOTE_MARKER_H_
