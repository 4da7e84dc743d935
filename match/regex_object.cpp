#include "match/regex_object.h"

#include <array>
#include <atomic>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "match/regex_engine.h"
#include "match/replacement.h"
#include "match/subject.h"
#include "text/codepage.h"
#include "text/quote_marker.h"
#include "text/text_ops.h"

namespace vantrel {

// The component: the pattern as written, its settings, and the engine compiled for it (none when
// the pattern is not valid; that only shows when matching is run).
class RegexComponent {
 public:
  Text pattern;
  bool ignoreCase = true;
  bool multiline = true;
  bool global = true;
  std::shared_ptr<const RegexEngine> engine;
};

// The result of one execution: the matches and what they were found with and in.
struct MatchCollection {
  std::shared_ptr<const RegexEngine> engine;
  std::shared_ptr<const Subject> subject;
  MatchList list;
};

namespace {

std::atomic<int> missingComponentScopes{0};

// A subject neither copies nor moves, so it is made in its place on the heap ("new Subject(
// Subject::WithImage(...))" builds the one object) and held from then on.
std::shared_ptr<const Subject> Shared(const Subject* made) {
  return std::shared_ptr<const Subject>(made);
}

Text SpanText(const Subject& subject, Span span) {
  if (span.start < 0) return Text();
  return subject.TextOf(static_cast<std::size_t>(span.start),
                        static_cast<std::size_t>(span.length));
}

}  // namespace

RegexObject::MissingComponentForTesting::MissingComponentForTesting() { ++missingComponentScopes; }
RegexObject::MissingComponentForTesting::~MissingComponentForTesting() { --missingComponentScopes; }

RegexObject::RegexObject() = default;
RegexObject::~RegexObject() = default;

void RegexObject::Destroy() {
  component_.reset();
  matches_.reset();
  subject_.reset();
  error_.clear();
  errorOffset_ = -1;
}

std::unique_ptr<RegexObject> RegexObject::Clone() const {
  auto copy = std::make_unique<RegexObject>();
  copy->component_ = component_;
  copy->matches_ = matches_;
  // The subject never changes once made, so sharing it is the same as copying it.
  copy->subject_ = subject_;
  return copy;
}

bool RegexObject::Create(const Text& pattern, const Text& subject, const RegexOptions& options) {
  const Prepared prepared = PrepareComponent(pattern, options);
  auto held = Shared(new Subject(prepared == Prepared::kImage ? Subject::WithImage(View(subject))
                                                              : Subject::OfUnits(View(subject))));
  if (prepared == Prepared::kNoComponent) {
    subject_ = std::move(held);  // held even without a component, for the position search
    return false;
  }
  return RunOver(std::move(held));
}

bool RegexObject::Create(const Text& pattern, Text&& subject, const RegexOptions& options) {
  const Prepared prepared = PrepareComponent(pattern, options);
  if (prepared == Prepared::kNoComponent) {
    subject_ = Shared(new Subject(Subject::OfUnits(std::move(subject))));
    return false;
  }
  return RunOver(
      Shared(new Subject(prepared == Prepared::kImage ? Subject::WithImage(std::move(subject))
                                                      : Subject::OfUnits(std::move(subject)))));
}

FoundMatches RegexObject::MatchTextsOf(const Text& pattern, Text&& subject,
                                       const RegexOptions& options, SubjectBytes bytes) {
  // The object never leaves this call, so nothing can ask it for the code units afterwards.
  RegexObject regex;
  const Prepared prepared = regex.PrepareComponent(pattern, options);
  if (prepared == Prepared::kNoComponent || !regex.component_->engine)
    return FoundMatches::Failed(regex.error());
  const RegexEngine& engine = *regex.component_->engine;
  const std::optional<std::array<bool, 256>> asciiBytes =
      prepared == Prepared::kImage ? engine.AsciiMatchBytes() : std::nullopt;
  if (!asciiBytes) {
    if (bytes == SubjectBytes::kAsciiSafe) {
      return FoundMatches::Failed(
          "the pattern is not shown to match ASCII alone, and these bytes are no code-page 936 "
          "text");
    }
    if (!regex.RunOver(Shared(new Subject(prepared == Prepared::kImage
                                              ? Subject::WithImage(std::move(subject))
                                              : Subject::OfUnits(std::move(subject))))))
      return FoundMatches::Failed(regex.error());
    return FoundMatches::Found(regex.MatchTexts());
  }
  // Every match is ASCII: the subject is the text's own buffer, and so are the texts at the end.
  Subject held = bytes == SubjectBytes::kAsciiSafe
                     ? Subject::OfAsciiSafeBytes(std::move(subject))
                     : Subject::ForAsciiMatches(std::move(subject), *asciiBytes);
  MatchList list = engine.Execute(held, regex.component_->global);
  if (!list.ok()) return FoundMatches::Failed(std::move(list.error));
  return std::move(held).TakeMatchTexts(list.matches);
}

RegexObject::Prepared RegexObject::PrepareComponent(const Text& pattern,
                                                    const RegexOptions& options) {
  component_.reset();
  matches_.reset();
  subject_.reset();
  error_.clear();
  errorOffset_ = -1;
  if (missingComponentScopes.load() > 0) {
    error_ = "the regular-expression component could not be created";
    return Prepared::kNoComponent;
  }

  auto component = std::make_shared<RegexComponent>();
  component->ignoreCase = !options.caseSensitive.value_or(false);
  component->multiline = options.multiline.value_or(true);
  component->global = options.global.value_or(true);
  component->pattern =
      options.replaceQuoteMarker.value_or(false)
          ? ReplaceSubtext(View(pattern), View(QuoteMarker()), "\"", 1, kNoLimit, true)
          : pattern;
  EngineError why;
  component->engine =
      MakeEngine(View(component->pattern),
                 {.ignoreCase = component->ignoreCase, .multiline = component->multiline}, &why);
  if (!component->engine) {
    error_ = why.message;
    errorOffset_ = why.offset;
  }
  component_ = component;
  return component->engine && component->engine->NeedsImage() ? Prepared::kImage : Prepared::kUnits;
}

bool RegexObject::RunOver(std::shared_ptr<const Subject> subject) {
  subject_ = subject;
  if (!component_->engine) return false;  // error_ already says why

  auto matches = std::make_shared<MatchCollection>();
  matches->engine = component_->engine;
  matches->subject = std::move(subject);
  matches->list = component_->engine->Execute(*matches->subject, component_->global);
  if (!matches->list.ok()) {
    error_ = matches->list.error;
    return false;
  }
  matches_ = matches;
  return true;
}

void RegexObject::Noop() {}

Text RegexObject::GetPattern() const { return component_ ? component_->pattern : Text(); }

Text RegexObject::ReplaceMatches(const Text& replacement) {
  if (!component_ || !matches_) return Text();
  const RegexEngine& engine = *matches_->engine;
  const Subject& subject = *matches_->subject;
  const std::u16string_view units = subject.Units();
  const ReplacementTemplate expansion(GbkToUtf16Units(View(replacement)), engine.GroupCount());
  std::u16string out;
  out.reserve(units.size());
  std::size_t last = 0;
  const std::vector<Span> noGroups;
  const std::vector<Span>& matches = matches_->list.matches;
  for (std::size_t i = 0; i < matches.size(); ++i) {
    const auto start = static_cast<std::size_t>(matches[i].start);
    out.append(units.substr(last, start - last));
    if (expansion.UsesGroups()) {
      expansion.AppendTo(units, matches[i], engine.Groups(subject, matches_->list, i), out);
    } else {
      expansion.AppendTo(units, matches[i], noGroups, out);
    }
    last = start + static_cast<std::size_t>(matches[i].length);
  }
  out.append(units.substr(last));
  return Utf16UnitsToGbk(out);
}

int RegexObject::MatchCount() const {
  return matches_ ? static_cast<int>(matches_->list.matches.size()) : 0;
}

std::optional<std::size_t> RegexObject::SlotOf(int index) const {
  if (!matches_ || index < 1 || index > MatchCount()) return std::nullopt;
  return static_cast<std::size_t>(index - 1);
}

// The search the position out-parameter is defined by: the match text looked for in the code-page
// 936 subject from byte position `firstIndex`, made 0-based (-1 from FindText becomes -2).
int RegexObject::PositionOf(const Text& text, int firstIndex) const {
  static const Text kNoSubject;
  const Text& subjectText = subject_ ? subject_->GbkText() : kNoSubject;
  return FindText(View(subjectText), View(text), firstIndex) - 1;
}

Text RegexObject::MatchText(int index, int* position) const {
  Text result;
  int firstIndex = 0;
  if (const std::optional<std::size_t> slot = SlotOf(index)) {
    const Span span = matches_->list.matches[*slot];
    result = SpanText(*matches_->subject, span);
    firstIndex = span.start;
  }
  if (position) *position = PositionOf(result, firstIndex);
  return result;
}

std::vector<Text> RegexObject::MatchTexts() const {
  std::vector<Text> texts;
  if (!matches_) return texts;
  const std::vector<Span>& spans = matches_->list.matches;
  const Subject& subject = *matches_->subject;
  texts.reserve(spans.size());
  // The search has long left the first matches behind: their bytes are fetched a few matches
  // ahead of their turn, so that reading them does not wait on memory match by match.
  constexpr std::size_t kAhead = 8;
  for (std::size_t i = 0; i < spans.size(); ++i) {
    if (i + kAhead < spans.size())
      subject.Prefetch(static_cast<std::size_t>(spans[i + kAhead].start));
    texts.push_back(SpanText(subject, spans[i]));
  }
  return texts;
}

Text RegexObject::SubmatchText(int matchIndex, int submatchIndex, int* position) const {
  Text result;
  int firstIndex = 0;
  if (const std::optional<std::size_t> slot = SlotOf(matchIndex)) {
    firstIndex = matches_->list.matches[*slot].start;
    const RegexEngine& engine = *matches_->engine;
    if (submatchIndex >= 1 && submatchIndex <= engine.GroupCount()) {
      const std::vector<Span> groups = engine.Groups(*matches_->subject, matches_->list, *slot);
      result = SpanText(*matches_->subject, groups[static_cast<std::size_t>(submatchIndex - 1)]);
    }
  }
  if (position) *position = PositionOf(result, firstIndex);
  return result;
}

int RegexObject::SubmatchCount() const {
  if (MatchCount() == 0) return 0;
  return matches_->engine->GroupCount();
}

}  // namespace vantrel
