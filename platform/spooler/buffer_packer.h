// Lays out a caller's output buffer the way the spooler returns information: fixed structures
// first, then the strings and blocks they point to. Measures when the buffer is too small.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#include "platform/base/wintypes.h"

namespace qv::spooler {

class BufferPacker {
 public:
  // fixedSize bytes at the start of the buffer are the structures themselves.
  BufferPacker(BYTE* buffer, std::size_t size, std::size_t fixedSize)
      : buffer_(buffer), size_(size), used_(fixedSize) {
    writing_ = buffer_ != nullptr && fixedSize <= size_;
  }

  // Each returns the place in the buffer, or null while only measuring (nothing is written).
  LPWSTR AddWide(std::u16string_view text) {
    return static_cast<LPWSTR>(Add(text.data(), text.size() * 2, 2, 2));
  }
  LPSTR AddAnsi(std::string_view text) {
    return static_cast<LPSTR>(Add(text.data(), text.size(), 1, 1));
  }
  void* AddBlock(const void* data, std::size_t size, std::size_t alignment = 8) {
    return Add(data, size, alignment, 0);
  }

  std::size_t needed() const { return used_; }
  // True when every structure and block fitted and was written.
  bool complete() const { return writing_ && used_ <= size_; }

 private:
  void* Add(const void* data, std::size_t size, std::size_t alignment, std::size_t terminator) {
    const std::size_t start = (used_ + alignment - 1) / alignment * alignment;
    used_ = start + size + terminator;
    if (!writing_ || used_ > size_) {
      writing_ = false;
      return nullptr;
    }
    if (size) std::memcpy(buffer_ + start, data, size);
    if (terminator) std::memset(buffer_ + start + size, 0, terminator);
    return buffer_ + start;
  }

  BYTE* buffer_;
  std::size_t size_;
  std::size_t used_;
  bool writing_;
};

}  // namespace qv::spooler
