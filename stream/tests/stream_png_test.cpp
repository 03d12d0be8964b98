// PNG files of head planes and head pictures, read back with libpng: format, palette and pixels.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "stream/stream_png.h"

namespace qv::stream {
namespace {

// A file of the test's own, removed when done.
struct TempFile {
  // Stays empty when no file could be created; the destructor takes that to mean there is nothing
  // to remove.
  std::string path;
  TempFile() {
    // mkstemp overwrites the six X's in place with the name it chose, so the pattern has to be a
    // modifiable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "qv620-png-test-XXXXXX").string();
    const int descriptor = mkstemp(pattern.data());
    if (descriptor >= 0) {
      // mkstemp returns the file open. The test works through the path, so the descriptor is
      // closed at once rather than leaked.
      close(descriptor);
      path = pattern;
    }
  }
  ~TempFile() {
    if (!path.empty()) std::filesystem::remove(path);
  }
};

// What one read yields. A failed read returns the defaults, so ok is false and the colour type and
// interlace hold -1, which no PNG header gives. The rows keep the samples packed as they are in
// the file.
struct ReadBack {
  bool ok = false;
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int bitDepth = 0;
  int colourType = -1;
  int interlace = -1;
  std::vector<std::uint32_t> palette;  // 0xRRGGBB
  std::vector<std::vector<std::uint8_t>> rows;

  // Takes one packed sample, the leftmost being in a byte's highest bits. At depth 2 and x = 2 the
  // sample starts at bit 4, so a row byte 0x58 is shifted right by 8 - 2 - 4 = 2 and masked with
  // 3, which gives 2. The shift holds for depths up to 8.
  int Sample(int x, int y) const {
    const std::size_t bit = static_cast<std::size_t>(x) * static_cast<std::size_t>(bitDepth);
    return (rows[static_cast<std::size_t>(y)][bit / 8] >> (8 - bitDepth - static_cast<int>(bit % 8))) &
           ((1 << bitDepth) - 1);
  }
};

ReadBack ReadPng(FILE* file) {
  ReadBack result;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return {};
  }
  png_init_io(png, file);
  png_read_info(png, info);
  png_get_IHDR(png, info, &result.width, &result.height, &result.bitDepth, &result.colourType, &result.interlace,
               nullptr, nullptr);
  png_colorp colours = nullptr;
  int count = 0;
  // A grey picture without a palette leaves the vector empty. libpng owns the entries, so they are
  // copied before the structures are destroyed.
  if (png_get_PLTE(png, info, &colours, &count) != 0) {
    for (int i = 0; i < count; ++i)
      result.palette.push_back((std::uint32_t{colours[i].red} << 16) | (std::uint32_t{colours[i].green} << 8) | colours[i].blue);
  }
  // No transformation is asked of libpng, so the row size is that of the packed data: 2 bytes for
  // 10 pixels at 1 bit, 1 byte for 3 pixels at 2 bits.
  result.rows.assign(result.height, std::vector<std::uint8_t>(png_get_rowbytes(png, info)));
  for (auto& row : result.rows) png_read_row(png, row.data(), nullptr);
  // Reads on to the end of the file, so ok also covers what follows the pixels.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  result.ok = true;
  return result;
}

ReadBack ReadPngFile(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return {};
  ReadBack result = ReadPng(file);
  std::fclose(file);
  return result;
}

// The checks here are EXPECT because ASSERT needs a function returning void. After a failure the
// read still runs, and callers stop on ok instead. The temporary file is removed once the result
// has been built.
ReadBack WrittenAndReadBack(const std::vector<std::uint8_t>& bytes) {
  TempFile file;
  EXPECT_FALSE(file.path.empty());
  EXPECT_TRUE(WriteFileBytes(file.path, bytes));
  return ReadPngFile(file.path);
}

HeadPlane Plane(int width, int height, std::vector<std::uint8_t> bits) {
  HeadPlane plane;
  plane.width = width;
  plane.height = height;
  // Rows are padded to whole bytes: 10 dots take 2 bytes, 3 dots take 1 and none take 0.
  plane.stride = (static_cast<std::size_t>(width) + 7) / 8;
  plane.bits = std::move(bits);
  return plane;
}

// A set bit in the plane is a dot, but in 1-bit grey 0 is black, so the samples come back
// inverted. Row 0 is 0x80 0x40, bits 0 and 9, and has to read 0 at x = 0 and x = 9 and 1 between
// them.
TEST(StreamPng, AHeadIsA1BitGreyPictureWithDotsBlack) {
  // 10 × 3: dots at (0,0) (9,0) and (3,1) … (5,1); row 2 blank.
  const HeadPlane plane = Plane(10, 3, {0x80, 0x40, 0x1C, 0x00, 0x00, 0x00});
  const ReadBack png = WrittenAndReadBack(HeadPng(plane));
  ASSERT_TRUE(png.ok);
  EXPECT_EQ(png.width, 10u);
  EXPECT_EQ(png.height, 3u);
  EXPECT_EQ(png.bitDepth, 1);
  EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_GRAY);
  EXPECT_EQ(png.interlace, PNG_INTERLACE_NONE);
  const char* expected[] = {"#........#", "...###....", ".........."};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(png.Sample(x, y), expected[y][x] == '#' ? 0 : 1) << x << ',' << y;
}

