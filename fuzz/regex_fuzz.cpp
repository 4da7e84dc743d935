// The two regular-expression engines against each other: over any subject, the linear-time
// engine finds exactly the matches and groups that the general engine finds; and the linear
// engine's search of literal runs finds exactly what its search of the whole image finds. Beside
// them, the subject itself: its image written over a handed-over text, its own copy and the code
// units read back from either are those of the plain conversion; and the search for match texts
// alone finds the texts the regular-expression object finds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "match/find_emails.h"
#include "match/linear_engine.h"
#include "match/regex_engine.h"
#include "match/regex_object.h"
#include "text/codepage.h"
#include "text/text_chars.h"

using namespace vantrel;

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "engines differ: %s\n", what);
    std::abort();
  }
}

// Patterns both engines take; the first is the system's own. Most have a literal run, some only
// when case matters, and a few have none.
const char* const kPatterns[] = {
    EmailPattern,        "a+b*?", "(\\w+)\\.(\\d{2,3})", "[-+.a-c]+|x(?:y|z)*", "\\W\\D.",
    "(a|ab)(c|bcd)(d*)", ".@.",   "[^ ]+-(\\d|x)?",      "(\\w+)@?@\\w*",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const char* pattern = kPatterns[data[0] % std::size(kPatterns)];
  EngineOptions options{(data[0] & 0x80) != 0, false};
  std::string_view gbk(reinterpret_cast<const char*>(data) + 1, size - 1);

  auto linear = MakeLinearEngine(pattern, options);
  auto whole = MakeLinearEngine(pattern, options, LiteralRunSearch::kNever);
  auto general = MakeGeneralEngine(pattern, options);
  Check(linear && whole && general, "pattern not taken");
  Subject withImage = Subject::WithImage(gbk);
  Subject plain = Subject::OfUnits(gbk);
  const Subject handedOver = Subject::WithImage(MakeText(gbk));
  Check(handedOver.Image() == withImage.Image(), "image over the text against a copied image");
  const std::u16string units = GbkToUtf16Units(UpToFirstZero(gbk));
  Check(plain.Units() == units, "code units against the plain conversion");
  Check(withImage.Units() == units, "code units from the image");
  Check(handedOver.Units() == units, "code units from the image over the text");
  bool global = (data[0] & 0x40) == 0;
  const MatchList a = linear->Execute(withImage, global);
  const MatchList c = whole->Execute(withImage, global);
  Check(a.ok(), "linear engine stopped");
  Check(c.ok(), "whole-image search stopped");
  Check(a.matches == c.matches, "literal runs against the whole image");
  // The search for match texts alone (over the byte image when every match is ASCII) finds the
  // texts the object finds.
  const RegexOptions regexOptions{
      .caseSensitive = !options.ignoreCase, .multiline = false, .global = global};
  RegexObject created;
  if (created.Create(pattern, MakeText(gbk), regexOptions)) {
    const FoundMatches found = RegexObject::MatchTextsOf(pattern, MakeText(gbk), regexOptions);
    Check(found.ok(), "match texts alone could not be searched for");
    Check(found.texts() == created.MatchTexts(), "match texts alone against the object's");
  }
  const MatchList b = general->Execute(plain, global);
  if (!b.ok()) return 0;  // the general engine hit its limit
  Check(a.matches == b.matches, "match lists");
  for (std::size_t i = 0; i < a.matches.size(); ++i)
    Check(linear->Groups(withImage, a, i) == general->Groups(plain, b, i), "groups");
  return 0;
}
