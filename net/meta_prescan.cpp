#include "net/meta_prescan.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "text/text_chars.h"

namespace vantrel {
namespace {

bool StartsWithFolded(std::string_view s, std::size_t at, std::string_view lowerWord) {
  if (s.size() - at < lowerWord.size()) return false;
  for (std::size_t k = 0; k < lowerWord.size(); ++k) {
    if (AsciiLower(s[at + k]) != lowerWord[k]) return false;
  }
  return true;
}

struct Attribute {
  std::string name;
  std::string value;
};

// What one read at an attribute's place finds: an attribute, the ">" that ends the tag, or the end
// of the input, which ends the prescan without a result.
struct AttributeRead {
  enum class Found { kAttribute, kTagEnd, kInputEnd };
  Found found = Found::kInputEnd;
  Attribute attribute;  // when kAttribute
};

// The prescan's reader over the first bytes of a page. Running past their end ends the prescan
// without a result, so every step that reads first asks AtEnd().
class Prescan {
 public:
  explicit Prescan(std::string_view head) : s_(head) {}

  const Encoding* Run() {
    while (pos_ < s_.size()) {
      if (s_.compare(pos_, 4, "<!--") == 0) {
        const std::size_t close = s_.find("-->", pos_ + 2);
        if (close == std::string_view::npos) return nullptr;
        pos_ = close + 2;
      } else if (StartsWithFolded(s_, pos_, "<meta") && pos_ + 5 < s_.size() &&
                 (IsAsciiWhitespace(s_[pos_ + 5]) || s_[pos_ + 5] == '/')) {
        pos_ += 6;
        const std::optional<const Encoding*> found = MetaElement();
        if (!found) return nullptr;
        if (*found != nullptr) return *found;
      } else if (s_[pos_] == '<' && pos_ + 1 < s_.size() &&
                 (IsAsciiLetter(s_[pos_ + 1]) ||
                  (s_[pos_ + 1] == '/' && pos_ + 2 < s_.size() && IsAsciiLetter(s_[pos_ + 2])))) {
        if (!SkipTag()) return nullptr;
      } else if (s_[pos_] == '<' && pos_ + 1 < s_.size() &&
                 (s_[pos_ + 1] == '!' || s_[pos_ + 1] == '/' || s_[pos_ + 1] == '?')) {
        const std::size_t close = s_.find('>', pos_ + 2);
        if (close == std::string_view::npos) return nullptr;
        pos_ = close;
      }
      ++pos_;
    }
    return nullptr;
  }

 private:
  bool AtEnd() const { return pos_ >= s_.size(); }

  // A tag other than <meta>: its name, then its attributes up to ">". False at the end of input.
  bool SkipTag() {
    while (!AtEnd() && !IsAsciiWhitespace(s_[pos_]) && s_[pos_] != '>') ++pos_;
    for (;;) {
      const AttributeRead read = GetAttribute();
      if (read.found != AttributeRead::Found::kAttribute) {
        return read.found == AttributeRead::Found::kTagEnd;
      }
    }
  }

  // The attributes of one <meta> element. The encoding it declares, a null encoding when it
  // declares none, or nothing when the input ended.
  std::optional<const Encoding*> MetaElement() {
    std::vector<std::string> seen;
    bool gotPragma = false;
    std::optional<bool> needPragma;
    std::optional<const Encoding*> charset;  // absent: no charset yet; null: a label naming none
    for (;;) {
      const AttributeRead read = GetAttribute();
      if (read.found == AttributeRead::Found::kInputEnd) return std::nullopt;
      if (read.found == AttributeRead::Found::kTagEnd) break;
      const Attribute& attribute = read.attribute;
      if (std::find(seen.begin(), seen.end(), attribute.name) != seen.end()) continue;
      seen.push_back(attribute.name);
      if (attribute.name == "http-equiv") {
        if (attribute.value == "content-type") gotPragma = true;
      } else if (attribute.name == "content") {
        if (!charset) {
          if (const Encoding* encoding = EncodingFromMetaContent(attribute.value)) {
            charset = encoding;
            needPragma = true;
          }
        }
      } else if (attribute.name == "charset") {
        charset = EncodingForLabel(attribute.value);
        needPragma = false;
      }
    }
    if (!needPragma || (*needPragma && !gotPragma) || !charset || *charset == nullptr) {
      return static_cast<const Encoding*>(nullptr);
    }
    const std::string_view name = (*charset)->name;
    if (name == "UTF-16BE" || name == "UTF-16LE") return EncodingNamed("UTF-8");
    if (name == "x-user-defined") return EncodingNamed("windows-1252");
    return *charset;
  }

