// PNG writing for decoded head planes, with zlib for the compressed image data.
#include "stream/stream_png.h"

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace qv::stream {
namespace {

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 24));
  out.push_back(static_cast<std::uint8_t>(value >> 16));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}

void Chunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
  Put32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
  Put32(out, static_cast<std::uint32_t>(crc));
}

// raw: the filtered scan lines (a 0 filter byte before each row).
std::vector<std::uint8_t> Png(int width, int height, int bitDepth, int colourType,
                              const std::vector<std::uint8_t>& palette, const std::vector<std::uint8_t>& raw) {
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<std::uint8_t> header;
  Put32(header, static_cast<std::uint32_t>(width));
  Put32(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {static_cast<std::uint8_t>(bitDepth), static_cast<std::uint8_t>(colourType), 0, 0, 0});
  Chunk(out, "IHDR", header);
  if (!palette.empty()) Chunk(out, "PLTE", palette);
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) return {};
  packed.resize(packedSize);
  Chunk(out, "IDAT", packed);
  Chunk(out, "IEND", {});
  return out;
}

}  // namespace

std::vector<std::uint8_t> HeadPng(const HeadPlane& plane) {
  if (plane.width == 0 || plane.height == 0) return Png(1, 1, 1, 0, {}, {0, 0xFF});
  // PNG greyscale 1-bit: 0 is black, so a dot is a cleared bit.
  const std::size_t stride = plane.stride;
  std::vector<std::uint8_t> raw;
  raw.reserve((stride + 1) * static_cast<std::size_t>(plane.height));
  for (int y = 0; y < plane.height; ++y) {
    raw.push_back(0);
    const std::uint8_t* row = plane.bits.data() + static_cast<std::size_t>(y) * stride;
    for (std::size_t i = 0; i < stride; ++i) raw.push_back(static_cast<std::uint8_t>(~row[i]));
  }
  return Png(plane.width, plane.height, 1, 0, {}, raw);
}

std::vector<std::uint8_t> CompositePng(const std::array<HeadPlane, 2>& heads, const HeadColours& colours) {
  const int width = std::max(heads[0].width, heads[1].width);
  const int height = std::max(heads[0].height, heads[1].height);
  // 2-bit palette: 0 white, 1 Head 1's colour, 2 Head 2's; PNG palettes are red, green, blue.
  std::vector<std::uint8_t> palette(9, 0xFF);
  for (std::size_t head = 0; head < colours.size(); ++head) {
    for (std::size_t channel = 0; channel < 3; ++channel) {
      palette[3 * (head + 1) + channel] = static_cast<std::uint8_t>(colours[head] >> (8 * channel));
    }
  }
  const std::size_t stride = (static_cast<std::size_t>(width) + 3) / 4;
  std::vector<std::uint8_t> raw;
  raw.reserve((stride + 1) * static_cast<std::size_t>(height));
  auto dot = [&](const HeadPlane& plane, int x, int y) { return x < plane.width && y < plane.height && plane.Dot(x, y); };
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    for (std::size_t i = 0; i < stride; ++i) {
      std::uint8_t packed = 0;
      for (int k = 0; k < 4; ++k) {
        const int x = static_cast<int>(i * 4) + k;
        std::uint8_t index = 0;
        if (x < width) index = dot(heads[0], x, y) ? 1 : (dot(heads[1], x, y) ? 2 : 0);
        packed = static_cast<std::uint8_t>(packed | (index << (6 - 2 * k)));
      }
      raw.push_back(packed);
    }
  }
  if (height == 0 || width == 0) return Png(1, 1, 2, 3, palette, {0, 0});
  return Png(width, height, 2, 3, palette, raw);
}

bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (file) return true;
  // A picture cut short is no picture: it goes, unless the path is a device rather than a file.
  std::error_code error;
  if (std::filesystem::is_regular_file(path, error)) std::filesystem::remove(path, error);
  return false;
}

}  // namespace qv::stream
