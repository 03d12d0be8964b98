// Private heap: blocks linked through a header before each one, so the heap can free them all.
#include "engine/instance_heap.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace qv::engine {
namespace {
// Hands out zero-filled blocks, each behind a header that links it into a doubly linked list, so
// free can unlink a block without a search and Destroy can release whatever is left. The limit
// applies to the heaps of the whole process.
std::atomic<std::size_t> allocationLimit{0};
}

InstanceHeap* InstanceHeap::Create(std::size_t) {
  void* memory = std::calloc(1, sizeof(InstanceHeap));
  return memory ? new (memory) InstanceHeap : nullptr;
}

void InstanceHeap::Destroy(InstanceHeap* heap) {
  if (!heap) return;
  for (Header* block = heap->first_; block;) {
    // Read before the block is released, since the link lives inside it.
    Header* next = block->next;
    std::free(block);
    block = next;
  }
  heap->~InstanceHeap();
  std::free(heap);
}

void* InstanceHeap::allocate(std::size_t size) {
  const std::size_t limit = allocationLimit.load();
  if ((limit != 0 && size > limit) || size > SIZE_MAX - sizeof(Header)) return nullptr;
  auto* block = static_cast<Header*>(std::calloc(1, sizeof(Header) + size));
  if (!block) return nullptr;
  block->size = size;
  block->next = first_;
  if (first_) first_->previous = block;
  first_ = block;
  ++blockCount_;
  return block + 1;
}

void InstanceHeap::free(void* memory) {
  if (!memory) return;
  // The caller holds the address just past the header, so memory must come from allocate of this
  // same heap.
  Header* block = static_cast<Header*>(memory) - 1;
  if (block->previous) block->previous->next = block->next;
  else first_ = block->next;
  if (block->next) block->next->previous = block->previous;
  --blockCount_;
  std::free(block);
}

void InstanceHeap::SetAllocationLimitForTesting(std::size_t limit) { allocationLimit.store(limit); }

}  // namespace qv::engine
