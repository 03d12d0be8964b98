// The 98/Me driver's 112-byte paper record against bytes written out by hand.
#include "papers/legacy_paper_record.h"

#include <gtest/gtest.h>

#include <cstring>

namespace qv::papers {
namespace {

// One paper is written out by hand twice, as record fields and as raw bytes, and the conversions
// are held against that pair in both directions. The sample picks values that strain the narrowing
// to 16 bits: negative numbers, a length that does not divide evenly and a voltage that is too
// wide. The way back therefore cannot return the sample itself, and the reading test adjusts two
// fields before it compares. A last test feeds in a name without a terminator.
PaperRecord SampleRecord() {
  PaperRecord r{};
  r.recordSize = 160;
  std::memcpy(r.name, "ABC", 4);  // single-byte name, as the 98/Me table keeps it
  r.width = 55000;
  r.length = 91050;  // 910.5 tenths: truncated
  r.topMargin = 1;
  r.bottomMargin = 2;
  r.leftMargin = 3;
  r.rightMargin = 4;
  r.paperType = 2;
  r.verticalAdjustment = -25;
  r.horizontalAdjustment = 999;
  r.head1VerticalAdjustment = -999;
  r.head1HorizontalAdjustment = 400;
  r.head2VerticalAdjustment = 5;
  r.head2HorizontalAdjustment = -5;
  r.head1Density = -20;
  r.head2Density = 20;
  r.optionBits = 0x11;
  r.whiteText = 1;
  r.head1RibbonType = 1;
  r.head1TakeupVoltage = -50;
  r.head1SupplyVoltage = 50;
  r.head2RibbonType = 5;
  r.head2TakeupVoltage = -1;
  r.head2SupplyVoltage = 0x12345;  // only the low 16 bits travel
  return r;
}

LegacyPaperRecord ExpectedBytes() {
  LegacyPaperRecord b{};
  b[2] = 'A';
  b[3] = 'B';
  b[4] = 'C';
  // Little-endian 16-bit values, low byte first: 55000 / 100 = 550 = 0x0226 gives 26 02.
  const BYTE tail[] = {
      0x26, 0x02,                                      // 66 width 550
      0x8E, 0x03,                                      // 68 length 910
      0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00,  // 70-76 margins
      0x02, 0x00,                                      // 78 type
      0xE7, 0xFF,                                      // 80 -25
      0xE7, 0x03,                                      // 82 999
      0x19, 0xFC,                                      // 84 -999
      0x90, 0x01,                                      // 86 400
      0x05, 0x00,                                      // 88 5
      0xFB, 0xFF,                                      // 90 -5
      0xEC, 0xFF,                                      // 92 -20
      0x14, 0x00,                                      // 94 20
      0x11, 0x00,                                      // 96 option bits
      0x01, 0x00,                                      // 98 white text
      0x01, 0x00,                                      // 100 Head 1 ribbon
      0xCE, 0xFF,                                      // 102 -50
      0x32, 0x00,                                      // 104 50
      0x05, 0x00,                                      // 106 Head 2 ribbon
      0xFF, 0xFF,                                      // 108 -1
      0x45, 0x23,                                      // 110 low bits of 0x12345
  };
  // 23 values of two bytes make 46, so the copy ends exactly at byte 112.
  std::memcpy(b.data() + 66, tail, sizeof tail);
  return b;
}

TEST(LegacyPaperRecord, WritesTheSingleByteLayout) {
  EXPECT_EQ(ToLegacyRecord(SampleRecord()), ExpectedBytes());
}

TEST(LegacyPaperRecord, ReadsBackWithSignExtensionAndMicrometres) {
  LegacyPaperRecord bytes = ExpectedBytes();
  bytes[0] = 0x7F;  // reserved bytes are not carried
  PaperRecord read = FromLegacyRecord(bytes);
  PaperRecord expected = SampleRecord();
  // The half tenth is lost on the way out: 910 * 100 gives 91000, not 91050.
  expected.length = 91000;
  // Bit 15 of 0x2345 is clear, so sign extension leaves it positive, while FF E7 style words such
  // as 0xFFE7 come back as -25.
  expected.head2SupplyVoltage = 0x2345;
  // Compares the whole record, so the record size and the zero bytes behind the name must match as
  // well.
  EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0);
}

TEST(LegacyPaperRecord, UnterminatedNameIsCutToTheField) {
  LegacyPaperRecord bytes{};
  std::memset(bytes.data() + 2, 'x', 64);
  PaperRecord read = FromLegacyRecord(bytes);
  const BYTE* name = reinterpret_cast<const BYTE*>(read.name);
  EXPECT_EQ(name[62], 'x');
  EXPECT_EQ(name[63], 0);
}

}  // namespace
}  // namespace qv::papers
