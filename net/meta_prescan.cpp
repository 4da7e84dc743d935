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
      std::optional<Attribute> attribute;
      if (!GetAttribute(attribute)) return false;
      if (!attribute) return true;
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
      std::optional<Attribute> attribute;
      if (!GetAttribute(attribute)) return std::nullopt;
      if (!attribute) break;
      if (std::find(seen.begin(), seen.end(), attribute->name) != seen.end()) continue;
      seen.push_back(attribute->name);
      if (attribute->name == "http-equiv") {
        if (attribute->value == "content-type") gotPragma = true;
      } else if (attribute->name == "content") {
        if (!charset) {
          if (const Encoding* encoding = EncodingFromMetaContent(attribute->value)) {
            charset = encoding;
            needPragma = true;
          }
        }
      } else if (attribute->name == "charset") {
        charset = EncodingForLabel(attribute->value);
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

  // Reads one attribute into `out`, or leaves it empty at the ">" that ends the tag. False when
  // the input ends first.
  bool GetAttribute(std::optional<Attribute>& out) {
    while (!AtEnd() && (IsAsciiWhitespace(s_[pos_]) || s_[pos_] == '/')) ++pos_;
    if (AtEnd()) return false;
    if (s_[pos_] == '>') return true;
    Attribute attribute;
    for (;; ++pos_) {
      if (AtEnd()) return false;
      const char c = s_[pos_];
      if (c == '=' && !attribute.name.empty()) break;
      if (IsAsciiWhitespace(c)) {
        while (!AtEnd() && IsAsciiWhitespace(s_[pos_])) ++pos_;
        if (AtEnd()) return false;
        if (s_[pos_] != '=') {
          out = std::move(attribute);
          return true;
        }
        break;
      }
      if (c == '/' || c == '>') {
        out = std::move(attribute);
        return true;
      }
      attribute.name.push_back(AsciiLower(c));
    }
    ++pos_;  // past "="
    while (!AtEnd() && IsAsciiWhitespace(s_[pos_])) ++pos_;
    if (!ReadValue(attribute.value)) return false;
    out = std::move(attribute);
    return true;
  }

  // The value after "=", quoted or not; false when the input ends first.
  bool ReadValue(std::string& value) {
    if (AtEnd()) return false;
    const char quote = s_[pos_];
    if (quote == '"' || quote == '\'') {
      for (++pos_; !AtEnd(); ++pos_) {
        if (s_[pos_] == quote) {
          ++pos_;
          return true;
        }
        value.push_back(AsciiLower(s_[pos_]));
      }
      return false;
    }
    if (quote == '>') return true;
    for (; !AtEnd(); ++pos_) {
      if (IsAsciiWhitespace(s_[pos_]) || s_[pos_] == '>') return true;
      value.push_back(AsciiLower(s_[pos_]));
    }
    return false;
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
