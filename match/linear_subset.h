// The patterns that the linear-time engine answers exactly as the general engine does.
//
// A pattern qualifies when it is ASCII and built only from literals, ".", the escapes \w \W \d \D
// and escaped punctuation, bracket classes of ASCII characters with ranges and those escapes,
// groups (capturing or "(?:"), alternation and the quantifiers * + ? {n} {n,} {n,m}, greedy or
// lazy. Anchors, \b, \s, back-references, look-around and everything else are left to the general
// engine. So are the constructs on which the two engines are known to part ways or whose reading
// is doubtful: a quantified item that can match the empty text (captures inside an empty loop
// iteration), empty classes, "[" inside a class, a "{" that is not a quantifier, a range next to a
// class escape, and a quantifier followed by another.
#ifndef VANTREL_MATCH_LINEAR_SUBSET_H_
#define VANTREL_MATCH_LINEAR_SUBSET_H_

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace vantrel {

bool IsLinearSubset(std::string_view pattern);

// What a pattern of the subset asks of the text around its matches, read from the parsed pattern:
// every character of any match lies in `members` (bytes of the one-byte image, the high bytes
// that stand for non-ASCII characters included where "." or a negation can take them), and every
// match holds the byte `literal`. Since the subset has no anchors, word boundaries, look-around or
// back-references, a match then lies inside one maximal run of member bytes, that run holds the
// literal, and the search of the run alone finds what the search of the whole text finds there.
//
// When the literal is an item of the pattern's outermost sequence (no alternation outside a group),
// every match holds it with at least `before` characters ahead of it and `after` behind it, so a
// run that holds no literal with that much room around it holds no match; else both are 0.
struct LiteralRun {
  std::array<bool, 256> members{};
  char literal = 0;
  std::size_t before = 0;
  std::size_t after = 0;
};

// The literal run of `pattern` matched with or without case folding; nullopt when the pattern is
// outside the subset, can match the empty text, or needs no single byte in every match.
std::optional<LiteralRun> DeriveLiteralRun(std::string_view pattern, bool ignoreCase);

}  // namespace vantrel

#endif  // VANTREL_MATCH_LINEAR_SUBSET_H_
