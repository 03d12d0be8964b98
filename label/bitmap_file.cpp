// Bitmap files of image objects: read within the size the file really has, described only
// when every row and colour lies inside the data.
#include "label/bitmap_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "label/byte_fields.h"

namespace qv::image {
namespace {

constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitFields = 3;

// Reads exactly size bytes; false when the file ends first or fails.
bool ReadFully(int descriptor, std::uint8_t* into, std::size_t size) {
  while (size > 0) {
    const ssize_t got = ::read(descriptor, into, size);
    if (got <= 0) return false;
    into += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::optional<BitmapData> ReadBitmapFile(const std::string& path) {
  if (path.empty()) return std::nullopt;
  // Read only, and never anything but a plain file: a path from a label file could name a
  // device or a pipe.
  Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  struct stat status {};
  if (file.fd < 0 || ::fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  std::uint8_t header[kBitmapFileHeaderSize];
  if (!ReadFully(file.fd, header, sizeof header)) return std::nullopt;
  const std::uint32_t fileSize = LoadU32(header + 2);
  const std::uint32_t bitsOffset = LoadU32(header + 10);
  // The header's file size decides what is read; it can never be more than the file holds.
  if (fileSize < kBitmapFileHeaderSize || static_cast<std::uint64_t>(fileSize) > static_cast<std::uint64_t>(status.st_size)) {
    return std::nullopt;
  }
  if (bitsOffset < kBitmapFileHeaderSize || bitsOffset > fileSize) return std::nullopt;
  BitmapData bitmap;
  bitmap.data.assign(fileSize - kBitmapFileHeaderSize, 0);
  if (!ReadFully(file.fd, bitmap.data.data(), bitmap.data.size())) return std::nullopt;
  bitmap.bitsOffset = static_cast<std::int32_t>(bitsOffset - kBitmapFileHeaderSize);
  if (!DescribeBitmap(bitmap.data, bitmap.bitsOffset)) return std::nullopt;
  return bitmap;
}

std::optional<BitmapLayout> DescribeBitmap(const std::vector<std::uint8_t>& data, std::int32_t bitsOffset) {
  if (data.size() < 4 || bitsOffset < 0) return std::nullopt;
  const std::uint8_t* p = data.data();
  const std::uint32_t headerSize = LoadU32(p);
  if (headerSize > data.size()) return std::nullopt;
  BitmapLayout layout;
  std::size_t entrySize = 4;
  std::uint32_t coloursUsed = 0;
  std::int64_t height = 0;
  if (headerSize == kCoreHeaderSize) {
    layout.width = LoadU16(p + 4);
    height = LoadU16(p + 6);
    layout.bitCount = LoadU16(p + 10);
    entrySize = 3;
  } else if (headerSize >= kInfoHeaderSize) {
    layout.width = LoadI32(p + 4);
    height = LoadI32(p + 8);
    layout.bitCount = LoadU16(p + 14);
    layout.compression = LoadU32(p + 16);
    coloursUsed = LoadU32(p + 32);
  } else {
    return std::nullopt;
  }
  if (height < 0) {
    layout.topDown = true;
    height = -height;
  }
  if (layout.width < 1 || layout.width > kLargestBitmapSide || height < 1 || height > kLargestBitmapSide) {
    return std::nullopt;
  }
  layout.height = static_cast<std::int32_t>(height);
  const std::uint16_t b = layout.bitCount;
  if (b != 1 && b != 4 && b != 8 && b != 24 && b != 32) return std::nullopt;
  std::size_t tableAt = headerSize;
  if (layout.compression == kBiBitFields) {
    if (b != 32) return std::nullopt;
    // The three masks follow a 40-byte header and are inside the longer ones.
    const std::size_t masksAt = kInfoHeaderSize;
    if (headerSize == kInfoHeaderSize) tableAt += 12;
    if (masksAt + 12 > data.size()) return std::nullopt;
    for (int i = 0; i < 3; ++i) layout.masks[i] = LoadU32(p + masksAt + 4 * static_cast<std::size_t>(i));
  } else if (layout.compression != kBiRgb) {
    return std::nullopt;
  }
  if (b <= 8) {
    const std::uint32_t most = 1u << b;
    layout.colourCount = coloursUsed == 0 ? most : std::min(coloursUsed, most);
    layout.colourTable = tableAt;
    layout.colourEntrySize = entrySize;
    if (tableAt + layout.colourCount * entrySize > data.size()) return std::nullopt;
  }
  layout.stride = ((static_cast<std::size_t>(layout.width) * b + 31) / 32) * 4;
  layout.bits = static_cast<std::size_t>(bitsOffset);
  if (layout.bits > data.size() || layout.stride * static_cast<std::size_t>(layout.height) > data.size() - layout.bits) {
    return std::nullopt;
  }
  return layout;
}

}  // namespace qv::image
