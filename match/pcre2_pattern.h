// Rewrites a pattern of the object's pattern language (the JavaScript-style language of the classic
// scripting regular-expression object) into PCRE2 syntax, to be compiled with PCRE2_ALT_BSUX and
// PCRE2_ALLOW_EMPTY_CLASS, which already give \uhhhh, \xhh and the empty classes [] and [^] their
// JavaScript meaning.
//
// The rewriting covers the remaining places where the two languages read the same text differently:
//   - \v is the vertical tab (in PCRE2 it is a class of vertical white space);
//   - a backslash before a letter with no meaning of its own stands for that letter (\y is "y");
//     PCRE2-only escapes such as \A \z \Z \G \K \Q \E \R \h \p \X are therefore plain letters;
//   - "[" inside a class is a literal bracket, never the start of a POSIX class name;
//   - "{" that does not start a quantifier {n}, {n,} or {n,m} is a literal brace, whatever the
//     PCRE2 version would make of "{,2}" or "{1, 2}";
//   - \nm (n and m digits, outside a class, n not 0) is the back-reference nm when at least nm
//   groups
//     were opened before it, else the back-reference n followed by the literal m when at least n
//     were; otherwise a legacy octal escape of up to three digits ("\101" is "A"), and \8 and \9
//     are the digits themselves; a quantified back-reference is put in a group of its own, where
//     PCRE2's JIT matches a reference to an unset group as the empty text;
//   - with `multiline`, "^" and "$" match after and before a carriage return as well as a line
//     feed (PCRE2's own multiline mode knows one newline sequence only);
//   - ignoring case, a character matches another when both upper-case to the same character and
//     neither is ASCII unless both are (PCRE2 would fold U+212A onto "k" and U+017F onto "s"), so
//     characters beyond ASCII and classes are written out with what they match, under "(?-i:";
//   - group syntax other than "(?:", "(?=" and "(?!", a "(*" verb and a possessive quantifier
//     ("a*+", "a{2}+") are errors, as they are in the pattern language.
#ifndef VANTREL_MATCH_PCRE2_PATTERN_H_
#define VANTREL_MATCH_PCRE2_PATTERN_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// A pattern rewritten for PCRE2, or the reason it is not valid in the pattern language.
struct Pcre2Pattern {
  std::u16string text;
  // For each code unit of `text`, the offset in the source pattern of the item it was made from,
  // and one more entry: the source's length.
  std::vector<std::size_t> origin;
  // Why the source is not valid; empty when it is.
  std::string error;
  // Where in the source (code units) the fault lies, when `error` is set.
  std::size_t errorOffset = 0;

  bool ok() const { return error.empty(); }
  // The source offset of offset `at` in `text`.
  std::size_t SourceOffset(std::size_t at) const;
};

struct TranslateOptions {
  bool multiline = false;
  // The pattern is compiled with PCRE2_CASELESS: its characters beyond ASCII and its classes are
  // written out with the characters that match them (see case_fold.h) under "(?-i:...)".
  bool ignoreCase = false;
};

Pcre2Pattern ToPcre2Pattern(std::u16string_view pattern, TranslateOptions options = {});

}  // namespace vantrel

#endif  // VANTREL_MATCH_PCRE2_PATTERN_H_
