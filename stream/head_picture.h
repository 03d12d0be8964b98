// The picture of a printed page: each head's dots in its ribbon colour on white, Head 1 over Head 2.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "stream/stream_decoder.h"

namespace qv::stream {

// The colour each head's dots are drawn in, 0x00BBGGRR, Head 1 first.
using HeadColours = std::array<std::uint32_t, 2>;
// A stream does not say what ribbons the heads carry: black for Head 1, red for Head 2.
inline constexpr HeadColours kStreamHeadColours = {0x000000, 0x0000FF};

// One pixel per dot as a palette index, 2 bits a pixel, leftmost pixel in the most significant
// bits: the rows of a 2-bit palette PNG, so the PNG writer passes them on as they are.
struct HeadPicture {
  static constexpr int kWhite = 0;
  static constexpr int kHead1 = 1;
  static constexpr int kHead2 = 2;

  int width = 0;
  int height = 0;
  std::size_t stride = 0;                              // bytes per row
  std::vector<std::uint8_t> pixels;                    // height rows of stride bytes
  std::array<std::uint32_t, 3> palette{0xFFFFFF, 0, 0};  // 0x00BBGGRR by index

  const std::uint8_t* Row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * stride; }
  int IndexAt(int x, int y) const { return (Row(y)[x >> 2] >> (6 - 2 * (x & 3))) & 3; }
  std::uint32_t ColourAt(int x, int y) const { return palette[static_cast<std::size_t>(IndexAt(x, y))]; }
  // Row y as width words 0xFFRRGGBB: the layout of a QImage::Format_RGB32 scan line.
  void Rgb32Row(int y, std::uint32_t* out) const;
};

// Head 2's dots in its colour, Head 1's over them in its own, white elsewhere; a head not in use
// is left out. The picture is as large as the larger plane.
HeadPicture PictureOfHeads(const std::array<HeadPlane, 2>& heads, const std::array<bool, 2>& inUse,
                           const HeadColours& colours);
// The picture of an issued page, from within the decoder's page callback.
HeadPicture PictureOfPage(const Page& page, const HeadColours& colours);

}  // namespace qv::stream
