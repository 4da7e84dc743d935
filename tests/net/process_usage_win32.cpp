// Open handles and heap bytes on Windows: the process's handle count, and the C runtime's heap
// walked block by block.
#include "tests/net/process_usage.h"

#include <malloc.h>
#include <windows.h>

namespace vantrel::testing {

// Windows counts every kernel object the process holds open (sockets, events, threads, files).
int OpenFileCount() {
  DWORD count = 0;
  GetProcessHandleCount(GetCurrentProcess(), &count);
  return static_cast<int>(count);
}

std::size_t LiveHeapBytes() {
  std::size_t total = 0;
  _HEAPINFO entry{};
  while (_heapwalk(&entry) == _HEAPOK) {
    if (entry._useflag == _USEDENTRY) total += entry._size;
  }
  return total;
}

}  // namespace vantrel::testing
