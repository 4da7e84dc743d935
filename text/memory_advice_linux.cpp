/*
 * Gives huge-page advice through madvise, either over the whole huge pages inside a range or over
 * a fresh allocation rounded up to whole huge pages.
 */
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

#include "text/memory_advice.h"
#include "text/values.h"

namespace vantrel {

void AdviseHugePages(const void* data, std::size_t bytes) {
  constexpr std::uintptr_t kHuge = kHugePageBytes;
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  // The start is rounded up and the end down to 2 MB: data at 0x1000 with 4 MB gives 0x200000 to
  // 0x400000, one page.
  const std::uintptr_t first = (begin + kHuge - 1) & ~(kHuge - 1);
  const std::uintptr_t last = (begin + bytes) & ~(kHuge - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

void* AllocateHugePages(std::size_t bytes) {
  const std::size_t rounded = (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
  void* p = std::aligned_alloc(kHugePageBytes, rounded);
  if (p == nullptr) FatalAllocationFailure(rounded);
  madvise(p, rounded, MADV_HUGEPAGE);
  return p;
}

}  // namespace vantrel
