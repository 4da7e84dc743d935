// The linear-time engine with its run search made optional, so that tests and the fuzzer can
// hold the search of literal runs against the search of the whole image.
#ifndef VANTREL_MATCH_LINEAR_ENGINE_H_
#define VANTREL_MATCH_LINEAR_ENGINE_H_

#include <memory>
#include <string_view>

#include "match/regex_engine.h"

namespace vantrel {

enum class LiteralRunSearch {
  kWhenDerivable,  // search only the runs around the pattern's literal when it has one
  kNever,          // search the whole image
};

// As MakeLinearEngine(pattern, options), which searches literal runs when it can.
std::unique_ptr<RegexEngine> MakeLinearEngine(std::string_view pattern, EngineOptions options,
                                              LiteralRunSearch runs);

}  // namespace vantrel

#endif  // VANTREL_MATCH_LINEAR_ENGINE_H_
