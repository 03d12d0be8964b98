// Bitmap files of image objects: what is read, and the files refused before anything of
// theirs is trusted.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/testing/temp_store.h"
#include "label/bitmap_file.h"
#include "label/tests/hand_bytes.h"

namespace qv::image {
namespace {

using namespace qv::image::testing;

// Writes small bitmap files built from TwoByTwoBitmap, reads them back with ReadBitmapFile and
// checks what DescribeBitmap makes of the result. The data kept starts at the information header,
// so offsets in it are 14 less than in the file: the rows at 62 of the file are at 48 of the data.
// The last test skips files and gives DescribeBitmap bytes built in memory.
TEST(BitmapFile, ReadsTheFileAfterItsHeader) {
  qv::testing::TempDir dir;
  WriteFile(dir.path() / "a.bmp", TwoByTwoBitmap());
  const auto bitmap = ReadBitmapFile((dir.path() / "a.bmp").string());
  ASSERT_TRUE(bitmap);
  const Bytes file = TwoByTwoBitmap();
  EXPECT_EQ(bitmap->data, Bytes(file.begin() + 14, file.end()));
  EXPECT_EQ(bitmap->bitsOffset, 48);
  const auto layout = DescribeBitmap(bitmap->data, bitmap->bitsOffset);
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->width, 2);
  EXPECT_EQ(layout->height, 2);
  EXPECT_FALSE(layout->topDown);
  EXPECT_EQ(layout->bitCount, 1);
  EXPECT_EQ(layout->colourCount, 2u);
  EXPECT_EQ(layout->stride, 4u);
}

// The file is 1070 bytes long but its header says 70, so 70 − 14 = 56 bytes are kept.
TEST(BitmapFile, TrailingBytesBeyondTheHeadersFileSizeAreNotRead) {
  qv::testing::TempDir dir;
  Bytes file = TwoByTwoBitmap();
  AddZeros(file, 1000);
  WriteFile(dir.path() / "a.bmp", file);
  EXPECT_EQ(ReadBitmapFile((dir.path() / "a.bmp").string())->data.size(), 56u);
}

TEST(BitmapFile, RefusesFilesThatDoNotHoldWhatTheyClaim) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  std::vector<Case> cases;
  // Patches a fresh copy each time, so a case differs from a readable file only in the bytes it
  // names.
  const auto with = [](std::size_t offset, std::initializer_list<std::uint8_t> bytes) {
    Bytes b = TwoByTwoBitmap();
    Put(b, offset, bytes);
    return b;
  };
  const Bytes whole = TwoByTwoBitmap();
  cases.push_back({"header cut", Bytes(whole.begin(), whole.begin() + 13)});
  cases.push_back({"file size beyond the file", with(2, {71, 0, 0, 0})});
  cases.push_back({"file size of 4 GB", with(2, {0xff, 0xff, 0xff, 0xff})});
  cases.push_back({"file size below the header", with(2, {10, 0, 0, 0})});
  cases.push_back({"bits offset beyond the file", with(10, {71, 0, 0, 0})});
  // Two rows of 4 bytes from offset 63 end at 71, one past the 70-byte file.
  cases.push_back({"rows beyond the data", with(10, {63, 0, 0, 0})});
  cases.push_back({"zero width", with(18, {0, 0, 0, 0})});
  cases.push_back({"zero height", with(22, {0, 0, 0, 0})});
  cases.push_back({"height beyond any paper", with(22, {0xb0, 0x1b, 0, 0})});  // 7088
  // −2^31 has no positive counterpart in 32 bits, so negating it cannot give a row count.
  cases.push_back({"most negative height", with(22, {0, 0, 0, 0x80})});
  cases.push_back({"16 bits per pixel", with(28, {16, 0})});
  cases.push_back({"run-length compressed", with(30, {2, 0, 0, 0})});
  cases.push_back({"colour table beyond the data", with(14, {52, 0, 0, 0})});  // table at 52 of 56
  cases.push_back({"information header beyond the data", with(14, {0xff, 0, 0, 0})});
  cases.push_back({"short information header", with(14, {20, 0, 0, 0})});
  qv::testing::TempDir dir;
  for (const Case& c : cases) {
    WriteFile(dir.path() / "bad.bmp", c.bytes);
    EXPECT_FALSE(ReadBitmapFile((dir.path() / "bad.bmp").string())) << c.what;
  }
  // Only plain files are read: not a folder, a pipe or a file that is gone.
  EXPECT_FALSE(ReadBitmapFile(dir.path().string()));
  // Opening a pipe for reading waits for a writer, and there is none here, so a reader that simply
  // opened it would hang.
  ASSERT_EQ(::mkfifo((dir.path() / "pipe.bmp").c_str(), 0600), 0);
  EXPECT_FALSE(ReadBitmapFile((dir.path() / "pipe.bmp").string()));
  EXPECT_FALSE(ReadBitmapFile((dir.path() / "gone.bmp").string()));
  EXPECT_FALSE(ReadBitmapFile(""));
}

TEST(BitmapFile, LayoutsOfEveryDepthAndDirection) {
  // A 3 × 2 bitmap of each depth, its rows padded to four bytes.
  struct Case {
    std::uint16_t bits;
    std::int32_t height;
    std::size_t stride;
    std::uint32_t colours;
  };
  // Strides for 3 pixels: 3, 12 and 24 bits round up to 4 bytes, 72 bits to 12, and 96 bits are 12
  // already. Depths up to 8 have 2^bits colours, the other two no table.
  for (const Case& c : {Case{1, 2, 4, 2}, Case{4, -2, 4, 16}, Case{8, 2, 4, 256}, Case{24, -2, 12, 0}, Case{32, 2, 12, 0}}) {
    Bytes data(40, 0);
    Put(data, 0, {40, 0, 0, 0, 3, 0, 0, 0});
    Put(data, 8, {static_cast<std::uint8_t>(c.height), static_cast<std::uint8_t>(c.height >> 8), static_cast<std::uint8_t>(c.height >> 16), static_cast<std::uint8_t>(c.height >> 24)});
    Put(data, 12, {1, 0, static_cast<std::uint8_t>(c.bits), 0});
    AddZeros(data, 4 * c.colours);
    // Rows follow the colour table: 40 + 4 × 2 = 48 for one bit, plain 40 for 24 bits.
    const auto bits = static_cast<std::int32_t>(data.size());
    AddZeros(data, c.stride * 2);
    const auto layout = DescribeBitmap(data, bits);
    ASSERT_TRUE(layout) << c.bits;
    EXPECT_EQ(layout->stride, c.stride) << c.bits;
    EXPECT_EQ(layout->topDown, c.height < 0) << c.bits;
    // A stored height of −2 comes back as 2; its sign survives only in topDown.
    EXPECT_EQ(layout->height, 2) << c.bits;
    EXPECT_EQ(layout->colourCount, c.colours) << c.bits;
    data.pop_back();  // one byte short of the last row
    EXPECT_FALSE(DescribeBitmap(data, bits)) << c.bits;
  }
}

}  // namespace
}  // namespace qv::image
