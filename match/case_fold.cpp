#include "match/case_fold.h"

#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

namespace vantrel {
namespace {

// Each group's members, then a zero.
constexpr char16_t kGroups[] = {
#include "match/case_folds.inc"
};

// For each code unit, 1 + the offset of its group in kGroups; 0 for a unit in no group.
std::unique_ptr<std::vector<std::uint16_t>> BuildIndex() {
  auto index = std::make_unique<std::vector<std::uint16_t>>(0x10000, 0);
  std::size_t start = 0;
  for (std::size_t i = 0; i < std::size(kGroups); ++i) {
    if (kGroups[i] == 0) {
      start = i + 1;
    } else {
      (*index)[kGroups[i]] = static_cast<std::uint16_t>(start + 1);
    }
  }
  return index;
}

}  // namespace

std::u16string_view CaseFoldGroup(char16_t c) {
  static const std::unique_ptr<std::vector<std::uint16_t>> index = BuildIndex();
  const std::uint16_t at = (*index)[c];
  if (at == 0) return {};
  const char16_t* first = kGroups + (at - 1);
  std::size_t length = 0;
  while (first[length] != 0) ++length;
  return {first, length};
}

}  // namespace vantrel
