#include "match/pcre2_pattern.h"

#include <utility>

namespace vantrel {
namespace {

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Escapes that keep their meaning in PCRE2 (outside and inside classes). \b inside a class is the
// backspace in both languages; \B inside a class is a plain "B".
bool KeepsMeaning(char16_t c, bool inClass) {
  switch (c) {
    case u'd':
    case u'D':
    case u'w':
    case u'W':
    case u's':
    case u'S':
    case u't':
    case u'n':
    case u'r':
    case u'f':
    case u'c':
    case u'x':
    case u'u':
    case u'b':
      return true;
    case u'B':
      return !inClass;
    default:
      return IsDigit(c);
  }
}

// Length of a well-formed quantifier {n}, {n,} or {n,m} starting at `i`, or 0.
std::size_t BraceQuantifierLength(std::u16string_view p, std::size_t i) {
  std::size_t j = i + 1;
  std::size_t digits = 0;
  while (j < p.size() && IsDigit(p[j])) ++j, ++digits;
  if (digits == 0) return 0;
  if (j < p.size() && p[j] == u',') {
    ++j;
    while (j < p.size() && IsDigit(p[j])) ++j;
  }
  if (j < p.size() && p[j] == u'}') return j + 1 - i;
  return 0;
}

// One pass over the source, item by item; each item appends its PCRE2 form and records where in
// the source it came from.
class Translator {
 public:
  Translator(std::u16string_view p, TranslateOptions options) : p_(p), options_(options) {
    out_.text.reserve(p.size() + 8);
  }

  Pcre2Pattern Run() {
    while (i_ < p_.size() && out_.ok()) {
      item_ = i_;
      if (p_[i_] == u'\\') {
        Escape();
      } else if (inClass_) {
        ClassMember();
      } else {
        Item();
      }
    }
    if (!out_.ok()) {
      out_.text.clear();
      out_.origin.clear();
    }
    out_.origin.push_back(p_.size());
    return std::move(out_);
  }

 private:
  void Emit(std::u16string_view s) {
    out_.text.append(s);
    out_.origin.insert(out_.origin.end(), s.size(), item_);
  }
  void Emit(char16_t c) { Emit(std::u16string_view(&c, 1)); }
  // Copies the next `length` source units as they are, each remembering its own place.
  void Copy(std::size_t length) {
    for (std::size_t k = 0; k < length; ++k) {
      out_.text += p_[i_];
      out_.origin.push_back(i_++);
    }
  }
  void Fail(const char* message) {
    out_.error = message;
    out_.errorOffset = item_;
  }

  void Escape() {
    if (i_ + 1 >= p_.size()) return Fail("\\ at end of pattern");
    afterQuantifier_ = false;
    afterAnchor_ = false;
    const char16_t e = p_[i_ + 1];
    if (IsDigit(e)) return DigitEscape();
    if (e == u'v') {
      Emit(u"\\x0b");
    } else if (e == u'c' && !(i_ + 2 < p_.size() && IsAsciiLetter(p_[i_ + 2]))) {
      Emit(u"\\\\c");  // \c without a control letter is a backslash and a "c"
    } else if (IsAsciiLetter(e) && !KeepsMeaning(e, inClass_)) {
      Emit(e);
    } else {
      return Copy(2);
    }
    i_ += 2;
  }

  // \ and digits, outside a class and not starting with 0: with nm the first two digits, the
  // back-reference nm when nm groups were opened before it, else the back-reference n followed by
  // the literal digits when n groups were; otherwise an octal escape (\0 to \377, as many digits
  // as fit) or, for \8 and \9, the digit itself.
  void DigitEscape() {
    const char16_t first = p_[i_ + 1];
    if (!inClass_ && first != u'0') {
      const std::size_t n = first - u'0';
      const bool two = i_ + 2 < p_.size() && IsDigit(p_[i_ + 2]);
      const std::size_t nm = two ? n * 10 + (p_[i_ + 2] - u'0') : 0;
      const std::size_t digits = two && nm <= groupsBefore_ ? 2 : n <= groupsBefore_ ? 1 : 0;
      if (digits > 0) {
        const std::u16string reference = u"\\g{" + std::u16string(p_.substr(i_ + 1, digits)) + u"}";
        i_ += 1 + digits;
        // PCRE2's JIT finds no match where a quantified reference to an unset group should match
        // the empty text; the same reference inside a group of its own is matched as it should be.
        Emit(QuantifierFollows() ? u"(?:" + reference + u")" : reference);
        return;
      }
    }
    if (first == u'8' || first == u'9') {
      Emit(first);
      i_ += 2;
      return;
    }
    unsigned value = 0;
    std::size_t k = i_ + 1;
    const std::size_t last = i_ + (first <= u'3' ? 3 : 2);
    while (k <= last && k < p_.size() && p_[k] >= u'0' && p_[k] <= u'7') {
      value = value * 8 + (p_[k++] - u'0');
    }
    static const char16_t kHex[] = u"0123456789abcdef";
    const char16_t escape[] = {u'\\', u'x', kHex[value >> 4], kHex[value & 15]};
    Emit(std::u16string_view(escape, 4));
    i_ = k;
  }

