// The encoding an HTML page declares in a <meta> element near its start, found the way HTML's
// "prescan a byte stream to determine its encoding" finds it: comments and other tags are
// skipped whole, attributes are read as a browser reads them, and only the first 1024 bytes count.
#ifndef VANTREL_NET_META_PRESCAN_H_
#define VANTREL_NET_META_PRESCAN_H_

#include <cstddef>
#include <string_view>

#include "net/encoding_labels.h"

namespace vantrel {

inline constexpr std::size_t kPrescanBytes = 1024;

// The encoding declared by the first <meta charset> or <meta http-equiv="content-type"
// content="...charset=..."> whose label names one, within the first kPrescanBytes of `body`;
// null when there is none. A declared UTF-16 encoding gives UTF-8 (the page was read as ASCII to
// find it, so it cannot be UTF-16), and x-user-defined gives windows-1252.
const Encoding* PrescanForMetaEncoding(std::string_view body);

// The encoding named after "charset=" in a meta element's content attribute `content`, for
// instance "text/html; charset=gb2312"; null when there is none or its label names none.
const Encoding* EncodingFromMetaContent(std::string_view content);

}  // namespace vantrel

#endif  // VANTREL_NET_META_PRESCAN_H_
