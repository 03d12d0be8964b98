// The resolution read from a picture's header is the one Qt's decoders give the picture, and
// none where they fall back to the screen's.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <fstream>

#include "platform/graphics/stored_resolution.h"
#include "platform/testing/picture_bytes.h"
#include "platform/testing/temp_store.h"

namespace qv::graphics {
namespace {

using qv::testing::BigEndianBytes;
using qv::testing::GreyPng;
using qv::testing::PngChunk;
using qv::testing::PngPhys;

std::string SavedByQt(const char* format, int dotsPerMetreX, int dotsPerMetreY) {
  QImage image(16, 8, QImage::Format_RGB32);
  image.fill(Qt::gray);
  image.setDotsPerMeterX(dotsPerMetreX);
  image.setDotsPerMeterY(dotsPerMetreY);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, format));
  return bytes.toStdString();
}

TEST(StoredResolution, AgreesWithQtsDecoders) {
  qv::testing::TempDir dir;
  // Qt writes a JFIF segment first: FF E0, length, "JFIF\0", version, unit (byte 13), X, Y.
  const std::string jpeg300 = SavedByQt("JPEG", 11811, 11811);
  ASSERT_EQ(jpeg300.substr(6, 5), std::string("JFIF\0", 5));
  std::string jpegPerCentimetre = jpeg300;
  jpegPerCentimetre.replace(13, 5, std::string("\x02", 1) + BigEndianBytes(236, 2) + BigEndianBytes(118, 2));
  std::string jpegAspectOnly = jpeg300;
  jpegAspectOnly[13] = 0;
  // BMP: pixels per metre at bytes 38 and 42 of the file.
  const std::string bmp = SavedByQt("BMP", 23622, 11811);
  std::string bmpWithout = bmp;
  bmpWithout.replace(38, 8, std::string(8, '\0'));
  const std::string bmpCoreHeader = bmp.substr(0, 14) + std::string("\x0C\0\0\0", 4) + std::string(8, '\x01');

  const std::string text = PngChunk("tEXt", "Comment\0" + std::string(5000, 'x'));
  struct Case {
    const char* name;
    std::string bytes;
    StoredResolution expected;
    bool decodes = true;  // Qt can decode it, so its resolution can be compared
  };
  const std::vector<Case> cases = {
      {"jpeg-300dpi.jpg", jpeg300, {11811, 11811}},
      {"jpeg-per-cm.jpg", jpegPerCentimetre, {23600, 11800}},
      {"jpeg-aspect-only.jpg", jpegAspectOnly, {0, 0}},
      {"bmp.bmp", bmp, {23622, 11811}},
      {"bmp-without.bmp", bmpWithout, {0, 0}},
      {"bmp-core-header.bmp", bmpCoreHeader, {0, 0}, false},
      {"png-phys.png", GreyPng(4, 4, 128, PngPhys(5906, 11811)), {5906, 11811}},
      {"png-without.png", GreyPng(4, 4, 128), {0, 0}},
      {"png-aspect-only.png", GreyPng(4, 4, 128, PngPhys(5906, 11811, 0)), {0, 0}},
      {"png-phys-after-text.png", GreyPng(4, 4, 128, text + PngPhys(23622, 23622)), {23622, 23622}},
      {"png-phys-after-data.png", GreyPng(4, 4, 128, {}, PngPhys(23622, 23622)), {0, 0}},
      {"png-first-phys-counts.png", GreyPng(4, 4, 128, PngPhys(7874, 7874) + PngPhys(23622, 23622)), {7874, 7874}},
      {"png-phys-beyond-int.png", GreyPng(4, 4, 128, PngPhys(0x80000000u, 100)), {0, 100}},
      {"jpeg-cut.jpg", jpeg300.substr(0, 15), {0, 0}, false},
      {"png-cut.png", GreyPng(4, 4, 128, PngPhys(5906, 5906)).substr(0, 40), {0, 0}, false},
      {"not-a-picture.txt", "hello", {0, 0}, false},
  };
  const int screenDefault = QImage(1, 1, QImage::Format_RGB32).dotsPerMeterX();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path path = dir.path() / c.name;
    std::ofstream(path, std::ios::binary) << c.bytes;
    const StoredResolution read = ReadStoredResolution(QString::fromStdString(path.string()));
    EXPECT_EQ(read.dotsPerMetreX, c.expected.dotsPerMetreX);
    EXPECT_EQ(read.dotsPerMetreY, c.expected.dotsPerMetreY);
    if (!c.decodes) continue;
    const QImage decoded(QString::fromStdString(path.string()));
    ASSERT_FALSE(decoded.isNull());
    // Where nothing is stored Qt gives the screen's resolution; a value beyond an int it keeps
    // as a negative one, which printing always ignored.
    const auto agrees = [&](int stored, int decodedValue) {
      return stored > 0 ? decodedValue == stored : decodedValue == screenDefault || decodedValue < 0;
    };
    EXPECT_TRUE(agrees(read.dotsPerMetreX, decoded.dotsPerMeterX())) << decoded.dotsPerMeterX();
    EXPECT_TRUE(agrees(read.dotsPerMetreY, decoded.dotsPerMeterY())) << decoded.dotsPerMeterY();
  }
}

}  // namespace
}  // namespace qv::graphics
