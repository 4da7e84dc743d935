#include "match/find_emails.h"

#include <utility>

#include "match/regex_object.h"

namespace vantrel {

const char EmailPattern[] = "\\w+([-+.]\\w+)*@\\w+([-.]\\w+)*\\.\\w+([-.]\\w+)*";
static_assert(sizeof EmailPattern == 43 + 1);

FoundMatches FoundMatches::Failed(std::string error) {
  FoundMatches result;
  result.error_ = std::move(error);
  return result;
}

FoundMatches FoundMatches::Found(std::vector<Text> texts) {
  FoundMatches result;
  result.ok_ = true;
  result.texts_ = std::move(texts);
  return result;
}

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

FoundMatches FindEmails(Text&& text) {
  std::vector<Text> texts;
  std::string error;
  if (!RegexObject::MatchTextsOf(EmailPattern, std::move(text), kEmailOptions, texts, error))
    return FoundMatches::Failed(std::move(error));
  return FoundMatches::Found(std::move(texts));
}

}  // namespace vantrel
