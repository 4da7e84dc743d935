/*
 * A nonzero httpStatus separates a stall inside the body from one before any response.
 */
#include "net/fetch_values.h"

namespace vantrel {

bool StalledInBody(const FetchOutcome& outcome) {
  return outcome.error == FetchError::kTimeout && outcome.httpStatus != 0 &&
         (outcome.cause == FetchCause::kStalled || outcome.cause == FetchCause::kTooSlow);
}

}  // namespace vantrel
