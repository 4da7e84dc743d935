#include "match/linear_subset.h"

#include <algorithm>
#include <bitset>
#include <cstddef>
#include <vector>

namespace vantrel {
namespace {

// Deeper nesting than this goes to the general engine, which has its own limit.
constexpr int kMaxDepth = 64;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiAlnum(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Printable ASCII punctuation, which a backslash makes literal in both engines.
bool IsEscapablePunct(char c) { return c > 0x20 && c < 0x7F && !IsAsciiAlnum(c) && c != '_'; }
bool IsClassEscape(char c) { return c == 'w' || c == 'W' || c == 'd' || c == 'D'; }
bool IsAsciiChar(char c) { return c > 0 && static_cast<unsigned char>(c) < 0x80; }

using ByteSet = std::bitset<256>;

ByteSet Only(char c) { return ByteSet().set(static_cast<unsigned char>(c)); }

ByteSet Range(char low, char high) {
  ByteSet set;
  for (int c = static_cast<unsigned char>(low); c <= static_cast<unsigned char>(high); ++c)
    set.set(static_cast<std::size_t>(c));
  return set;
}

ByteSet EscapeSet(char e) {
  const ByteSet word = Range('a', 'z') | Range('A', 'Z') | Range('0', '9') | Only('_');
  switch (e) {
    case 'w':
      return word;
    case 'W':
      return ~word;
    case 'd':
      return Range('0', '9');
    case 'D':
      return ~Range('0', '9');
    default:
      return Only(e);
  }
}

// The set with the other case of every ASCII letter in it added.
ByteSet Folded(ByteSet set) {
  for (char c = 'a'; c <= 'z'; ++c) {
    const auto lower = static_cast<std::size_t>(c);
    const auto upper = static_cast<std::size_t>(c - 'a' + 'A');
    if (set[lower] || set[upper]) set.set(lower).set(upper);
  }
  return set;
}

// What a piece of the pattern can match: every byte of its matches lies in `members`; every one
// of its matches holds each byte in `required`; `nullable` when it can match the empty text.
struct Reach {
  ByteSet members;
  ByteSet required;
  bool nullable = false;
  std::size_t minLength = 0;  // the fewest characters of a match, at most kLengthCap
};

constexpr std::size_t kLengthCap = std::size_t{1} << 20;

std::size_t CappedSum(std::size_t a, std::size_t b) { return std::min(a + b, kLengthCap); }
std::size_t CappedProduct(std::size_t a, int times) {
  return std::min(a * static_cast<std::size_t>(times), kLengthCap);
}

// One item of the pattern's outermost sequence: the fewest characters it matches, and the byte it
// is when it is that one byte, written once without a quantifier (else -1).
struct TopItem {
  std::size_t minLength = 0;
  int byte = -1;
};

// A single-character atom over `members`: it requires its byte when it has only one.
Reach CharacterReach(ByteSet members) {
  Reach reach;
  reach.members = members;
  reach.minLength = 1;
  if (members.count() == 1) reach.required = members;
  return reach;
}

class SubsetParser {
 public:
  SubsetParser(std::string_view pattern, bool ignoreCase) : p_(pattern), ignoreCase_(ignoreCase) {}

  bool Parse() {
    Reach reach;
    if (!Alternation(0, reach) || i_ != p_.size()) return false;
    reach_ = reach;
    return true;
  }

  const Reach& Result() const { return reach_; }
  // The outermost sequence's items, when the pattern has no alternation outside a group.
  const std::vector<TopItem>* TopItems() const { return topAlternation_ ? nullptr : &top_; }

 private:
  bool AtEnd() const { return i_ >= p_.size(); }
  char Peek(std::size_t ahead = 0) const { return i_ + ahead < p_.size() ? p_[i_ + ahead] : '\0'; }

  // A match of an alternation is a match of one branch: it needs what every branch needs.
  bool Alternation(int depth, Reach& reach) {
    if (depth > kMaxDepth) return false;
    if (!Sequence(depth, reach)) return false;
    while (Peek() == '|') {
      ++i_;
      if (depth == 0) topAlternation_ = true;
      Reach branch;
      if (!Sequence(depth, branch)) return false;
      reach.members |= branch.members;
      reach.required &= branch.required;
      reach.nullable = reach.nullable || branch.nullable;
      reach.minLength = std::min(reach.minLength, branch.minLength);
    }
    return true;
  }

  // A match of a sequence holds a match of every item that must occur at least once.
  bool Sequence(int depth, Reach& reach) {
    reach = Reach{};
    reach.nullable = true;
    while (!AtEnd() && Peek() != '|' && Peek() != ')') {
      Reach atom;
      if (!Atom(depth, atom)) return false;
      bool quantified = false;
      int min = 1;
      if (!Quantifier(quantified, min)) return false;
      if (quantified && atom.nullable) return false;
      reach.members |= atom.members;
      if (min > 0) reach.required |= atom.required;
      reach.nullable = reach.nullable && (atom.nullable || min == 0);
      const std::size_t itemMin = CappedProduct(atom.minLength, min);
      reach.minLength = CappedSum(reach.minLength, itemMin);
      if (depth == 0) {
        const bool oneByte = !quantified && atom.minLength == 1 && atom.members.count() == 1;
        top_.push_back({itemMin, oneByte ? FirstMember(atom.members) : -1});
      }
    }
    return true;
  }

  ByteSet Cased(ByteSet set) const { return ignoreCase_ ? Folded(set) : set; }

  bool Atom(int depth, Reach& reach) {
    reach = Reach{};
    char c = Peek();
    switch (c) {
      case '(': {
        ++i_;
        if (Peek() == '?') {
          if (Peek(1) != ':') return false;
          i_ += 2;
        }
        if (!Alternation(depth + 1, reach)) return false;
        if (Peek() != ')') return false;
        ++i_;
        return true;
      }
      case '.':
        ++i_;
        reach = CharacterReach(~Only('\n'));
        return true;
      case '\\': {
        char e = Peek(1);
        if (!IsClassEscape(e) && !IsEscapablePunct(e)) return false;
        i_ += 2;
        reach = CharacterReach(Cased(EscapeSet(e)));
        return true;
      }
      case '[': {
        ByteSet members;
        if (!Class(members)) return false;
        reach = CharacterReach(members);
        return true;
      }
      case '*':
      case '+':
      case '?':
      case '{':
      case '}':
      case ']':
      case '^':
      case '$':
        return false;
      default:
        if (!IsAsciiChar(c)) return false;
        ++i_;
        reach = CharacterReach(Cased(Only(c)));
        return true;
    }
  }

  // Reads a decimal count of at most four digits.
  bool Count(int& value) {
    if (!IsDigit(Peek())) return false;
    value = 0;
    int digits = 0;
    while (IsDigit(Peek())) {
      if (++digits > 4) return false;
      value = value * 10 + (Peek() - '0');
      ++i_;
    }
    return true;
  }

  bool Quantifier(bool& quantified, int& min) {
    quantified = true;
    switch (Peek()) {
      case '*':
        min = 0;
        ++i_;
        break;
      case '+':
        min = 1;
        ++i_;
        break;
      case '?':
        min = 0;
        ++i_;
        break;
      case '{': {
        ++i_;
        if (!Count(min)) return false;
        if (Peek() == ',') {
          ++i_;
          int max = 0;
          if (IsDigit(Peek())) {
            if (!Count(max) || max < min) return false;
          }
        }
        if (Peek() != '}') return false;
        ++i_;
        break;
      }
      default:
        quantified = false;
        return true;
    }
    if (Peek() == '?') ++i_;  // lazy
    char next = Peek();
    return next != '*' && next != '+' && next != '?' && next != '{';
  }

  // One class member that can end a range: a plain character or escaped punctuation.
  bool ClassChar(char& value) {
    char c = Peek();
    if (c == '\\') {
      char e = Peek(1);
      if (!IsEscapablePunct(e)) return false;
      value = e;
      i_ += 2;
      return true;
    }
    if (!IsAsciiChar(c) || c == '[' || c == ']') return false;
    value = c;
    ++i_;
    return true;
  }

  // A bracket class; `members` gets the bytes it matches, case folding (before a "^") included.
  bool Class(ByteSet& members) {
    ++i_;  // '['
    const bool negated = Peek() == '^';
    if (negated) ++i_;
    if (Peek() == ']') return false;  // empty class: the engines read it differently
    ByteSet set;
    while (!AtEnd() && Peek() != ']') {
      if (Peek() == '\\' && IsClassEscape(Peek(1))) {
        set |= EscapeSet(Peek(1));
        i_ += 2;
        if (Peek() == '-' && Peek(1) != ']') return false;
        continue;
      }
      char low = 0;
      if (!ClassChar(low)) return false;
      char high = low;
      if (Peek() == '-' && Peek(1) != ']' && i_ + 1 < p_.size()) {
        ++i_;
        if (Peek() == '\\' && IsClassEscape(Peek(1))) return false;
        if (!ClassChar(high) || high < low) return false;
      }
      set |= Range(low, high);
    }
    if (Peek() != ']') return false;
    ++i_;
    set = Cased(set);
    members = negated ? ~set : set;
    return true;
  }

  static int FirstMember(const ByteSet& set) {
    for (std::size_t c = 0; c < set.size(); ++c)
      if (set[c]) return static_cast<int>(c);
    return -1;
  }

  std::string_view p_;
  bool ignoreCase_ = false;
  std::size_t i_ = 0;
  Reach reach_;
  std::vector<TopItem> top_;
  bool topAlternation_ = false;
};

// How often a byte turns up in ordinary text and markup, roughly: 2 for blanks, letters and
// digits, 1 for the punctuation that runs through prose and HTML, 0 for the rest.
int Commonness(int c) {
  static constexpr std::string_view kCommonPunctuation = ".,-/<>=\"':;_()&!?\r\n\t";
  if (c == ' ' || IsAsciiAlnum(static_cast<char>(c))) return 2;
  return kCommonPunctuation.find(static_cast<char>(c)) != std::string_view::npos ? 1 : 0;
}

// The required byte the search looks for: the least common one, the lowest of those, so that the
// choice is the same every time.
int ChooseLiteral(const ByteSet& required) {
  int best = -1;
  for (int c = 1; c < 0x80; ++c) {
    if (!required[static_cast<std::size_t>(c)]) continue;
    if (best < 0 || Commonness(c) < Commonness(best)) best = c;
  }
  return best;
}

}  // namespace

bool IsLinearSubset(std::string_view pattern) { return SubsetParser(pattern, false).Parse(); }

std::optional<LiteralRun> DeriveLiteralRun(std::string_view pattern, bool ignoreCase) {
  SubsetParser parser(pattern, ignoreCase);
  if (!parser.Parse()) return std::nullopt;
  const Reach& reach = parser.Result();
  const int literal = ChooseLiteral(reach.required);
  if (literal < 0 || reach.nullable) return std::nullopt;
  LiteralRun run;
  for (std::size_t c = 0; c < run.members.size(); ++c) run.members[c] = reach.members[c];
  run.literal = static_cast<char>(literal);
  // Where the literal is an item of the outermost sequence, the items around it give the fewest
  // characters a match has before and after that occurrence of it.
  if (const std::vector<TopItem>* items = parser.TopItems()) {
    const auto at = std::find_if(items->begin(), items->end(),
                                 [&](const TopItem& item) { return item.byte == literal; });
    if (at != items->end()) {
      for (auto it = items->begin(); it != at; ++it)
        run.before = CappedSum(run.before, it->minLength);
      for (auto it = at + 1; it != items->end(); ++it)
        run.after = CappedSum(run.after, it->minLength);
    }
  }
  return run;
}

}  // namespace vantrel
