// Compositing the heads' planes into one palette picture, eight dots at a time.
#include "stream/head_picture.h"

#include <algorithm>

namespace qv::stream {
namespace {

// A plane byte of eight dots to the sixteen bits of their eight pixels, each dot as index 1.
constexpr std::array<std::uint16_t, 256> kDotsAsIndexOne = [] {
  std::array<std::uint16_t, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    for (int k = 0; k < 8; ++k) {
      if ((byte >> (7 - k)) & 1) table[byte] = static_cast<std::uint16_t>(table[byte] | (1u << (14 - 2 * k)));
    }
  }
  return table;
}();

// Row y of a head's dots, as many bytes as out holds: none past the plane or for a head not in use.
void DotsOfRow(const HeadPlane& plane, bool inUse, int y, std::vector<std::uint8_t>& out) {
  std::fill(out.begin(), out.end(), std::uint8_t{0});
  const std::size_t rowStart = static_cast<std::size_t>(y) * plane.stride;
  if (!inUse || y >= plane.height || plane.width <= 0 || plane.bits.size() < rowStart + plane.stride) return;
  const std::size_t bytes = std::min((static_cast<std::size_t>(plane.width) + 7) / 8, plane.stride);
  std::copy_n(plane.bits.begin() + static_cast<std::ptrdiff_t>(rowStart), bytes, out.begin());
  // Bits past the plane's last dot are no dots.
  if (const int tail = plane.width % 8; tail != 0) out[bytes - 1] &= static_cast<std::uint8_t>(0xFF << (8 - tail));
}

}  // namespace

void HeadPicture::Rgb32Row(int y, std::uint32_t* out) const {
  std::array<std::uint32_t, 4> rgb{};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const std::uint32_t c = palette[i];
    rgb[i] = 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
  }
  rgb[3] = rgb[kWhite];
  for (int x = 0; x < width; ++x) out[x] = rgb[static_cast<std::size_t>(IndexAt(x, y))];
}

HeadPicture PictureOfHeads(const std::array<HeadPlane, 2>& heads, const std::array<bool, 2>& inUse,
                           const HeadColours& colours) {
  HeadPicture picture;
  picture.width = std::max({heads[0].width, heads[1].width, 0});
  picture.height = std::max({heads[0].height, heads[1].height, 0});
  picture.palette = {0xFFFFFF, colours[0] & 0xFFFFFF, colours[1] & 0xFFFFFF};
  picture.stride = (static_cast<std::size_t>(picture.width) + 3) / 4;
  picture.pixels.assign(picture.stride * static_cast<std::size_t>(picture.height), 0);
  std::vector<std::uint8_t> head1((static_cast<std::size_t>(picture.width) + 7) / 8);
  std::vector<std::uint8_t> head2(head1.size());
  for (int y = 0; y < picture.height; ++y) {
    DotsOfRow(heads[0], inUse[0], y, head1);
    DotsOfRow(heads[1], inUse[1], y, head2);
    std::uint8_t* row = picture.pixels.data() + static_cast<std::size_t>(y) * picture.stride;
    for (std::size_t b = 0; b < head1.size(); ++b) {
      // Head 2 shows only where Head 1 leaves the dot free.
      const auto h2 = static_cast<std::uint8_t>(head2[b] & ~head1[b]);
      const unsigned packed = kDotsAsIndexOne[head1[b]] | (unsigned{kDotsAsIndexOne[h2]} << 1);
      row[2 * b] = static_cast<std::uint8_t>(packed >> 8);
      if (2 * b + 1 < picture.stride) row[2 * b + 1] = static_cast<std::uint8_t>(packed);
    }
  }
  return picture;
}

HeadPicture PictureOfPage(const Page& page, const HeadColours& colours) {
  if (page.heads == nullptr) return PictureOfHeads({}, {}, colours);
  return PictureOfHeads(*page.heads, page.headInUse, colours);
}

}  // namespace qv::stream
