// The linear-time engine: RE2 in Latin-1 mode over the subject's one-byte image.
//
// When the pattern has a literal run (see linear_subset.h), only the runs that hold the literal are
// searched: the literal is found sixteen bytes at a time, the run around it is widened to its ends,
// and RE2 searches that run alone, trying the run's start first. Matches come out in the same
// order as from the search of the whole image.
#include "match/linear_engine.h"

#include <re2/re2.h>

#include <algorithm>
#include <optional>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "match/linear_subset.h"

namespace vantrel {
namespace {

// Room for RE2's compiled program and its DFA state cache; a cache that fills up too often makes
// RE2 fall back to its slower (still linear) matcher.
constexpr std::int64_t kRe2MaxMemory = 64 << 20;

// The image as RE2 text; never a null pointer, so that an empty group that took part in a match is
// told apart from one that did not even in the empty subject.
re2::StringPiece ImageText(const Subject& subject, std::size_t length) {
  static const char kEmpty[1] = {0};
  const std::string_view image = subject.Image();
  return re2::StringPiece(image.data() != nullptr ? image.data() : kEmpty, length);
}

// The first `c` in [from, n) of `p`, or n. The literal of a page's search turns up every few dozen
// bytes on a busy page; a search in blocks of sixteen costs less there than a call per hit.
std::size_t Find(const unsigned char* p, std::size_t from, std::size_t n, unsigned char c) {
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(static_cast<char>(c));
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const auto hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, wanted)));
    if (hits != 0) return i + static_cast<std::size_t>(__builtin_ctz(hits));
  }
#endif
  for (; i < n; ++i)
    if (p[i] == c) return i;
  return n;
}

class LinearEngine final : public RegexEngine {
 public:
  LinearEngine(std::string_view pattern, const RE2::Options& options, std::optional<LiteralRun> run)
      : re_(re2::StringPiece(pattern.data(), pattern.size()), options), run_(run) {}

  bool ok() const { return re_.ok(); }
  // RE2's message, which names the piece of the pattern at fault.
  const std::string& error() const { return re_.error(); }
  bool NeedsImage() const override { return true; }
  std::optional<std::array<bool, 256>> AsciiMatchBytes() const override {
    if (!run_) return std::nullopt;
    const auto& members = run_->members;
    if (std::any_of(members.begin() + 0x80, members.end(), [](bool m) { return m; }))
      return std::nullopt;
    return members;
  }
  int GroupCount() const override { return re_.NumberOfCapturingGroups(); }

  MatchList Execute(const Subject& subject, bool global) const override {
    const std::size_t n = subject.Image().size();
    const re2::StringPiece text = ImageText(subject, n);
    MatchList out;
    if (run_) {
      SearchRuns(text, global, out);
    } else {
      SearchWhole(text, global, out);
    }
    return out;
  }

  // Runs the pattern again, anchored at the match's start, over the subject cut at the match's
  // end. With leftmost-first matching the preferred match from that start is the one found
  // before, so the groups are the ones it had.
  std::vector<Span> Groups(const Subject& subject, const MatchList& list,
                           std::size_t index) const override {
    const int groups = GroupCount();
    std::vector<Span> result(static_cast<std::size_t>(groups));
    const Span whole = list.matches[index];
    const auto end = static_cast<std::size_t>(whole.start + whole.length);
    const re2::StringPiece text = ImageText(subject, end);
    std::vector<re2::StringPiece> sub(static_cast<std::size_t>(groups) + 1);
    if (!re_.Match(text, static_cast<std::size_t>(whole.start), end, RE2::ANCHOR_START, sub.data(),
                   groups + 1))
      return result;
    for (int g = 1; g <= groups; ++g) {
      const re2::StringPiece& s = sub[static_cast<std::size_t>(g)];
      if (s.data() == nullptr) continue;
      result[static_cast<std::size_t>(g - 1)] = {static_cast<std::int32_t>(s.data() - text.data()),
                                                 static_cast<std::int32_t>(s.size())};
    }
    return result;
  }

