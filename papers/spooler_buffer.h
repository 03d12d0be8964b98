// A zero-filled buffer aligned for the pointer-holding structures the spooler writes into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/base/wintypes.h"

namespace qv::papers {

class SpoolerBuffer {
 public:
  explicit SpoolerBuffer(std::size_t size) : words_(new std::uint64_t[(size + 7) / 8 + 1]()), size_(size) {}
  BYTE* data() { return reinterpret_cast<BYTE*>(words_.get()); }
  std::size_t size() const { return size_; }

 private:
  std::unique_ptr<std::uint64_t[]> words_;
  std::size_t size_;
};

}  // namespace qv::papers