  // Whether a quantifier starts at the next source unit.
  bool QuantifierFollows() const {
    if (i_ >= p_.size()) return false;
    const char16_t c = p_[i_];
    return c == u'*' || c == u'+' || c == u'?' || (c == u'{' && BraceQuantifierLength(p_, i_) > 0);
  }

  void ClassMember() {
    if (p_[i_] == u']') inClass_ = false;
    if (p_[i_] != u'[') return Copy(1);
    Emit(u"\\[");
    ++i_;
  }

  void Item() {
    const bool afterAnchor = afterAnchor_;
    afterAnchor_ = false;
    switch (p_[i_]) {
      case u'^':
      case u'$':
        return Anchor();
      case u'[':
        return OpenClass();
      case u'(':
        return OpenGroup();
      case u'*':
      case u'+':
      case u'?':
        if (afterAnchor) return Fail("quantifier does not follow a repeatable item");
        return Quantifier();
      case u'{':
        if (afterAnchor && BraceQuantifierLength(p_, i_) > 0) {
          return Fail("quantifier does not follow a repeatable item");
        }
        return Brace();
      default:
        Copy(1);
        afterQuantifier_ = false;
    }
  }

  // "^" and "$" stay as they are on one line; over many lines they become look-arounds that take
  // either line break. Like the anchors they stand for, they take no quantifier.
  void Anchor() {
    afterQuantifier_ = false;
    if (!options_.multiline) return Copy(1);
    Emit(p_[i_] == u'^' ? u"(?<![^\\n\\r])" : u"(?![^\\n\\r])");
    ++i_;
    afterAnchor_ = true;
  }

  void OpenClass() {
    inClass_ = true;
    Copy(1);
    if (i_ < p_.size() && p_[i_] == u'^') Copy(1);
    // [] and [^] end at once: the first "]" closes the class.
    if (i_ < p_.size() && p_[i_] == u']') {
      Copy(1);
      inClass_ = false;
    }
    afterQuantifier_ = false;
  }

  void OpenGroup() {
    afterQuantifier_ = false;
    if (i_ + 1 < p_.size() && p_[i_ + 1] == u'*') return Fail("(* verbs are not supported");
    if (i_ + 1 >= p_.size() || p_[i_ + 1] != u'?') {
      ++groupsBefore_;
      return Copy(1);
    }
    const char16_t kind = i_ + 2 < p_.size() ? p_[i_ + 2] : u'\0';
    if (kind != u':' && kind != u'=' && kind != u'!') return Fail("unrecognized group syntax");
    Copy(3);
  }

  void Quantifier() {
    if (afterQuantifier_ && p_[i_] == u'+') return Fail("possessive quantifiers are not supported");
    Copy(1);
    afterQuantifier_ = true;
  }

  void Brace() {
    const std::size_t length = BraceQuantifierLength(p_, i_);
    if (length == 0) {
      Emit(u"\\{");  // a brace that is no quantifier is a literal
      ++i_;
      afterQuantifier_ = false;
      return;
    }
    if (afterQuantifier_) return Fail("quantifier follows a quantifier");
    Copy(length);
    afterQuantifier_ = true;
  }

  std::u16string_view p_;
  TranslateOptions options_;
  std::size_t i_ = 0;     // the next source unit
  std::size_t item_ = 0;  // where the current item starts
  bool inClass_ = false;
  bool afterQuantifier_ = false;  // the last item was a quantifier (with its lazy "?")
  bool afterAnchor_ = false;      // the last item was "^" or "$" made into a look-around
  std::size_t groupsBefore_ = 0;  // capturing groups opened so far
  Pcre2Pattern out_;
};

}  // namespace

std::size_t Pcre2Pattern::SourceOffset(std::size_t at) const {
  if (origin.empty()) return 0;
  return origin[at < origin.size() ? at : origin.size() - 1];
}

Pcre2Pattern ToPcre2Pattern(std::u16string_view pattern, TranslateOptions options) {
  return Translator(pattern, options).Run();
}

}  // namespace vantrel
