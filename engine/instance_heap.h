// The private heap of a device instance: every allocation of the instance comes from it, and
// destroying the heap frees them all at once.
#pragma once

#include <cstddef>

namespace qv::engine {

class InstanceHeap {
 public:
  // Null when memory runs out. initialSize is a hint: the heap grows as needed.
  static InstanceHeap* Create(std::size_t initialSize);
  // Frees every block still allocated and the heap itself.
  static void Destroy(InstanceHeap* heap);

  // Zero-filled block, or null when memory runs out (or the test limit is reached).
  void* allocate(std::size_t size);
  // Returns one block early; null is ignored.
  void free(void* block);

  std::size_t blockCount() const { return blockCount_; }

  // Test hook: allocations of more than limit bytes fail (0 = no limit), process-wide.
  static void SetAllocationLimitForTesting(std::size_t limit);

 private:
  struct Header {
    Header* previous;
    Header* next;
    std::size_t size;
    std::size_t padding;  // keeps the block 16-byte aligned
  };
  InstanceHeap() = default;
  Header* first_ = nullptr;
  std::size_t blockCount_ = 0;
};

}  // namespace qv::engine
