// Which characters beyond ASCII match each other when case is ignored: two characters match when
// both upper-case to the same character and neither is ASCII unless both are, so U+212A KELVIN
// SIGN matches no "k" and U+017F no "s" (the groups are generated from UnicodeData.txt by
// match/tools/gen_case_folds.py).
#ifndef VANTREL_MATCH_CASE_FOLD_H_
#define VANTREL_MATCH_CASE_FOLD_H_

#include <string_view>

namespace vantrel {

// The characters that match `c` when case is ignored, `c` among them; empty when `c` is ASCII or
// matches only itself.
std::u16string_view CaseFoldGroup(char16_t c);

}  // namespace vantrel

#endif  // VANTREL_MATCH_CASE_FOLD_H_
