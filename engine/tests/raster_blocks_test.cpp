// Raster blocks: position-exact rows, block search limits, trimming, row repetition, SG commands.
#include <gtest/gtest.h>

#include <optional>

#include "engine/job_commands.h"
#include "engine/position.h"
#include "engine/raster_blocks.h"
#include "engine/tests/test_bytes.h"

namespace qv::engine::testing {
namespace {

// A plane of rows × bytesPerRow, blank until marked.
struct Plane {
  Plane(std::size_t rows, std::size_t bytesPerRow) : rows(rows), bytesPerRow(bytesPerRow), bytes(rows * bytesPerRow) {}
  // at() throws on a mark outside the plane, so a mistyped case fails instead of writing past the
  // buffer.
  void mark(std::size_t row, std::size_t byte = 0, std::uint8_t value = 0x80) { bytes.at(row * bytesPerRow + byte) = value; }
  std::optional<RasterBlock> find(std::size_t from = 0, bool unlimited = false) const {
    return FindBlock(bytes.data(), rows, bytesPerRow, from, unlimited);
  }
  std::size_t rows, bytesPerRow;
  Bytes bytes;
};

TEST(RasterPosition, RowsThatConvertBackToThemselvesArePositionExact) {
  for (int row : {0, 2, 5, 7, 9, 12, 14, 17, 19, 236, 238}) EXPECT_TRUE(IsPositionExact(row)) << row;
  for (int row : {1, 3, 4, 6, 8, 10, 11, 13, 16, 237}) EXPECT_FALSE(IsPositionExact(row)) << row;
  // Row 3 shows why some rows are not exact: 3 dots give 1 tenth, and 1 tenth gives back 2 dots.
  // Row 2 survives the same trip.
  EXPECT_EQ(DotsToTenths(2), 1);
  EXPECT_EQ(DotsToTenths(3), 1);
  EXPECT_EQ(TenthsToDots(1), 2);
}

TEST(RasterBlocks, SearchCutsBlocksAtBlankRunsAndTheRowLimit) {
  struct Case {
    const char* name;
    std::size_t rows;
    std::vector<std::size_t> marked;  // rows with a set bit
    bool unlimited;
    std::vector<RasterBlock> blocks;  // start, height (skips checked elsewhere)
  };
  std::vector<std::size_t> all300;
  for (std::size_t r = 0; r < 300; ++r) all300.push_back(r);
  std::vector<std::size_t> all600;
  for (std::size_t r = 0; r < 600; ++r) all600.push_back(r);
  // Heights follow from exact starts. With rows 0 and 25 marked, the second block starts at row
  // 24, the exact row before the mark, and needs height 2 to reach row 25. With 300 full rows the
  // first block stops at 236, itself an exact row, which leaves 300 − 236 = 64.
  const Case cases[] = {
      {"blank plane", 50, {}, false, {}},
      {"mark at row 3 starts at row 2", 100, {3}, false, {{2, 2}}},
      {"23 blank rows keep one block", 100, {0, 24}, false, {{0, 25}}},
      {"24 blank rows make two blocks", 100, {0, 25}, false, {{0, 1}, {24, 2}}},
      {"236-row limit", 300, all300, false, {{0, 236}, {236, 64}}},
      {"last row: blank tail dropped, end made exact", 10, {0}, false, {{0, 2}}},
      {"end at the plane's last row", 4, {3}, false, {{2, 2}}},
      {"unlimited: one block", 600, all600, true, {{0, 600}}},
      {"unlimited ignores blank runs", 100, {0, 60}, true, {{0, 61}}},
  };
  for (const Case& c : cases) {
    Plane plane(c.rows, 4);
    for (std::size_t r : c.marked) plane.mark(r);
    std::vector<RasterBlock> found;
    for (std::size_t from = 0; auto block = plane.find(from, c.unlimited);) {
      // The skips keep the same defaults here as in the expected blocks, so the comparison rests
      // on start and height alone.
      found.push_back({block->startRow, block->height});
      from = block->startRow + block->height;
      // A search that stopped advancing would loop for ever. No case expects more than two blocks,
      // so a list cut off at eleven still fails.
      if (found.size() > 10) break;
    }
    EXPECT_EQ(found, c.blocks) << c.name;
  }
}

TEST(RasterBlocks, TrimKeepsThePositionExactLeftEdge) {
  struct Case {
    std::size_t markedByte;
    std::size_t leftSkip, rightSkip;
  };
  // Exact columns among multiples of 8: 0, 24, 40, 64 …
  const Case cases[] = {{0, 0, 7}, {2, 0, 5}, {3, 3, 4}, {4, 3, 3}, {5, 5, 2}, {7, 5, 0}};
  // Skips count whole bytes of the 8-byte row. A mark in byte 4 is at column 32, which is not
  // exact, so the left edge falls back to column 24 and leftSkip is 3; the right edge needs no
  // such step, giving 7 − 4 = 3.
  for (const Case& c : cases) {
    Plane plane(30, 8);
    plane.mark(0, c.markedByte);
    const auto block = plane.find();
    ASSERT_TRUE(block);
    EXPECT_EQ(block->leftSkip, c.leftSkip) << c.markedByte;
    EXPECT_EQ(block->rightSkip, c.rightSkip) << c.markedByte;
  }
  // The narrowest margins over the block's rows win; blank rows narrow nothing.
  Plane plane(30, 8);
  // Byte 6 leaves one byte free on the right and byte 3 leaves three on the left. The block takes
  // both minimums and spans rows 0 to 2, although row 1 is blank.
  plane.mark(0, 6);
  plane.mark(2, 3);
  const auto block = plane.find();
  ASSERT_TRUE(block);
  EXPECT_EQ(*block, (RasterBlock{0, 3, 3, 1}));
}

TEST(RasterBlocks, RepeatedRowsBecomeRepeatMarkers) {
  struct Case {
    const char* name;
    std::size_t identicalRows;
    Bytes code;
  };
  // A row in full is its row code, here 00 F0 for a single literal byte; 7F and a count then
  // repeat it. For 300 rows the first base row and 255 repeats cover 256, and the second base row
  // with 2B (43) repeats covers the other 44.
  const Case cases[] = {
      {"200 rows: one code and 199 repeats", 200, Hex("00 F0 7F C7")},
      {"two rows", 2, Hex("00 F0 7F 01")},
      {"one row", 1, Hex("00 F0")},
      // After 255 repeats the next equal row is written in full as a new base row.
      {"300 rows", 300, Hex("00 F0 7F FF 00 F0 7F 2B")},
  };
  for (const Case& c : cases) {
    Plane plane(c.identicalRows + 30, 1);
    for (std::size_t r = 0; r < c.identicalRows; ++r) plane.mark(r, 0, 0xF0);
    const RasterBlock block{0, c.identicalRows, 0, 0};
    // A one-byte row written in full costs two bytes, so this holds the code even if no row were
    // repeated.
    Bytes out(2 * c.identicalRows + 4);
    out.resize(EncodeBlock(plane.bytes.data(), 1, block, out.data()));
    EXPECT_EQ(Dump(out), Dump(c.code)) << c.name;
  }
}

TEST(RasterBlocks, RowsDifferingFromTheBaseAreWrittenInFull) {
  Plane plane(40, 2);
  plane.mark(0, 0, 0x01);
  plane.mark(1, 0, 0x01);
  plane.mark(2, 1, 0x02);
  plane.mark(3, 0, 0x01);
  const RasterBlock block{0, 4, 0, 0};
  Bytes out(16);
  out.resize(EncodeBlock(plane.bytes.data(), 2, block, out.data()));
  // Only the latest base row is compared. Row 1 repeats row 0, row 2 differs and becomes the base,
  // so row 3 is written in full although it equals row 0.
  EXPECT_EQ(Dump(out), Dump(Hex("01 01 00 7F 01 01 00 02 01 01 00")));
}

TEST(RasterBlocks, HeadPlaneIsSentAsSgCommands) {
  Plane plane(40, 2);
  // Row 3 is not exact, so the block starts at row 2, sent as 0001 tenths, with height 0002. The
  // blank second byte is trimmed, leaving a width of 0008 dots. The data is 00 00 for blank row 2
  // and 00 80 for row 3, hence the length of 4 before the closing LF NUL.
  plane.mark(3, 0, 0x80);
  struct Case {
    const char* name;
    int head;
    char letter;
    std::int64_t xOffset;
    Bytes stream;
  };
  const Case cases[] = {
      {"head 0", 0, 'A', 0,
       Concat({Text("\x1bSG0;0000,0001,0008,0002,A,"), Hex("00 00 00 04"), Text(","), Hex("00 00 00 80 0A 00")})},
      {"head 1, difference data, left margin share", 1, 'B', 20,
       Concat({Text("\x1bSG1;0020,0001,0008,0002,B,"), Hex("00 00 00 04"), Text(","), Hex("00 00 00 80 0A 00")})},
  };
  for (const Case& c : cases) {
    VectorSink sink;
    HeadPlaneOutput output;
    output.head = c.head;
    output.plane = plane.bytes.data();
    output.rows = plane.rows;
    output.bytesPerRow = plane.bytesPerRow;
    output.letter = c.letter;
    output.xOffsetTenths = c.xOffset;
    Bytes work(2 * plane.bytes.size());
    ASSERT_TRUE(EmitHeadPlaneBlocks(sink, output, work.data(), work.size()));
    EXPECT_EQ(Dump(sink.bytes), Dump(c.stream)) << c.name;
  }
  VectorSink blank;
  Plane empty(40, 2);
  HeadPlaneOutput output;
  output.plane = empty.bytes.data();
  output.rows = empty.rows;
  output.bytesPerRow = empty.bytesPerRow;
  // A blank plane has no block to encode, so the call must succeed without a work buffer and send
  // nothing.
  ASSERT_TRUE(EmitHeadPlaneBlocks(blank, output, nullptr, 0));
  EXPECT_TRUE(blank.bytes.empty());
}

TEST(RasterBlocks, LeftMarginShareOfBlockX) {
  struct Case {
    LONG widthMicrons, leftMargin;
    std::int64_t tenths;
  };
  // The expected values agree with ten tenths per unit of margin, less half the width beyond
  // 108000 microns, and never below zero: 8 × 10 − 12000 / 200 = 20, while a margin of 2 would
  // give −40 and becomes 0.
  const Case cases[] = {{120000, 8, 20}, {120000, 2, 0}, {100000, 5, 50}, {108000, 3, 30}, {109000, 3, 25}};
  for (const Case& c : cases) {
    PaperRecord paper{};
    paper.width = c.widthMicrons;
    paper.leftMargin = c.leftMargin;
    EXPECT_EQ(BlockXOffsetTenths(paper), c.tenths) << c.widthMicrons << " " << c.leftMargin;
  }
}

}  // namespace
}  // namespace qv::engine::testing
