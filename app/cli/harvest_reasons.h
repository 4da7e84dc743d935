// Why a fetch gave no page, as the command line tells it, in the user's language
// (harvest_words.h). The facts come from the fetch's outcome; the library's and the system's own
// words (libcurl's message, "Connection refused") are given as they came.
#ifndef VANTREL_APP_CLI_HARVEST_REASONS_H_
#define VANTREL_APP_CLI_HARVEST_REASONS_H_

#include <string>

#include "net/fetch_values.h"

namespace vantrel {

// One line, without the program's name or the input: "cannot resolve host nosuch.invalid";
// empty for a fetch that did not fail.
std::string FetchFailureText(const FetchOutcome& outcome);

}  // namespace vantrel

#endif  // VANTREL_APP_CLI_HARVEST_REASONS_H_
