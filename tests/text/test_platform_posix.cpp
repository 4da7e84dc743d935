// The text tests' platform facts on Linux.
#include "tests/text/test_platform.h"

namespace vantrel::testing {

// The low byte of -1.
const int kFatalExitStatus = 255;

}  // namespace vantrel::testing
