// Page-sized memory: a block the size of a page buffer is taken from the heap and reused.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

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

// Whether the mapping holding address is advised for huge pages ("hg" among its flags).
bool AdvisedForHugePages(const void* address) {
  std::ifstream maps("/proc/self/smaps");
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  bool inside = false;
  for (std::string line; std::getline(maps, line);) {
    std::uintptr_t from = 0, to = 0;
    char dash = 0;
    std::istringstream range(line);
    if (range >> std::hex >> from >> dash >> to && dash == '-') {
      inside = from <= at && at < to;
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      return line.find(" hg") != std::string::npos;
    }
  }
  return false;
}

// Whether the middle of a card page's bitmap taken now lies on memory advised for huge pages.
constexpr std::size_t kCardBitmap = 1299u * 2150u * 4u;
bool NextCardBitmapAdvised() {
  keep = std::malloc(kCardBitmap);
  const bool advised = keep != nullptr && AdvisedForHugePages(static_cast<char*>(keep) + kCardBitmap / 2);
  std::free(keep);
  return advised;
}

// A rendered page is taken on the renderer's own thread, whose heap is not the main one: the
// bitmap and the picture made of it.
TEST(PageMemory, TheNextPageSizedBlocksOfTheThreadAreOnMemoryAdvisedForHugePages) {
  KeepPageSizedBlocks();
  bool advisedUnasked = true, advised = false;
  std::thread unasked([&advisedUnasked] { advisedUnasked = NextCardBitmapAdvised(); });
  unasked.join();
  // Threads take over the heaps of threads that ended: renders earlier in this process advise them.
  if (advisedUnasked) GTEST_SKIP() << "the heaps were advised by earlier tests of this process";
  std::thread renderer([&advised] {
    PreferHugePagesForPicture(kCardBitmap / 4.0);
    advised = NextCardBitmapAdvised();
  });
  renderer.join();
  EXPECT_TRUE(advised);
}

}  // namespace
}  // namespace qv::graphics
#endif