  // Reads one attribute, or stops at the ">" that ends the tag or at the end of the input.
  AttributeRead GetAttribute() {
    using Found = AttributeRead::Found;
    while (!AtEnd() && (IsAsciiWhitespace(s_[pos_]) || s_[pos_] == '/')) ++pos_;
    if (AtEnd()) return {Found::kInputEnd, {}};
    if (s_[pos_] == '>') return {Found::kTagEnd, {}};
    Attribute attribute;
    for (;; ++pos_) {
      if (AtEnd()) return {Found::kInputEnd, {}};
      const char c = s_[pos_];
      if (c == '=' && !attribute.name.empty()) break;
      if (IsAsciiWhitespace(c)) {
        while (!AtEnd() && IsAsciiWhitespace(s_[pos_])) ++pos_;
        if (AtEnd()) return {Found::kInputEnd, {}};
        if (s_[pos_] != '=') return {Found::kAttribute, std::move(attribute)};
        break;
      }
      if (c == '/' || c == '>') return {Found::kAttribute, std::move(attribute)};
      attribute.name.push_back(AsciiLower(c));
    }
    ++pos_;  // past "="
    while (!AtEnd() && IsAsciiWhitespace(s_[pos_])) ++pos_;
    std::optional<std::string> value = ReadValue();
    if (!value) return {Found::kInputEnd, {}};
    attribute.value = std::move(*value);
    return {Found::kAttribute, std::move(attribute)};
  }

  // The value after "=", quoted or not; none when the input ends first.
  std::optional<std::string> ReadValue() {
    if (AtEnd()) return std::nullopt;
    std::string value;
    const char quote = s_[pos_];
    if (quote == '"' || quote == '\'') {
      for (++pos_; !AtEnd(); ++pos_) {
        if (s_[pos_] == quote) {
          ++pos_;
          return value;
        }
        value.push_back(AsciiLower(s_[pos_]));
      }
      return std::nullopt;
    }
    if (quote == '>') return value;
    for (; !AtEnd(); ++pos_) {
      if (IsAsciiWhitespace(s_[pos_]) || s_[pos_] == '>') return value;
      value.push_back(AsciiLower(s_[pos_]));
    }
    return std::nullopt;
  }

  std::string_view s_;
  std::size_t pos_ = 0;
};

}  // namespace

const Encoding* PrescanForMetaEncoding(std::string_view body) {
  return Prescan(body.substr(0, std::min(body.size(), kPrescanBytes))).Run();
}

const Encoding* EncodingFromMetaContent(std::string_view content) {
  std::size_t pos = 0;
  for (;;) {
    std::size_t word = std::string_view::npos;
    for (std::size_t at = pos; at + 7 <= content.size(); ++at) {
      if (StartsWithFolded(content, at, "charset")) {
        word = at;
        break;
      }
    }
    if (word == std::string_view::npos) return nullptr;
    pos = word + 7;
    while (pos < content.size() && IsAsciiWhitespace(content[pos])) ++pos;
    if (pos < content.size() && content[pos] == '=') break;
  }
  ++pos;  // past "="
  while (pos < content.size() && IsAsciiWhitespace(content[pos])) ++pos;
  if (pos >= content.size()) return nullptr;
  const char quote = content[pos];
  if (quote == '"' || quote == '\'') {
    const std::size_t close = content.find(quote, pos + 1);
    if (close == std::string_view::npos) return nullptr;
    return EncodingForLabel(content.substr(pos + 1, close - pos - 1));
  }
  std::size_t end = pos;
  while (end < content.size() && !IsAsciiWhitespace(content[end]) && content[end] != ';') ++end;
  return EncodingForLabel(content.substr(pos, end - pos));
}

}  // namespace vantrel
