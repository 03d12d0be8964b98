// Page-sized memory of a print job: the allocator's thresholds for mapping and trimming.
#include "platform/graphics/page_memory.h"

#include <cstddef>
#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace qv::graphics {
namespace {

// A page at 600 dpi in 32-bit colour is at most some 140 MB (A4); the band surface and the
// planes are smaller. Larger blocks are still mapped on their own.
constexpr int kLargestKeptBlock = 512 << 20;
// Freed memory at the top of the heap stays there up to this much, so that the next page does
// not grow the heap again.
constexpr int kKeptFreeMemory = 1 << 30;

}  // namespace

void KeepPageSizedBlocks() {
#if defined(__GLIBC__)
  static std::once_flag once;
  std::call_once(once, [] {
    mallopt(M_MMAP_THRESHOLD, kLargestKeptBlock);
    mallopt(M_TRIM_THRESHOLD, kKeptFreeMemory);
  });
#endif
}

void ReleaseKeptBlocks() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace qv::graphics
