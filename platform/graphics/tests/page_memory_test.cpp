// Page-sized memory: a block the size of a page buffer is taken from the heap and reused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/graphics/page_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>

namespace qv::graphics {
namespace {

void* volatile keep = nullptr;  // the blocks are used, so the compiler keeps them

// One page's worth: a 104 mm wide A4 page in 32-bit colour at 600 dpi.
constexpr std::size_t kPageBuffer = 2456u * 3474u * 4u;

// Takes, fills and frees a page buffer; the heap's state while the page held it.
struct mallinfo2 UsePageBuffer() {
  keep = std::malloc(kPageBuffer);
  if (keep) std::memset(keep, 0xFF, kPageBuffer);
  const struct mallinfo2 held = mallinfo2();
  std::free(keep);
  return held;
}

TEST(PageMemory, APageBufferIsReusedByTheNextPageAndReleasedAtTheEnd) {
  KeepPageSizedBlocks();
  const struct mallinfo2 start = mallinfo2();
  const struct mallinfo2 held = UsePageBuffer();
  EXPECT_EQ(held.hblks, start.hblks) << "the block was mapped on its own";
  const struct mallinfo2 afterFirst = mallinfo2();
  EXPECT_GE(afterFirst.fordblks, kPageBuffer) << "the freed block went back to the system";
  UsePageBuffer();
  const struct mallinfo2 afterSecond = mallinfo2();
  EXPECT_EQ(afterSecond.arena, afterFirst.arena) << "the second page grew the heap again";
  ReleaseKeptBlocks();
  // Measured against the start: tests run before this one may have left free memory of their own.
  EXPECT_LT(mallinfo2().fordblks, start.fordblks + kPageBuffer / 2) << "the job's end kept the memory";
}

}  // namespace
}  // namespace qv::graphics
#endif
