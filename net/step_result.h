// What a step of a request answers when it can fail before libcurl has said anything: its value,
// or the failure the outcome is to carry.
#ifndef VANTREL_NET_STEP_RESULT_H_
#define VANTREL_NET_STEP_RESULT_H_

#include <string>
#include <utility>
#include <variant>

#include "net/fetch_values.h"

namespace vantrel {

struct StepFailure {
  FetchError error = FetchError::kOther;
  std::string text;  // the outcome's errorText
  FetchCause cause = FetchCause::kUnspecified;
};

template <class Value>
class StepResult {
 public:
  StepResult(Value value) : result_(std::move(value)) {}            // NOLINT: a step's value
  StepResult(StepFailure failure) : result_(std::move(failure)) {}  // NOLINT: or its failure

  bool ok() const { return result_.index() == 0; }
  // Why the step failed; only when !ok().
  const StepFailure& error() const { return std::get<StepFailure>(result_); }
  // The step's value; only when ok().
  Value& value() { return std::get<Value>(result_); }
  const Value& value() const { return std::get<Value>(result_); }

 private:
  std::variant<Value, StepFailure> result_;
};

// The outcome with the failure noted. The time bound ends a call by time (cutByTime).
inline FetchOutcome Failed(FetchOutcome outcome, StepFailure failure) {
  outcome.error = failure.error;
  outcome.errorText = std::move(failure.text);
  outcome.cause = failure.cause;
  outcome.cutByTime = failure.cause == FetchCause::kTimeBound;
  return outcome;
}

}  // namespace vantrel

#endif  // VANTREL_NET_STEP_RESULT_H_
