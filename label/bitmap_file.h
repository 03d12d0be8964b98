// Bitmap files of image objects: reading the file into an object's bitmap data, and the
// checked description of that data that drawing relies on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qv::image {

inline constexpr std::size_t kBitmapFileHeaderSize = 14;
// Larger than any paper at 600 dots per inch (300 mm is 7087 dots).
inline constexpr std::int32_t kLargestBitmapSide = 7087;

struct BitmapData {
  std::vector<std::uint8_t> data;  // the file after its 14-byte header
  std::int32_t bitsOffset = 0;     // the file's bits offset − 14
};

// Reads the bitmap file: the 14-byte header, then file size − 14 bytes. Fails when the file
// cannot be opened, is shorter than its header claims, or its data does not describe a
// bitmap that can be drawn (DescribeBitmap). Never allocates more than the file holds.
std::optional<BitmapData> ReadBitmapFile(const std::string& path);

// What drawing takes from the information header, checked against the data.
struct BitmapLayout {
  std::int32_t width = 0;
  std::int32_t height = 0;                                        // always positive
  bool topDown = false;                                           // negative height in the header
  std::uint16_t bitCount = 0;                                     // 1, 4, 8, 24 or 32
  std::uint32_t compression = 0;                                  // 0 plain, 3 bit fields (32 bits per pixel only)
  std::uint32_t masks[3] = {0x00ff0000, 0x0000ff00, 0x000000ff};  // red, green, blue
  std::uint32_t colourCount = 0;                                  // colour table entries (indexed bitmaps)
  std::size_t colourTable = 0;                                    // offset of the colour table in the data
  std::size_t colourEntrySize = 4;                                // blue, green, red (, reserved); 3 with the core header
  std::size_t bits = 0;                                           // offset of the pixels in the data
  std::size_t stride = 0;                                         // bytes per row, a multiple of 4
};

// The layout when the data is an uncompressed bitmap of 1, 4, 8, 24 or 32 bits per pixel with
// a 40-byte or longer information header (or the 12-byte core header), width and height from
// 1 to kLargestBitmapSide, and every row and colour table entry inside the data.
std::optional<BitmapLayout> DescribeBitmap(const std::vector<std::uint8_t>& data, std::int32_t bitsOffset);

}  // namespace qv::image
