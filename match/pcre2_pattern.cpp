#include "match/pcre2_pattern.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "match/case_fold.h"

namespace vantrel {
namespace {

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int HexValue(char16_t c) {
  if (IsDigit(c)) return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// The value of `count` hex digits at `at`, or -1 when there are not that many.
long HexDigits(std::u16string_view p, std::size_t at, std::size_t count) {
  if (at + count > p.size()) return -1;
  long value = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const int digit = HexValue(p[at + k]);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

// "\uhhhh" for `c`.
std::u16string UnitEscape(char16_t c) {
  static const char16_t kHex[] = u"0123456789ABCDEF";
  return {u'\\', u'u', kHex[c >> 12], kHex[(c >> 8) & 15], kHex[(c >> 4) & 15], kHex[c & 15]};
}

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
    if (options_.ignoreCase) {
      std::size_t length = 2;
      const long value = EscapeValue(length);
      if (inClass_) {
        Member(value);
        skipUntil_ = i_ + length;
      } else if (value >= 0x80) {
        EmitFolded(static_cast<char16_t>(value));
        i_ += length;
        return;
      }
    }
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

  // The character the escape at i_ (not a digit escape) stands for, with its length in `length`;
  // -1 for a class escape (\d \w \s and their negations) and for \c without a control letter.
  long EscapeValue(std::size_t& length) const {
    const char16_t e = p_[i_ + 1];
    length = 2;
    switch (e) {
      case u'd':
      case u'D':
      case u'w':
      case u'W':
      case u's':
      case u'S':
        return -1;
      case u'u':
      case u'x': {
        const std::size_t digits = e == u'u' ? 4 : 2;
        const long value = HexDigits(p_, i_ + 2, digits);
        if (value < 0) return e;
        length = 2 + digits;
        return value;
      }
      case u't':
        return 9;
      case u'n':
        return 10;
      case u'v':
        return 11;
      case u'f':
        return 12;
      case u'r':
        return 13;
      case u'b':
        return inClass_ ? 8 : -1;
      case u'c':
        if (i_ + 2 < p_.size() && IsAsciiLetter(p_[i_ + 2])) {
          length = 3;
          return p_[i_ + 2] % 32;
        }
        return -1;
      default:
        return e;
    }
  }

  // A character of the pattern beyond ASCII, when case is ignored: the characters of its case
  // group (or itself alone), with PCRE2's own folding off, since that folds U+212A onto "k".
  void EmitFolded(char16_t c) {
    const std::u16string_view group = CaseFoldGroup(c);
    Emit(u"(?-i:");
    if (group.empty()) {
      Emit(UnitEscape(c));
    } else {
      Emit(u'[');
      for (const char16_t member : group) Emit(UnitEscape(member));
      Emit(u']');
    }
    Emit(u')');
  }

  // Class members while case is ignored: a single character (`value`), the end of a range when a
  // "-" came before it, or (-1) a class escape. Every character a member takes adds the ones that
  // match it regardless of case to `classFolds_`.
  void Member(long value) {
    if (!foldingClass_) return;
    if (value < 0) {
      last_ = -1;
      dash_ = false;
      return;
    }
    if (dash_) {
      AddFolds(last_, value);
      last_ = -1;
      dash_ = false;
      return;
    }
    AddFolds(value, value);
    last_ = value;
  }

  void AddFolds(long first, long last) {
    for (long c = first; c <= last && c <= 0xFFFF; ++c) {
      const auto unit = static_cast<char16_t>(c);
      if (IsAsciiLetter(unit)) {
        classFolds_.push_back(unit ^ 0x20);
      } else if (unit >= 0x80) {
        for (const char16_t member : CaseFoldGroup(unit)) classFolds_.push_back(member);
      }
    }
  }

  // The characters the members' folds add, as single characters and ranges.
  void EmitClassFolds() {
    std::sort(classFolds_.begin(), classFolds_.end());
    classFolds_.erase(std::unique(classFolds_.begin(), classFolds_.end()), classFolds_.end());
    for (std::size_t k = 0; k < classFolds_.size();) {
      std::size_t end = k + 1;
      while (end < classFolds_.size() && classFolds_[end] == classFolds_[end - 1] + 1) ++end;
      Emit(UnitEscape(classFolds_[k]));
      if (end - k > 1) {
        Emit(u'-');
        Emit(UnitEscape(classFolds_[end - 1]));
      }
      k = end;
    }
    classFolds_.clear();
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
      if (inClass_) Member(first);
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
    i_ = k;
    if (inClass_) Member(value);
    if (options_.ignoreCase && !inClass_ && value >= 0x80) {
      return EmitFolded(static_cast<char16_t>(value));
    }
    static const char16_t kHex[] = u"0123456789abcdef";
    const char16_t escape[] = {u'\\', u'x', kHex[value >> 4], kHex[value & 15]};
    Emit(std::u16string_view(escape, 4));
  }

  // Whether a quantifier starts at the next source unit.
  bool QuantifierFollows() const {
    if (i_ >= p_.size()) return false;
    const char16_t c = p_[i_];
    return c == u'*' || c == u'+' || c == u'?' || (c == u'{' && BraceQuantifierLength(p_, i_) > 0);
  }

  void ClassMember() {
    if (p_[i_] == u']') {
      inClass_ = false;
      if (foldingClass_) {
        EmitClassFolds();
        Copy(1);
        Emit(u')');
        foldingClass_ = false;
        return;
      }
    } else if (i_ >= skipUntil_) {
      // A "-" between two characters makes a range; anywhere else it is a member.
      const bool range = p_[i_] == u'-' && last_ >= 0 && i_ + 1 < p_.size() && p_[i_ + 1] != u']';
      if (range) {
        dash_ = true;
      } else {
        Member(p_[i_]);
      }
      // A last "-" is escaped, so that the folds that follow it cannot make it a range.
      if (foldingClass_ && p_[i_] == u'-' && i_ + 1 < p_.size() && p_[i_ + 1] == u']') {
        Emit(u"\\-");
        ++i_;
        return;
      }
    }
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
        afterQuantifier_ = false;
        if (options_.ignoreCase && p_[i_] >= 0x80) {
          EmitFolded(p_[i_]);
          ++i_;
          return;
        }
        Copy(1);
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

  // Ignoring case, a class is made to hold the characters that match its members regardless of
  // case and compiled with PCRE2's own folding off (see EmitFolded).
  void OpenClass() {
    std::size_t next = i_ + 1;
    if (next < p_.size() && p_[next] == u'^') ++next;
    if (options_.ignoreCase && !(next < p_.size() && p_[next] == u']')) {
      Emit(u"(?-i:");
      foldingClass_ = true;
      last_ = -1;
      dash_ = false;
    }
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
  bool foldingClass_ = false;         // a class read while case is ignored
  long last_ = -1;                    // its last single character, which a "-" may extend
  bool dash_ = false;                 // a "-" after last_ begins a range
  std::size_t skipUntil_ = 0;         // the source units an escape took, read as its value
  std::vector<char16_t> classFolds_;  // what the folds of its members add
  bool afterQuantifier_ = false;      // the last item was a quantifier (with its lazy "?")
  bool afterAnchor_ = false;          // the last item was "^" or "$" made into a look-around
  std::size_t groupsBefore_ = 0;      // capturing groups opened so far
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
