// RegexObject: one regular expression run over one subject text, with access to the matches.
//
// The pattern language is that of the classic scripting regular-expression object (JavaScript
// style: \w is [A-Za-z0-9_], \uhhhh and \xhh escapes, "." is anything but a line feed; over many
// lines "^" and "$" take a carriage return or a line feed; ignoring case folds letters beyond
// ASCII too). The subject is held as UTF-16 code units, so a match's first index counts code
// units. Every operation that cannot do its work returns the empty value (the empty text, 0,
// false); only error() tells why the last Create failed.
//
// Patterns that a linear-time engine answers exactly run there (RE2); all others run on PCRE2 under
// step and memory limits, and a search that reaches a limit makes Create fail rather than hang.
//
// The object is the library's regular-expression interface. The harvest itself calls only
// MatchTextsOf (through FindEmails); Create, the match and group readers with their positions,
// ReplaceMatches, Clone, Destroy and the rest are there for the library's other callers, and the
// tests hold them to their contract.
//
// Known difference from the pattern language: an iteration of a quantified group that matches the
// empty text once the quantifier's minimum is reached should fail, and the search go on with the
// other choices; PCRE2 instead ends the loop there and keeps that empty iteration. So "(a*)+" over
// "aaa" matches "aaa" with group 1 the empty text (not "aaa"), and "(|a)+" over "aaa" gives four
// empty matches (not "aaa" and one empty match). PCRE2 has no setting for the other rule.
#ifndef VANTREL_MATCH_REGEX_OBJECT_H_
#define VANTREL_MATCH_REGEX_OBJECT_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match/found_matches.h"
#include "text/values.h"

namespace vantrel {

class RegexComponent;
struct MatchCollection;
class Subject;

// The settings of Create, each absent by default.
struct RegexOptions {
  std::optional<bool> caseSensitive = {};       // absent: false (case is ignored)
  std::optional<bool> multiline = {};           // absent: true
  std::optional<bool> global = {};              // absent: true (all matches)
  std::optional<bool> replaceQuoteMarker = {};  // absent: false
};

class RegexObject {
 public:
  RegexObject();
  ~RegexObject();
  RegexObject(const RegexObject&) = delete;
  RegexObject& operator=(const RegexObject&) = delete;

  // Releases the component, the matches and the subject; every reading operation then gives its
  // empty value.
  void Destroy();

  // A new object that shares this one's component and matches and holds the same subject.
  std::unique_ptr<RegexObject> Clone() const;

  // Sets up a component for `pattern` (absent options: case-insensitive, multiline, global; the
  // quote marker left alone) and runs it over `subject`. True when matching could be run, whether
  // or not anything matched; false when the component is missing, the pattern is not valid or the
  // search reached a limit, and error() then says why. Replaces everything an earlier Create set.
  bool Create(const Text& pattern, const Text& subject, const RegexOptions& options = {});
  // The same for a subject the caller no longer needs: the object takes the text over and, for the
  // linear engine, writes its one-byte image over the text's own bytes, so a large page is never
  // copied whole. `subject` is left empty or unspecified.
  bool Create(const Text& pattern, Text&& subject, const RegexOptions& options = {});

  // Create and MatchTexts at once, for a caller that needs nothing else from the search: the
  // subject is taken over and, when every match of the pattern can only be ASCII, searched as it
  // stands (see Subject::ForAsciiMatches: no image pass, no code units). ok() with the match
  // texts; not ok() when Create would return false, with Create's reason in error().
  static FoundMatches MatchTextsOf(const Text& pattern, Text&& subject,
                                   const RegexOptions& options);

  // Why the last Create returned false, in the engine's words; empty after a Create that ran and
  // before any.
  const std::string& error() const { return error_; }
  // Where in the pattern (after the quote-marker substitution, counted in UTF-16 code units) the
  // engine found the fault the error names; -1 when it names no place.
  int errorOffset() const { return errorOffset_; }

  void Noop();

  // The pattern the component holds (after the quote-marker substitution); empty without one.
  Text GetPattern() const;

  // The subject with every match (only the first when not global) replaced by the expansion of
  // `replacement`; empty when matching could not be run.
  Text ReplaceMatches(const Text& replacement);

  int MatchCount() const;

  // The text of match `index` (1-based), empty when out of range. With `position`: the 0-based
  // byte offset of the first occurrence of that text in the code-page 936 subject at or after
  // 1-based byte position f, f being the match's first index in code units; -2 when the search
  // finds nothing (it walks characters from byte f, so it can lose step and pass the match).
  Text MatchText(int index, int* position = nullptr) const;

  // Every match's text in order, as MatchText(1..MatchCount()) gives them.
  std::vector<Text> MatchTexts() const;

  // The text of group `submatchIndex` of match `matchIndex` (both 1-based); empty for a group that
  // took no part and for numbers out of range. `position` as for MatchText, searching from the
  // whole match's first index.
  Text SubmatchText(int matchIndex, int submatchIndex, int* position = nullptr) const;

  // The number of groups of the first match; 0 without a match.
  int SubmatchCount() const;

  // Test-only: while one of these lives, Create behaves as if the component could not be created.
  class MissingComponentForTesting {
   public:
    MissingComponentForTesting();
    ~MissingComponentForTesting();
    MissingComponentForTesting(const MissingComponentForTesting&) = delete;
    MissingComponentForTesting& operator=(const MissingComponentForTesting&) = delete;
  };

 private:
  // The 0-based slot of match `index` (1-based), or none when there is no such match.
  std::optional<std::size_t> SlotOf(int index) const;
  int PositionOf(const Text& text, int firstIndex) const;
  // What the first half of Create found: no component to set up, or one whose engine searches the
  // subject's code units or its one-byte image.
  enum class Prepared { kNoComponent, kUnits, kImage };
  // The first half of Create: clears everything, then sets up the component.
  Prepared PrepareComponent(const Text& pattern, const RegexOptions& options);
  // The second half: holds `subject` and runs the component over it.
  bool RunOver(std::shared_ptr<const Subject> subject);
  // Create over a subject taken over, keeping its code units or not.
  bool CreateOver(const Text& pattern, Text&& subject, const RegexOptions& options, bool keepUnits);

  std::shared_ptr<const RegexComponent> component_;  // the compiled pattern and its settings
  std::shared_ptr<const MatchCollection> matches_;   // the matches of the last Create
  std::shared_ptr<const Subject> subject_;           // the subject of the last Create
  std::string error_;
  int errorOffset_ = -1;
};

}  // namespace vantrel

#endif  // VANTREL_MATCH_REGEX_OBJECT_H_
