// Memory for the bits of large bitmaps: placed on huge pages where the system offers them.
#include "platform/ddi/bitmap_memory.h"

#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace qv::ddi {
namespace {

// The huge page of x86-64 and of most 64-bit Arm systems; elsewhere only an alignment.
constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;
// Smaller bitmaps would waste most of a huge page.
constexpr std::size_t kSmallestHugeBitmap = 2 * kHugePageBytes;

}  // namespace

void* AllocateBitmapBits(std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (bytes >= kSmallestHugeBitmap) {
    // Aligned and of whole huge pages, so that every huge page the bitmap spans is the block's
    // own; the part of the last one beyond the bitmap is never written.
    const std::size_t wholePages = (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
    void* bits = nullptr;
    if (wholePages < bytes || posix_memalign(&bits, kHugePageBytes, wholePages) != 0) return nullptr;
    // Advice only: where huge pages are off or none is free, ordinary pages are used.
    madvise(bits, wholePages, MADV_HUGEPAGE);
    return bits;
  }
#endif
  return std::malloc(bytes);
}

}  // namespace qv::ddi
