// Paper record: built-in papers byte for byte, names, imageable area.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "common/paper_record.h"
#include "common/tests/hex_bytes.h"

namespace qv {
namespace {

using qv::testing::Concat;
using qv::testing::HexBytes;
using qv::testing::Zeros;

// Checks paper records both as raw bytes and as fields. Two built-in records are copied out whole
// and compared with hand-written hex, then every built-in paper is compared field by field with a
// table of millimetre sizes. The remaining tests fill records by hand to try the limits of the
// name field and the clipping of the imageable area. The tests share no state, so they can run in
// any order.
std::vector<std::uint8_t> BytesOf(const PaperRecord& record) {
  std::vector<std::uint8_t> bytes(sizeof record);
  std::memcpy(bytes.data(), &record, sizeof record);
  return bytes;
}

TEST(BuiltInPaper, FirstPaperByteForByte) {
  // The pieces add up to the record's layout: size at offset 0, 64 bytes of name at 4, width and
  // length at 68, margins from 76, option bits at 128, ribbons from 136. The name here is 13
  // UTF-16 units, so 26 bytes, and zeros fill the other 38.
  const auto expected = Concat({
      HexBytes("A0 00 00 00"),
      // 名 刺 ４ 号 ( 5 5 space x space 9 1 )
      HexBytes("0D 54 3A 52 14 FF F7 53 28 00 35 00 35 00 20 00 78 00 20 00 39 00 31 00 29 00"),
      Zeros(64 - 26),
      HexBytes("D8 D6 00 00  78 63 01 00"),               // 55000, 91000 µm
      Zeros(128 - 76),                                    // margins, type 0, adjustments, densities
      HexBytes("01 00 00 00  01 00 00 00"),               // option bits, white text
      HexBytes("01 00 00 00  00 00 00 00  00 00 00 00"),  // Head 1 ribbon narrow, voltages
      HexBytes("01 00 00 00  00 00 00 00  00 00 00 00"),  // Head 2
  });
  // Checks the hand-written bytes themselves: a wrong filler length is reported here rather than
  // as a confusing mismatch below.
  ASSERT_EQ(expected.size(), 160u);
  EXPECT_EQ(BytesOf(BuiltInPaper(0)), expected);
}

TEST(BuiltInPaper, CardWithMarginsByteForByte) {
  // This paper has nonzero margins and type, which the first one leaves at zero. Margins are
  // stored in whole millimetres (3 and 2), while width and length are in micrometres.
  const auto expected = Concat({
      HexBytes("A0 00 00 00"),
      // カ ー ド ３ 号 ( 1 0 9 space x space 1 6 0 )
      HexBytes("AB 30 FC 30 C9 30 13 FF F7 53 28 00 31 00 30 00 39 00 20 00 78 00 20 00 31 00"
               "36 00 30 00 29 00"),
      Zeros(64 - 32),
      HexBytes("C8 A9 01 00  00 71 02 00"),                            // 109000, 160000 µm
      HexBytes("00 00 00 00  00 00 00 00  03 00 00 00  02 00 00 00"),  // top bottom left right
      HexBytes("02 00 00 00"),                                         // card
      Zeros(128 - 96),
      HexBytes("01 00 00 00  01 00 00 00"),
      Zeros(24),  // both ribbons wide, no voltage adjustments
  });
  ASSERT_EQ(expected.size(), 160u);
  EXPECT_EQ(BytesOf(BuiltInPaper(5)), expected);
}

// Expected values of one built-in paper. Sizes are in millimetres and get multiplied by 1000 for
// the comparison; margins are compared as they stand.
struct BuiltInCase {
  const char16_t* name;
  LONG widthMm, lengthMm, top, bottom, left, right, type, head1Ribbon, head2Ribbon;
};

TEST(BuiltInPaper, AllThirteenPapers) {
  // The position in this list is the paper's index, so the order matters as much as the values.
  // The ribbon does not follow from the type: the last paper has type 4 like the two before it,
  // but ribbon 0 instead of 1.
  const BuiltInCase cases[] = {
      {u"名刺４号(55 x 91)", 55, 91, 0, 0, 0, 0, 0, 1, 1},
      {u"名刺３号(49 x 85)", 49, 85, 0, 0, 0, 0, 0, 1, 1},
      {u"名刺欧米(51 x 89)", 51, 89, 0, 0, 0, 0, 0, 1, 1},
      {u"はがき(100 x 148)", 100, 148, 0, 0, 0, 0, 1, 0, 0},
      {u"カード２号(103 x 154)", 103, 154, 0, 0, 0, 0, 2, 0, 0},
      {u"カード３号(109 x 160)", 109, 160, 0, 0, 3, 2, 2, 0, 0},
      {u"封筒洋形２号(114 x 162)", 114, 162, 0, 0, 5, 5, 3, 0, 0},
      {u"封筒洋形３号(120 x 176)", 120, 176, 0, 0, 8, 8, 3, 0, 0},
      {u"封筒長形３号(120 x 235)", 120, 235, 0, 0, 8, 8, 3, 0, 0},
      {u"封筒長形４号(90 x 205)", 90, 205, 0, 0, 0, 0, 3, 0, 0},
      {u"席札一般(50 x 150)", 50, 150, 0, 0, 0, 0, 4, 1, 1},
      {u"席札Ｌ(58 x 160)", 58, 160, 0, 0, 0, 0, 4, 1, 1},
      {u"席札Ｍ(62 x 120)", 62, 120, 0, 0, 0, 0, 4, 0, 0},
  };
  // Must stop the test on a mismatch, because the loop below indexes cases by the built-in count.
  ASSERT_EQ(std::size(cases), static_cast<std::size_t>(kBuiltInPaperCount));
  for (int i = 0; i < kBuiltInPaperCount; ++i) {
    const BuiltInCase& c = cases[i];
    const PaperRecord& paper = BuiltInPaper(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(paper.recordSize, 160u);
    EXPECT_EQ(paper.nameString(), c.name);
    EXPECT_EQ(paper.width, c.widthMm * 1000);
    EXPECT_EQ(paper.length, c.lengthMm * 1000);
    EXPECT_EQ(paper.topMargin, c.top);
    EXPECT_EQ(paper.bottomMargin, c.bottom);
    EXPECT_EQ(paper.leftMargin, c.left);
    EXPECT_EQ(paper.rightMargin, c.right);
    EXPECT_EQ(paper.paperType, c.type);
    EXPECT_EQ(paper.head1RibbonType, c.head1Ribbon);
    EXPECT_EQ(paper.head2RibbonType, c.head2Ribbon);
    EXPECT_EQ(paper.optionBits, 1);
    EXPECT_EQ(paper.whiteText, 1);
    EXPECT_EQ(paper.thinLineEmphasis(), 0);
  }
}

TEST(PaperRecordName, SetNameTruncatesAndZeroFills) {
  PaperRecord record{};
  // Filled with X first so that units left over by setName would show; in a zeroed record the
  // check below would pass without any zero-filling.
  std::fill(std::begin(record.name), std::end(record.name), u'X');
  record.setName(u"短い");
  EXPECT_EQ(record.nameString(), u"短い");
  for (int i = 2; i < kPaperNameUnits; ++i) EXPECT_EQ(record.name[i], u'\0') << i;

  // 40 units do not fit the field of 32, so 31 are kept and the last unit stays the terminator.
  const std::u16string longName(40, u'あ');
  record.setName(longName);
  EXPECT_EQ(record.nameString(), std::u16string(31, u'あ'));
  EXPECT_EQ(record.name[31], u'\0');
}

TEST(PaperRecordName, UnterminatedStoredNameStaysInsideTheField) {
  PaperRecord record{};
  // All 32 units are used, leaving no terminator, so nameString must stop at the field's end by
  // itself and return all 32.
  std::fill(std::begin(record.name), std::end(record.name), u'名');
  record.width = 0x00410041;  // would read as more name text if the field were overrun
  EXPECT_EQ(record.nameString(), std::u16string(32, u'名'));
}

TEST(ImageableArea, MarginsClippedToThePaper) {
  struct Case {
    LONG width, length, top, bottom, left, right;
    ImageableArea expected;
  };
  constexpr LONG kMax = std::numeric_limits<LONG>::max();
  constexpr LONG kMin = std::numeric_limits<LONG>::min();
  // For 55000 by 91000 with margins 1, 2, 3 and 4, left is 3 × 1000 = 3000, top is 1000, right is
  // 55000 − 4000 = 51000 and bottom is 91000 − 2000 = 89000. A margin of kMax times 1000 does not
  // fit a LONG, so left and top stop at kMax and right and bottom at kMin.
  const Case cases[] = {
      {109000, 160000, 0, 0, 3, 2, {3000, 0, 107000, 160000, 109000, 160000}},
      {55000, 91000, 1, 2, 3, 4, {3000, 1000, 51000, 89000, 55000, 91000}},
      // Negative margins: left/top raised to 0, right/bottom lowered to the paper.
      {55000, 91000, -5, -6, -7, -8, {0, 0, 55000, 91000, 55000, 91000}},
      // Absurd stored margins must neither overflow nor wrap.
      {55000, 91000, kMax, kMax, kMax, kMax, {kMax, kMax, kMin, kMin, 55000, 91000}},
      {55000, 91000, kMin, kMin, kMin, kMin, {0, 0, 55000, 91000, 55000, 91000}},
  };
  for (const Case& c : cases) {
    PaperRecord paper{};
    paper.width = c.width;
    paper.length = c.length;
    paper.topMargin = c.top;
    paper.bottomMargin = c.bottom;
    paper.leftMargin = c.left;
    paper.rightMargin = c.right;
    const ImageableArea area = ImageableAreaOf(paper);
    SCOPED_TRACE(c.left);
    EXPECT_EQ(area.left, c.expected.left);
    EXPECT_EQ(area.top, c.expected.top);
    EXPECT_EQ(area.right, c.expected.right);
    EXPECT_EQ(area.bottom, c.expected.bottom);
    EXPECT_EQ(area.width, c.expected.width);
    EXPECT_EQ(area.length, c.expected.length);
  }
}

}  // namespace
}  // namespace qv
