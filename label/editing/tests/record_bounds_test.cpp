// Every object a label image file loads with can be copied and pasted: the file reader and the
// clipboard reader accept and refuse the same records, written out by hand.
#include <gtest/gtest.h>

#include "label/editing/clipboard_block.h"
#include "label/lim_file.h"
#include "label/tests/hand_bytes.h"

namespace qv::image {
namespace {

using namespace qv::image::testing;

// Builds object records by hand, changes a few bytes in them and feeds the same bytes to the label
// image file decoder and the clipboard decoder. FileWith puts a record behind a file header and
// BlockWith puts it into a clipboard block, so a difference in the outcome can only come from the
// readers. One test follows a single object from the file through the clipboard and back; the
// other runs a table of values at and beyond the limits.
Bytes FileWith(const Bytes& record) {
  Bytes file = LimHeader("Version 1.1", 1);
  Add(file, record);
  return file;
}

// The block for a record of a kind without text, or for a text record of text length 0.
Bytes BlockWith(const Bytes& record) {
  const bool text = record[0] == 6;
  // The number is stored low byte first: 0x31, 0x01 is 0x131 = 305, and 0x30, 0x01 is 304.
  Bytes block = {static_cast<std::uint8_t>(text ? 0x31 : 0x30), 0x01, 0, 0};  // 305 or 304
  Add(block, record);
  // A text block has one zero byte after the record even when the text is empty; other blocks end
  // with the record.
  if (text) block.push_back(0);
  return block;
}

Bytes RoundRectangleRecord() {
  Bytes r = RectangleRecord();
  Put(r, 0, {4, 0, 0, 0});
  // Both corner values start at 5, which is in range, so a case that overwrites one of them tests
  // that one alone.
  Put(r, 72, {5, 0, 0, 0, 5, 0, 0, 0});
  return r;
}

TEST(RecordBounds, TheWidestPenAFileHoldsIsCopiedAndPastedWhole) {
  Bytes record = RectangleRecord();
  Put(record, 36, {0x00, 0x00, 0xa0, 0x41});  // 20 mm
  const LimReadResult read = DecodeLimFile(FileWith(record));
  ASSERT_EQ(read.status, LimStatus::Ok);
  ASSERT_EQ(read.file.objects.size(), 1u);
  EXPECT_FLOAT_EQ(read.file.objects[0].record.penWidth(), 20.0f);

  const DrawingObject& object = read.file.objects[0];
  const std::vector<std::uint8_t> block = EncodeClipboardBlock(object.record.bytes(), object.text);
  // Comparing with the block written by hand finds an encoding error that the decoder would undo
  // in a mere round trip.
  EXPECT_EQ(block, BlockWith(record));
  const auto pasted = DecodeClipboardBlock(block);
  ASSERT_TRUE(pasted);
  EXPECT_EQ(Bytes(pasted->record.begin(), pasted->record.end()), record);
  EXPECT_TRUE(pasted->text.empty());
}

TEST(RecordBounds, BothReadersDrawTheSameLines) {
  struct Case {
    const char* what;
    Bytes base;
    std::size_t offset;
    std::initializer_list<std::uint8_t> bytes;
    bool accepted;
  };
  // Numbers are stored low byte first. The bytes 01 00 a0 41 are the next float above 20, so
  // exactly 20 is the last width accepted. The lowest 32-bit integer has no positive counterpart,
  // so a check that only negates the height would miss it.
  const Case cases[] = {
      {"pen 20 mm", RectangleRecord(), 36, {0x00, 0x00, 0xa0, 0x41}, true},
      {"pen just over 20 mm", RectangleRecord(), 36, {0x01, 0x00, 0xa0, 0x41}, false},
      {"pen 100 mm", RectangleRecord(), 36, {0x00, 0x00, 0xc8, 0x42}, false},
      {"pen 0 mm", RectangleRecord(), 36, {0, 0, 0, 0}, true},
      {"pen −0.1 mm", RectangleRecord(), 36, {0xcd, 0xcc, 0xcc, 0xbd}, false},
      {"pen width NaN", RectangleRecord(), 36, {0x00, 0x00, 0xc0, 0x7f}, false},
      {"pen style none", RectangleRecord(), 40, {5, 0, 0, 0}, true},
      {"pen style 6", RectangleRecord(), 40, {6, 0, 0, 0}, false},
      {"corner 0", RoundRectangleRecord(), 72, {0, 0, 0, 0}, true},
      {"corner 1000", RoundRectangleRecord(), 76, {0xe8, 0x03, 0, 0}, true},
      {"corner 1001", RoundRectangleRecord(), 76, {0xe9, 0x03, 0, 0}, false},
      {"corner −1", RoundRectangleRecord(), 72, {0xff, 0xff, 0xff, 0xff}, false},
      {"corners of a plain rectangle are not looked at", RectangleRecord(), 72, {0xff, 0xff, 0xff, 0xff}, true},
      {"font −10000 points", TextRecord(0), 40, {0xf0, 0xd8, 0xff, 0xff}, true},
      {"font 10001 points", TextRecord(0), 40, {0x11, 0x27, 0, 0}, false},
      {"font height the lowest integer", TextRecord(0), 40, {0, 0, 0, 0x80}, false},
      {"position 100000", RectangleRecord(), 28, {0xa0, 0x86, 0x01, 0}, true},
      {"position 100001", RectangleRecord(), 32, {0xa1, 0x86, 0x01, 0}, false},
      {"view −1000000", TextRecord(0), 4, {0xc0, 0xbd, 0xf0, 0xff}, true},
      {"view −1000001", TextRecord(0), 16, {0xbf, 0xbd, 0xf0, 0xff}, false},
      {"image path of 259 bytes", ImageRecord(std::string(259, 'a')), 0, {1}, true},
  };
  for (const Case& c : cases) {
    Bytes record = c.base;
    Put(record, c.offset, c.bytes);
    const LimStatus status = DecodeLimFile(FileWith(record)).status;
    // A refused record must give Damaged, so a file rejected for some other reason does not pass
    // as a refusal.
    EXPECT_EQ(status, c.accepted ? LimStatus::Ok : LimStatus::Damaged) << c.what;
    EXPECT_EQ(DecodeClipboardBlock(BlockWith(record)).has_value(), c.accepted) << c.what;
  }
}

}  // namespace
}  // namespace qv::image
