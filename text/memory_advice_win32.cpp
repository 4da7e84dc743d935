#include "text/memory_advice.h"

namespace vantrel {

// Windows gives large pages only to a process holding the lock-pages privilege, and never on
// advice for memory already allocated: the buffer stays as it is.
void AdviseHugePages(const void*, std::size_t) {}

void* AllocateHugePages(std::size_t) { return nullptr; }

}  // namespace vantrel
