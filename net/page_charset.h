// Turning a fetched page into page text (code page 936) by the encoding it is written in, chosen
// the way a browser chooses it (the WHATWG Encoding Standard and HTML's encoding sniffing):
//
//   1. a byte-order mark (UTF-8, UTF-16BE, UTF-16LE) wins over any label;
//   2. else the charset parameter of the response's Content-Type line, when its label names an
//      encoding;
//   3. else a <meta> declaration in the first 1024 bytes (see meta_prescan.h);
//   4. else UTF-8 when the bytes before the first zero byte are well-formed UTF-8 holding a byte of
//      0x80 or above;
//   5. else GBK, code page 936 itself, as BytesToText takes it.
//
// Labels are looked up in the standard's label table (encoding_labels.h): "latin1" and "ascii"
// name windows-1252, "gb2312" and "x-gbk" name GBK; a label that names nothing is ignored.
// Characters without a code-page 936 form become "?"; the page text ends before the first zero
// character.
#ifndef VANTREL_NET_PAGE_CHARSET_H_
#define VANTREL_NET_PAGE_CHARSET_H_

#include <string>
#include <string_view>

#include "net/encoding_labels.h"
#include "text/values.h"

namespace vantrel {

// Where the encoding of a page was learned.
enum class CharsetSource { kByteOrderMark, kContentType, kMeta, kUtf8Bytes, kDefault };

// A few words for people: "byte-order mark", "Content-Type", "meta", "UTF-8 bytes", "default".
std::string_view CharsetSourceName(CharsetSource source);

struct PageCharset {
  const Encoding* encoding = nullptr;  // never null once chosen
  CharsetSource source = CharsetSource::kDefault;
  std::size_t bomBytes = 0;  // the length of the byte-order mark that starts the body
};

// The charset parameter of the last Content-Type line of the raw response headers `rawHeaders`
// (lines separated by "\r\n"), unquoted; empty when that line names none or there is no such line.
std::string ContentTypeCharsetLabel(const Text& rawHeaders);

// The encoding of `body`, received with `rawHeaders`, by the steps above.
PageCharset ChoosePageCharset(std::string_view body, const Text& rawHeaders);

// The page text of `body` decoded as `charset` says; a page taken as it is is returned in the
// same buffer.
Text DecodePageText(Text&& body, const PageCharset& charset);

}  // namespace vantrel

#endif  // VANTREL_NET_PAGE_CHARSET_H_
