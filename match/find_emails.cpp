/*
 * Searches a page for the fixed e-mail pattern, case ignored and every match kept. One overload
 * creates a RegexObject and turns its match texts or error into FoundMatches; the other hands the
 * page and its byte kind to MatchTextsOf.
 */
#include "match/find_emails.h"

#include <utility>

#include "match/regex_object.h"

namespace vantrel {

const char EmailPattern[] = "\\w+([-+.]\\w+)*@\\w+([-.]\\w+)*\\.\\w+([-.]\\w+)*";
// Holds the pattern at 43 characters plus its closing zero.
static_assert(sizeof EmailPattern == 43 + 1);

namespace {

const RegexOptions kEmailOptions{
    .caseSensitive = false, .multiline = false, .global = true, .replaceQuoteMarker = true};

// The match texts of a Create that has run over the page.
FoundMatches Collect(const RegexObject& regex, bool created) {
  if (!created) return FoundMatches::Failed(regex.error());
  return FoundMatches::Found(regex.MatchTexts());
}

}  // namespace

FoundMatches FindEmails(const Text& text) {
  RegexObject regex;
  const bool created = regex.Create(EmailPattern, text, kEmailOptions);
  return Collect(regex, created);
}

FoundMatches FindEmails(Text&& text, SubjectBytes bytes) {
  return RegexObject::MatchTextsOf(EmailPattern, std::move(text), kEmailOptions, bytes);
}

}  // namespace vantrel
