// Fuzz target: bitmap data as an image object carries it (the file after its 14-byte
// header); the first four bytes give the bits offset.
#include <cstdint>
#include <cstdlib>

#include "platform/base/little_endian.h"
#include "label/bitmap_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::int32_t bitsOffset = qv::le::ReadSigned32(data);
  const std::vector<std::uint8_t> bytes(data + 4, data + size);
  const std::optional<qv::image::BitmapLayout> layout = qv::image::DescribeBitmap(bytes, bitsOffset);
  if (layout) {
    // Every row the layout promises lies inside the data.
    const std::size_t end = layout->bits + layout->stride * static_cast<std::size_t>(layout->height);
    if (end > bytes.size() || layout->width < 1 || layout->height < 1) std::abort();
  }
  return 0;
}