TEST(StreamPng, TheCompositeIsA2BitPalettePictureOfBothHeads) {
  // Head 1: (0,0) (1,0) (2,1). Head 2: (1,0) (2,0) (0,1). Colours 0x00BBGGRR.
  const std::array<HeadPlane, 2> heads = {Plane(3, 2, {0xC0, 0x20}), Plane(3, 2, {0x60, 0x80})};
  const ReadBack png = WrittenAndReadBack(CompositePng(heads, {0x563412, 0x0000FF}));
  ASSERT_TRUE(png.ok);
  EXPECT_EQ(png.width, 3u);
  EXPECT_EQ(png.height, 2u);
  EXPECT_EQ(png.bitDepth, 2);
  EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_PALETTE);
  EXPECT_EQ(png.interlace, PNG_INTERLACE_NONE);
  // Index 0 is the paper, 1 and 2 are the heads. The head colours go in with red in the lowest
  // byte and come back with red in the highest: 0x563412 becomes 0x123456.
  EXPECT_EQ(png.palette, (std::vector<std::uint32_t>{0xFFFFFF, 0x123456, 0xFF0000}));
  // Both heads have a dot at (1,0), and the 1 expected there says that head 1 covers head 2.
  const int expected[2][3] = {{1, 1, 2}, {2, 0, 1}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(png.Sample(x, y), expected[y][x]) << x << ',' << y;
}

// PNG does not allow a width or height of zero, so an empty plane has to become a 1 × 1 picture.
// The planes cover both sizes zero, then each alone; the last has a stride of 1 byte but no rows.
TEST(StreamPng, NothingAcrossOrAlongIsOneWhitePixel) {
  for (const HeadPlane& plane : {Plane(0, 0, {}), Plane(0, 5, {}), Plane(7, 0, {})}) {
    const ReadBack head = WrittenAndReadBack(HeadPng(plane));
    ASSERT_TRUE(head.ok);
    EXPECT_EQ(std::make_pair(head.width, head.height), std::make_pair(1u, 1u));
    EXPECT_EQ(head.Sample(0, 0), 1);
    const ReadBack composite = WrittenAndReadBack(CompositePng({plane, plane}, kStreamHeadColours));
    ASSERT_TRUE(composite.ok);
    EXPECT_EQ(std::make_pair(composite.width, composite.height), std::make_pair(1u, 1u));
    // Looks the sample up in the palette, so the test asks for white whatever its index. An index
    // outside the palette makes at() throw, which fails the test.
    EXPECT_EQ(composite.palette.at(static_cast<std::size_t>(composite.Sample(0, 0))), 0xFFFFFFu);
  }
}

}  // namespace
}  // namespace qv::stream
