// Page-sized memory of a print job: the allocator's thresholds for mapping and trimming.
#include "platform/graphics/page_memory.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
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

void PreferHugePagesForPicture(double pixels) {
#if defined(__GLIBC__) && defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
  // Two pictures of 4 bytes a pixel, with room to spare.
  const double wanted = 8.5 * pixels;
  if (!(wanted >= 2.0 * kHugePage) || wanted > kLargestKeptBlock) return;
  const auto bytes = static_cast<std::size_t>(wanted);
  // A block taken and given back stays with this thread's heap (blocks are kept), and the next
  // ones of such sizes are carved from the same memory: the advice given for it holds for them.
  void* block = std::malloc(bytes);
  if (block == nullptr) return;
  const auto start = (reinterpret_cast<std::uintptr_t>(block) + kHugePage - 1) & ~(kHugePage - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(block) + bytes) & ~(kHugePage - 1);
  if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
  std::free(block);
#else
  (void)pixels;
#endif
}

void ReleaseKeptBlocks() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace qv::graphics
