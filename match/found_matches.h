// FoundMatches: the match texts of one search, or why the search could not be run. What
// RegexObject::MatchTextsOf and FindEmails return.
//
// The texts are held one after another in one buffer, with where each ends: a page's addresses
// cost their own bytes and four more each, and a search over a page it was handed can leave them
// in the page's own buffer (see RegexObject::MatchTextsOf).
#ifndef VANTREL_MATCH_FOUND_MATCHES_H_
#define VANTREL_MATCH_FOUND_MATCHES_H_

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "text/values.h"

namespace vantrel {

class FoundMatches {
 public:
  static FoundMatches Failed(std::string error);
  static FoundMatches Found(const std::vector<Text>& texts);
  // The texts joined in `joined`, text i ending at ends[i] (ascending); the buffer is taken over.
  static FoundMatches Found(Text joined, std::vector<std::uint32_t> ends);

  // True when the search ran, whether or not anything matched.
  bool ok() const { return ok_; }
  // Why the search could not run; empty when ok().
  const std::string& error() const { return error_; }

  // Each match's text in code page 936, in subject order, repeats kept; none when not ok().
  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  std::string_view operator[](std::size_t i) const {
    const std::size_t start = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(joined_).substr(start, ends_[i] - start);
  }

  // The texts in order, for a range-for loop.
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;
    Iterator(const FoundMatches* found, std::size_t i) : found_(found), i_(i) {}
    std::string_view operator*() const { return (*found_)[i_]; }
    Iterator& operator++() {
      ++i_;
      return *this;
    }
    bool operator==(const Iterator&) const = default;

   private:
    const FoundMatches* found_;
    std::size_t i_;
  };
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, size()); }

  // The texts as values of their own (a copy of each).
  std::vector<Text> texts() const;

 private:
  bool ok_ = false;
  std::string error_;
  Text joined_;
  std::vector<std::uint32_t> ends_;
};

}  // namespace vantrel

#endif  // VANTREL_MATCH_FOUND_MATCHES_H_
