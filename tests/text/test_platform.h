// What the text tests see differently per platform, one definition each in test_platform_posix.cpp
// and test_platform_win32.cpp.
#ifndef VANTREL_TESTS_TEXT_TEST_PLATFORM_H_
#define VANTREL_TESTS_TEXT_TEST_PLATFORM_H_

namespace vantrel::testing {

// The exit status a parent sees when a fatal error ends the process with -1: Windows keeps the
// whole value, POSIX keeps its low byte.
extern const int kFatalExitStatus;

}  // namespace vantrel::testing

#endif  // VANTREL_TESTS_TEXT_TEST_PLATFORM_H_
