// The text tests' platform facts on Windows.
#include "tests/text/test_platform.h"

namespace vantrel::testing {

// The whole exit code: -1 as _Exit(-1) left it.
const int kFatalExitStatus = -1;

}  // namespace vantrel::testing
