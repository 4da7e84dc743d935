#include "net/page_charset.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "net/marker.h"
#include "net/meta_prescan.h"
#include "text/codepage.h"
#include "text/text_chars.h"
#include "text/text_ops.h"

namespace vantrel {
namespace {

// The value of parameter `name` (lower case) in a MIME type such as "text/html; charset=gbk".
std::string MimeParameter(std::string_view mimeType, std::string_view name) {
  const TextArray parts = SplitText(mimeType, ";");
  for (int i = 2; i <= parts.Count(); ++i) {
    const std::string_view part = View(parts[i]);
    const std::size_t equals = part.find('=');
    if (equals == std::string_view::npos) continue;
    if (View(ToLowerCase(TrimBothEnds(part.substr(0, equals)))) != name) continue;
    std::string value(View(TrimBothEnds(part.substr(equals + 1))));
    if (!value.empty() && value.front() == '"') {
      const std::size_t close = value.find('"', 1);
      value = value.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    }
    return value;
  }
  return {};
}

// The encoding named by the byte-order mark at the start of `body`, with the mark's length; none
// when the body starts with no mark.
std::optional<PageCharset> ByteOrderMark(std::string_view body) {
  const CharsetSource source = CharsetSource::kByteOrderMark;
  if (body.starts_with("\xEF\xBB\xBF")) return PageCharset{EncodingNamed("UTF-8"), source, 3};
  if (body.starts_with("\xFE\xFF")) return PageCharset{EncodingNamed("UTF-16BE"), source, 2};
  if (body.starts_with("\xFF\xFE")) return PageCharset{EncodingNamed("UTF-16LE"), source, 2};
  return std::nullopt;
}

bool IsAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// True when `bytes` up to its first zero byte is well-formed UTF-8 (no overlong forms, surrogates
// or values above U+10FFFF) and holds at least one byte of 0x80 or above.
bool IsUtf8WithNonAscii(std::string_view bytes) {
  bool nonAscii = false;
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  while (i < n) {
    const auto b0 = static_cast<std::uint8_t>(bytes[i]);
    if (b0 == 0) break;  // the text ends at a zero byte
    if (b0 < 0x80) {
      ++i;
      continue;
    }
    nonAscii = true;
    std::size_t length = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      length = 3;
      if (b0 == 0xE0) low = 0xA0;   // no overlong forms
      if (b0 == 0xED) high = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      length = 4;
      if (b0 == 0xF0) low = 0x90;   // no overlong forms
      if (b0 == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
      return false;
    }
    if (n - i < length) return false;
    const auto b1 = static_cast<std::uint8_t>(bytes[i + 1]);
    if (b1 < low || b1 > high) return false;
    for (std::size_t k = 2; k < length; ++k) {
      const auto bk = static_cast<std::uint8_t>(bytes[i + k]);
      if (bk < 0x80 || bk > 0xBF) return false;
    }
    i += length;
  }
  return nonAscii;
}

// x-user-defined: ASCII bytes stand for themselves, the others for private-use characters that
// code page 936 has no form for.
Text DecodeUserDefined(std::string_view bytes) {
  Text out(UpToFirstZero(bytes).size(), '?');
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) out[i] = bytes[i];
  }
  return out;
}

}  // namespace

std::string_view CharsetSourceName(CharsetSource source) {
  switch (source) {
    case CharsetSource::kByteOrderMark:
      return "byte-order mark";
    case CharsetSource::kContentType:
      return "Content-Type";
    case CharsetSource::kMeta:
      return "meta";
    case CharsetSource::kUtf8Bytes:
      return "UTF-8 bytes";
    case CharsetSource::kDefault:
      break;
  }
  return "default";
}

std::string ContentTypeCharsetLabel(const Text& rawHeaders) {
  std::string label;
  for (const Text& line : SplitText(View(rawHeaders), "\r\n")) {
    // The last Content-Type line speaks for the body, even when it names no charset.
    if (View(ToLowerCase(TextLeft(View(line), 13))) == "content-type:") {
      label = MimeParameter(View(TextAfterColon(line)), "charset");
    }
  }
  return label;
}

PageCharset ChoosePageCharset(std::string_view body, const Text& rawHeaders) {
  if (const std::optional<PageCharset> marked = ByteOrderMark(body)) return *marked;
  PageCharset chosen;
  if ((chosen.encoding = EncodingForLabel(ContentTypeCharsetLabel(rawHeaders))) != nullptr) {
    chosen.source = CharsetSource::kContentType;
  } else if ((chosen.encoding = PrescanForMetaEncoding(body)) != nullptr) {
    chosen.source = CharsetSource::kMeta;
  } else if (IsUtf8WithNonAscii(body)) {
    chosen.encoding = EncodingNamed("UTF-8");
    chosen.source = CharsetSource::kUtf8Bytes;
  } else {
    chosen.encoding = EncodingNamed("GBK");
    chosen.source = CharsetSource::kDefault;
  }
  return chosen;
}

namespace {

// True when `body` reads the same as code-page 936 text, so it is taken as it is.
bool TakenAsItIs(std::string_view bytes, const PageCharset& charset) {
  // GBK is the text's own code page, and an ASCII page reads the same in every encoding that
  // extends ASCII.
  const Encoding& encoding = *charset.encoding;
  return charset.bomBytes == 0 &&
         (encoding.name == "GBK" || (encoding.asciiCompatible && IsAscii(bytes)));
}

// A page that is not taken as it is, converted.
Text Converted(std::string_view body, const PageCharset& charset) {
  const Encoding& encoding = *charset.encoding;
  const std::string_view bytes = body.substr(std::min(charset.bomBytes, body.size()));
  // The whole page decodes to one U+FFFD, which code page 936 has no form for.
  if (encoding.name == "replacement") return bytes.empty() ? Text() : MakeText("?");
  if (encoding.name == "x-user-defined") return DecodeUserDefined(bytes);
  std::optional<Text> converted = ConvertToGbk(bytes, encoding.iconvName);
  return converted ? std::move(*converted) : MakeText(UpToFirstZero(body));
}

}  // namespace

Text DecodePageText(Text&& body, const PageCharset& charset) {
  if (!TakenAsItIs(View(body), charset)) {
    Text text = Converted(View(body), charset);
    Text().swap(body);
    return text;
  }
  body.resize(UpToFirstZero(View(body)).size());  // the text ends at a zero byte
  return std::move(body);
}

}  // namespace vantrel
