// The QImage adapter of head pictures: the same pixels in Qt's colours, never an empty image.
#include <gtest/gtest.h>

#include "stream/head_picture_qimage.h"

namespace qv::stream {
namespace {

TEST(HeadPictureQImage, PixelsInTheHeadsColours) {
  std::array<HeadPlane, 2> heads;
  heads[0].Resize(3, 2);
  heads[1].Resize(3, 2);
  heads[0].bits = {0xC0, 0x20};  // (0,0) (1,0) (2,1)
  heads[1].bits = {0x60, 0x80};  // (1,0) (2,0) (0,1)
  // The colours are 0x00BBGGRR, so 0xFF0000 must come out as blue. Dot (1,0) is set on both heads
  // and takes Head 1's colour.
  const QImage image = ToQImage(PictureOfHeads(heads, {true, true}, {0xFF0000, 0x00FF00}));
  ASSERT_EQ(image.size(), QSize(3, 2));
  EXPECT_EQ(image.format(), QImage::Format_RGB32);
  const QRgb blue = qRgb(0, 0, 255), green = qRgb(0, 255, 0), white = qRgb(255, 255, 255);
  const QRgb expected[2][3] = {{blue, blue, green}, {green, white, blue}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(image.pixel(x, y), expected[y][x]) << x << ',' << y;
}

TEST(HeadPictureQImage, APictureWithoutDotsAcrossOrAlongIsOneWhitePixelWideOrLong) {
  std::array<HeadPlane, 2> heads;
  heads[0].Resize(0, 4);
  // The second plane is not resized, so the picture takes its 0 × 4 dots from the first, and the
  // image must raise the 0 to 1.
  EXPECT_EQ(ToQImage(PictureOfHeads(heads, {true, true}, kStreamHeadColours)).size(), QSize(1, 4));
  heads[0].Resize(5, 0);
  const QImage image = ToQImage(PictureOfHeads(heads, {true, true}, kStreamHeadColours));
  EXPECT_EQ(image.size(), QSize(5, 1));
  // The pixel has no dot behind it, so it must be filled with white rather than left
  // uninitialised.
  EXPECT_EQ(image.pixel(4, 0), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace qv::stream