 private:
  // The matches of the whole image, left to right. Only whole matches are asked for: asking for
  // groups here would roughly double the cost.
  void SearchWhole(const re2::StringPiece& text, bool global, MatchList& out) const {
    const std::size_t n = text.size();
    std::size_t pos = 0;
    while (pos <= n) {
      re2::StringPiece m;
      if (!re_.Match(text, pos, n, RE2::UNANCHORED, &m, 1)) break;
      const auto start = static_cast<std::size_t>(m.data() - text.data());
      out.matches.push_back(
          {static_cast<std::int32_t>(start), static_cast<std::int32_t>(m.size())});
      if (!global) return;
      pos = start + m.size() + (m.empty() ? 1 : 0);
    }
  }

  // True when [from, end) holds the literal with at least run_->before bytes ahead of it and
  // run_->after behind it, inside the stretch.
  bool HasRoomyLiteral(const unsigned char* image, std::size_t from, std::size_t end) const {
    if (end - from <= run_->before + run_->after) return false;
    const std::size_t first = from + run_->before;
    const std::size_t last = end - run_->after;  // one past the last place the literal may take
    return Find(image, first, last, static_cast<unsigned char>(run_->literal)) != last;
  }

  // Each run of member bytes that holds the literal, searched alone. A run starts no earlier than
  // where the last one ended, so every byte is looked at a bounded number of times.
  void SearchRuns(const re2::StringPiece& text, bool global, MatchList& out) const {
    const auto* image = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    const std::array<bool, 256>& members = run_->members;
    std::size_t pos = 0;
    while (pos < n) {
      const std::size_t at = Find(image, pos, n, static_cast<unsigned char>(run_->literal));
      if (at == n) return;
      std::size_t start = at;
      while (start > pos && members[image[start - 1]]) --start;
      std::size_t end = at + 1;
      while (end < n && members[image[end]]) ++end;
      // Every match holds the literal with room around it, so once no literal with that room is
      // left in the rest of the run, neither is a match; matches here are never empty.
      std::size_t from = start;
      while (HasRoomyLiteral(image, from, end)) {
        re2::StringPiece m;
        if (!FirstMatchIn(text, from, end, m)) break;
        const auto found = static_cast<std::size_t>(m.data() - text.data());
        out.matches.push_back(
            {static_cast<std::int32_t>(found), static_cast<std::int32_t>(m.size())});
        if (!global) return;
        from = found + m.size();
      }
      pos = end;
    }
  }

  // The leftmost match in [from, end). A run most often starts with its match, and a match that
  // starts at `from` is the leftmost one there is, the one the unanchored search would give; the
  // anchored search finds it without the unanchored search's second, backward pass for its start.
  bool FirstMatchIn(const re2::StringPiece& text, std::size_t from, std::size_t end,
                    re2::StringPiece& m) const {
    return re_.Match(text, from, end, RE2::ANCHOR_START, &m, 1) ||
           re_.Match(text, from, end, RE2::UNANCHORED, &m, 1);
  }

  RE2 re_;
  std::optional<LiteralRun> run_;
};

std::unique_ptr<RegexEngine> BuildLinearEngine(std::string_view pattern, EngineOptions options,
                                               LiteralRunSearch runs, EngineError* error) {
  if (!IsLinearSubset(pattern)) return nullptr;
  RE2::Options re2Options;
  re2Options.set_encoding(RE2::Options::EncodingLatin1);
  re2Options.set_case_sensitive(!options.ignoreCase);
  re2Options.set_log_errors(false);
  re2Options.set_max_mem(kRe2MaxMemory);
  // Multiline changes only ^ and $, which the subset leaves out.
  std::optional<LiteralRun> run;
  if (runs == LiteralRunSearch::kWhenDerivable) run = DeriveLiteralRun(pattern, options.ignoreCase);
  auto engine = std::make_unique<LinearEngine>(pattern, re2Options, run);
  if (!engine->ok()) {
    if (error) *error = {engine->error(), -1};
    return nullptr;
  }
  return engine;
}

}  // namespace

std::unique_ptr<RegexEngine> MakeLinearEngine(std::string_view pattern, EngineOptions options,
                                              EngineError* error) {
  return BuildLinearEngine(pattern, options, LiteralRunSearch::kWhenDerivable, error);
}

std::unique_ptr<RegexEngine> MakeLinearEngine(std::string_view pattern, EngineOptions options,
                                              LiteralRunSearch runs) {
  return BuildLinearEngine(pattern, options, runs, nullptr);
}

}  // namespace vantrel
