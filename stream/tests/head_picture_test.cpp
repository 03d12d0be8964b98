// Compositing the heads' planes: which pixel takes which head's colour, in the packed layout.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "stream/head_picture.h"

namespace qv::stream {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlue = 0xFF0000;   // 0x00BBGGRR: red and blue swapped would show
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr HeadColours kColours = {kBlue, kGreen};

// Rounds the stride up to whole bytes, 3 dots to 1 byte and 10 dots to 2, so bits must hold stride
// × height bytes, top row first. A plane of no size takes an empty list.
HeadPlane Plane(int width, int height, std::vector<std::uint8_t> bits) {
  HeadPlane plane;
  plane.width = width;
  plane.height = height;
  plane.stride = (static_cast<std::size_t>(width) + 7) / 8;
  plane.bits = std::move(bits);
  return plane;
}

// 3 × 2 dots. Head 1: (0,0) (1,0) (2,1). Head 2: (1,0) (2,0) (0,1), and a stray bit past the
// last column of row 1 that is no dot.
std::array<HeadPlane, 2> TwoHeads() { return {Plane(3, 2, {0xC0, 0x20}), Plane(3, 2, {0x60, 0x90})}; }

using Grid = std::array<std::array<std::uint32_t, 3>, 2>;

// Reads a fixed 3 × 2 window, so the picture must be at least that large.
Grid ColoursOf(const HeadPicture& picture) {
  Grid grid{};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) grid[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = picture.ColourAt(x, y);
  return grid;
}

TEST(HeadPicture, Head1OverHead2AndAHeadNotInUseLeftOut) {
  struct Case {
    std::array<bool, 2> inUse;
    Grid colours;
    std::vector<std::uint8_t> packed;  // 2 bits a pixel: 0 white, 1 Head 1, 2 Head 2
  };
  // The packed rows put the first pixel in the high bits: blue, blue, green is 01 01 10 00 = 0x58,
  // and green, white, blue is 10 00 01 00 = 0x84. The stray bit of Head 2 would fill the last pair
  // and give 0x86 instead.
  const Case cases[] = {
      {{true, true}, {{{kBlue, kBlue, kGreen}, {kGreen, kWhite, kBlue}}}, {0x58, 0x84}},
      {{true, false}, {{{kBlue, kBlue, kWhite}, {kWhite, kWhite, kBlue}}}, {0x50, 0x04}},
      {{false, true}, {{{kWhite, kGreen, kGreen}, {kGreen, kWhite, kWhite}}}, {0x28, 0x80}},
      {{false, false}, {{{kWhite, kWhite, kWhite}, {kWhite, kWhite, kWhite}}}, {0x00, 0x00}},
  };
  for (const Case& c : cases) {
    const HeadPicture picture = PictureOfHeads(TwoHeads(), c.inUse, kColours);
    ASSERT_EQ(picture.width, 3);
    ASSERT_EQ(picture.height, 2);
    EXPECT_EQ(picture.stride, 1u);
    EXPECT_EQ(ColoursOf(picture), c.colours) << c.inUse[0] << c.inUse[1];
    EXPECT_EQ(picture.pixels, c.packed) << c.inUse[0] << c.inUse[1];
  }
}

TEST(HeadPicture, APageTakesItsHeadsInUse) {
  const std::array<HeadPlane, 2> heads = TwoHeads();
  Page page;
  page.width = 3;
  page.height = 2;
  // The page only points to the planes, so they must live until the picture is made.
  page.heads = &heads;
  page.headInUse = {true, false};
  const HeadPicture picture = PictureOfPage(page, kColours);
  EXPECT_EQ(ColoursOf(picture), (Grid{{{kBlue, kBlue, kWhite}, {kWhite, kWhite, kBlue}}}));
}

TEST(HeadPicture, ColoursLoseTheirHighByteAndRowsReadAsRgb32) {
  const HeadPicture picture = PictureOfHeads(TwoHeads(), {true, true}, {0xAB000000 | kBlue, kGreen});
  EXPECT_EQ(picture.palette, (std::array<std::uint32_t, 3>{kWhite, kBlue, kGreen}));
  std::array<std::uint32_t, 3> row0{}, row1{};
  picture.Rgb32Row(0, row0.data());
  picture.Rgb32Row(1, row1.data());
  // 0x00BBGGRR becomes 0xFFRRGGBB here: red and blue change places and the top byte is set, so
  // blue 0xFF0000 reads 0xFF0000FF. The 0xAB of the first colour must not come through.
  EXPECT_EQ(row0, (std::array<std::uint32_t, 3>{0xFF0000FF, 0xFF0000FF, 0xFF00FF00}));
  EXPECT_EQ(row1, (std::array<std::uint32_t, 3>{0xFF00FF00, 0xFFFFFFFF, 0xFF0000FF}));
}

TEST(HeadPicture, SizedByTheLargerPlane) {
  // 10 dots across crosses a plane byte and ends inside the third picture byte.
  const std::array<HeadPlane, 2> heads = {Plane(10, 1, {0x80, 0x40}), Plane(0, 0, {})};
  const HeadPicture picture = PictureOfHeads(heads, {true, true}, kColours);
  EXPECT_EQ(picture.width, 10);
  EXPECT_EQ(picture.height, 1);
  // Two bits a pixel make 20 bits, so 3 bytes. Dot 0 gives 0x40 in the first; dot 9 is the second
  // pixel of the third byte, giving 0x10.
  EXPECT_EQ(picture.pixels, (std::vector<std::uint8_t>{0x40, 0x00, 0x10}));
  EXPECT_EQ(PictureOfHeads({}, {true, true}, kColours).pixels.size(), 0u);
}

}  // namespace
}  // namespace qv::stream
