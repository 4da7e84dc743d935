// The part of the process counts that is the same everywhere; OpenFileCount and LiveHeapBytes are
// in process_usage_posix.cpp and process_usage_win32.cpp.
#include "tests/net/process_usage.h"

#include <chrono>
#include <thread>

namespace vantrel::testing {

int SettledOpenFileCount(int expected) {
  int count = OpenFileCount();
  for (int i = 0; i < 500 && count > expected; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    count = OpenFileCount();
  }
  return count;
}

}  // namespace vantrel::testing
