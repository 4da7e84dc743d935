// Advice to the system about a large buffer that is written once, front to back: back it with
// huge pages, so that one page fault serves 2 MB instead of 4 KB. Only advice; the system may
// ignore it. memory_advice_linux.cpp gives it with madvise; on Windows (memory_advice_win32.cpp)
// there is no such advice and nothing happens. CMake chooses the file.
#ifndef VANTREL_TEXT_MEMORY_ADVICE_H_
#define VANTREL_TEXT_MEMORY_ADVICE_H_

#include <cstddef>

namespace vantrel {

// The size of one huge page.
inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// Asks for huge pages under the whole huge pages inside [data, data + bytes).
void AdviseHugePages(const void* data, std::size_t bytes);

// Room for `bytes` bytes in whole huge pages, starting on one and advised as above; freed with
// CheckedFree, and ends the program through FatalAllocationFailure when there is no room. Null
// where the system gives no huge pages on advice: the caller then allocates as usual.
void* AllocateHugePages(std::size_t bytes);

}  // namespace vantrel

#endif  // VANTREL_TEXT_MEMORY_ADVICE_H_
