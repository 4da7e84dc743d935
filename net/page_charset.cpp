#include "net/page_charset.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "net/marker.h"
#include "net/meta_prescan.h"
#include "text/codepage.h"
#include "text/page_conversion.h"
#include "text/text_chars.h"
#include "text/text_ops.h"
#include "text/utf8_check.h"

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

std::string_view PageRoadName(PageRoad road) {
  switch (road) {
    case PageRoad::kOwnBytes:
      return "its own bytes";
    case PageRoad::kConversion:
      return "a conversion";
    case PageRoad::kByteImage:
      break;
  }
  return "the byte image";
}

namespace {

PageRoad RoadFor(std::string_view body, const PageCharset& charset) {
  const Encoding& encoding = *charset.encoding;
  if (encoding.name == "replacement") return PageRoad::kConversion;
  if (IsAsciiSafe(encoding.layout)) return PageRoad::kOwnBytes;
  if (charset.bomBytes == 0 && encoding.layout == ByteLayout::kMultiByte) {
    if (encoding.name == "GBK") return PageRoad::kByteImage;
    // A page of ASCII alone reads the same in every encoding whose bytes below 0x30 are ASCII.
    if (IsAscii(body)) return PageRoad::kOwnBytes;
  }
  return PageRoad::kConversion;
}

// `body` converted to code-page 936 text in its own buffer; none when the platform cannot convert
// its encoding, and `body` is then left as it was.
std::optional<Text> Converted(Text&& body, const PageCharset& charset) {
  const Encoding& encoding = *charset.encoding;
  // The whole page decodes to one U+FFFD, which code page 936 has no form for.
  if (encoding.name == "replacement") {
    return body.size() > charset.bomBytes ? MakeText("?") : Text();
  }
  if (encoding.name == "x-user-defined") return DecodeUserDefined(View(body));
  return ConvertPageToGbk(std::move(body), charset.bomBytes, encoding.iconvName, encoding.layout);
}

// A page read as the code-page 936 text it is: up to its first zero byte.
Text AsItIs(Text&& body) {
  body.resize(UpToFirstZero(View(body)).size());
  return std::move(body);
}

}  // namespace

PageText PageForSearch(Text&& body, const PageCharset& charset) {
  const PageRoad road = RoadFor(View(body), charset);
  if (road != PageRoad::kConversion) return {std::move(body), road};
  if (std::optional<Text> text = Converted(std::move(body), charset))
    return {std::move(*text), road};
  return {std::move(body), PageRoad::kByteImage};  // an encoding the platform cannot convert
}

Text DecodePageText(Text&& body, const PageCharset& charset) {
  PageText page = PageForSearch(std::move(body), charset);
  if (page.road == PageRoad::kConversion) return std::move(page.text);
  if (page.road == PageRoad::kOwnBytes) {
    if (std::optional<Text> text = Converted(std::move(page.text), charset))
      return std::move(*text);
  }
  return AsItIs(std::move(page.text));
}

}  // namespace vantrel
