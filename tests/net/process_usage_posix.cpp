// Open files and heap bytes on Linux: the entries of /proc/self/fd, and glibc's (or the address
// sanitizer's) count of allocated bytes.
#include "tests/net/process_usage.h"

#include <filesystem>

#if defined(__SANITIZE_ADDRESS__)
// From the address sanitizer's runtime (its header ships with clang, not with GCC).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace vantrel::testing {

int OpenFileCount() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    ++count;
  return count;
}

std::size_t LiveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

}  // namespace vantrel::testing
