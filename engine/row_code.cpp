// Row code: a run of equal bytes becomes a repeat of at most 126 bytes; everything else is
// gathered into literal runs of at most 127 bytes.
#include "engine/row_code.h"

#include <cstring>

namespace qv::engine {

std::size_t EncodeRow(const std::uint8_t* data, std::size_t size, std::uint8_t* out) {
  std::uint8_t* write = out;
  std::size_t literalStart = 0;
  std::size_t literalLength = 0;
  auto closeLiteral = [&] {
    if (literalLength == 0) return;
    *write++ = static_cast<std::uint8_t>(literalLength - 1);
    std::memcpy(write, data + literalStart, literalLength);
    write += literalLength;
    literalLength = 0;
  };
  std::size_t i = 0;
  while (i < size) {
    const std::uint8_t value = data[i];
    if (i + 1 < size && data[i + 1] == value) {
      closeLiteral();
      std::size_t count = 1;
      while (i + count + 1 < size && data[i + count + 1] == value && count < 126) ++count;
      *write++ = static_cast<std::uint8_t>(1 - static_cast<int>(count));
      *write++ = value;
      i += count;
    } else {
      if (literalLength == 127) closeLiteral();
      if (literalLength == 0) literalStart = i;
      ++literalLength;
      ++i;
    }
  }
  closeLiteral();
  return static_cast<std::size_t>(write - out);
}

}  // namespace qv::engine
