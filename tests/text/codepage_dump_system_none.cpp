// Platforms other than Windows have no system conversion to hold the project's against.
#include "tests/text/codepage_dump.h"

namespace vantrel::dump {

bool SystemConversions(Conversions&) { return false; }

}  // namespace vantrel::dump
