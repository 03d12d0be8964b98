// The object record's fields land on their bytes, and the record reads back what it holds.
#include <gtest/gtest.h>

#include <vector>

#include "platform/codepage/codepage.h"
#include "label/drawing_object.h"
#include "label/object_record.h"

namespace qv::image {
namespace {

// Places bytes into a zero record at an offset.
void Put(std::vector<std::uint8_t>& record, std::size_t offset, std::initializer_list<std::uint8_t> bytes) {
  // The copy does not grow the record, so offset plus the number of bytes must stay within its
  // size.
  std::copy(bytes.begin(), bytes.end(), record.begin() + static_cast<std::ptrdiff_t>(offset));
}

// Copies the whole record out, so a comparison also catches a setter that writes outside its own
// field.
std::vector<std::uint8_t> BytesOf(const ObjectRecord& record) {
  return std::vector<std::uint8_t>(record.bytes().begin(), record.bytes().end());
}

// Numbers are stored low byte first: 300 is 0x012c and lands as 2c 01 00 00, and -4 lands as fc ff
// ff ff.
TEST(ObjectRecord, LineFieldsAtTheirOffsets) {
  ObjectRecord line(ObjectKind::Line);
  line.setViewRect({1, 2, 300, -4});
  line.setPosition({10, 20, 30, 40});
  line.setPenWidth(0.5f);
  line.setPen({kPenDash, 1, 0, 0x00ff0000});
  line.setFlag(1);

  std::vector<std::uint8_t> expected(304, 0);
  Put(expected, 0, {2, 0, 0, 0});
  Put(expected, 4, {1, 0, 0, 0, 2, 0, 0, 0, 0x2c, 0x01, 0, 0, 0xfc, 0xff, 0xff, 0xff});
  Put(expected, 20, {10, 0, 0, 0, 20, 0, 0, 0, 30, 0, 0, 0, 40, 0, 0, 0});
  Put(expected, 36, {0, 0, 0, 0x3f});
  Put(expected, 40, {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0});
  Put(expected, 56, {1, 0, 0, 0});
  EXPECT_EQ(BytesOf(line), expected);
  EXPECT_EQ(line.pen(), (Pen{kPenDash, 1, 0, 0x00ff0000}));
  EXPECT_FLOAT_EQ(line.penWidth(), 0.5f);
}

TEST(ObjectRecord, RoundRectangleBrushAndCorners) {
  ObjectRecord shape(ObjectKind::RoundRectangle);
  shape.setBrush({0, 0x00123456, 0});
  shape.setCorner(5, 7);
  std::vector<std::uint8_t> expected(304, 0);
  Put(expected, 0, {4, 0, 0, 0});
  // The brush takes the 12 bytes from 60 and its colour is the middle four, so 0x00123456 starts
  // at 64 with 0x56.
  Put(expected, 60, {0, 0, 0, 0, 0x56, 0x34, 0x12, 0, 0, 0, 0, 0});
  Put(expected, 72, {5, 0, 0, 0, 7, 0, 0, 0});
  EXPECT_EQ(BytesOf(shape), expected);
  EXPECT_EQ(shape.cornerWidth(), 5);
  EXPECT_EQ(shape.cornerHeight(), 7);
}

TEST(ObjectRecord, TextWithDefaultFont) {
  DrawingObject text;
  text.record.setKind(ObjectKind::Text);
  text.record.setFont(DefaultFont());
  text.record.setTextColour(0x000000ff);
  text.setText("AB\r\nC");
  std::vector<std::uint8_t> expected(304, 0);
  Put(expected, 0, {6, 0, 0, 0});
  // What lies at 40 depends on the object's kind: a line keeps its pen there, a text its font.
  // These 28 bytes end at 68, where the 32-byte face name begins, and that ends at 100, where the
  // text colour begins.
  Put(expected, 40, {18, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x90, 0x01, 0, 0, 0, 0, 0, 0x80, 1, 0, 2, 2});
  // "ＭＳ Ｐゴシック" in Shift-JIS.
  Put(expected, 68, {0x82, 0x6c, 0x82, 0x72, 0x20, 0x82, 0x6f, 0x83, 0x53, 0x83, 0x56, 0x83, 0x62, 0x83, 0x4e});
  Put(expected, 100, {0xff, 0, 0, 0});
  Put(expected, 108, {5, 0, 0, 0});
  EXPECT_EQ(BytesOf(text.record), expected);
  EXPECT_EQ(WideToUtf8(AnsiToWide(text.record.font().face())), "ＭＳ Ｐゴシック");
  // 304 bytes of record, 5 of text and one more; the length stored at 108 leaves that last one
  // out.
  EXPECT_EQ(text.clipboardSize(), 310u);
}

TEST(ObjectRecord, ImagePathAndBitsOffset) {
  DrawingObject image;
  image.record.setKind(ObjectKind::Image);
  ASSERT_TRUE(image.record.setBitmapPath("/a/b.bmp"));
  image.record.setBitsOffset(40);
  std::vector<std::uint8_t> expected(304, 0);
  Put(expected, 0, {1, 0, 0, 0});
  Put(expected, 36, {'/', 'a', '/', 'b', '.', 'b', 'm', 'p'});
  Put(expected, 300, {40, 0, 0, 0});
  EXPECT_EQ(BytesOf(image.record), expected);
  EXPECT_EQ(image.clipboardSize(), 304u);

  // 259 bytes fit with their terminator; 260 do not, and leave the old path.
  EXPECT_TRUE(image.record.setBitmapPath(std::string(259, 'x')));
  EXPECT_FALSE(image.record.setBitmapPath(std::string(260, 'y')));
  EXPECT_EQ(image.record.bitmapPath(), std::string(259, 'x'));
  // The path field starts at 36, so its 260th byte is 295 and must hold the terminator of the
  // 259-byte path.
  EXPECT_EQ(image.record.bytes()[295], 0);
}

// No byte here is zero, so a reader that relied on a terminator would run on past its field. The
// path must stop after 260 bytes and the face name after 32.
TEST(ObjectRecord, UnterminatedFieldsStayInsideTheirBytes) {
  std::vector<std::uint8_t> raw(304, 'z');
  const ObjectRecord record = ObjectRecord::FromBytes(raw.data());
  EXPECT_EQ(record.bitmapPath(), std::string(260, 'z'));
  EXPECT_EQ(record.font().face(), std::string(32, 'z'));
}

TEST(ObjectRecord, FaceNameCutWithoutSplittingACharacter) {
  Font font;
  // 15 two-byte characters and one more: 31 bytes hold 15 of them.
  std::string face;
  for (int i = 0; i < 16; ++i) face += "\x82\xa0";
  font.setFace(face);
  EXPECT_EQ(font.face().size(), 30u);
  font.setFace("ABC");
  EXPECT_EQ(font.face(), "ABC");
  // The longer name left 0xa0 at this index; unless the terminator overwrites it, the rest of the
  // old name shows through.
  EXPECT_EQ(font.faceName[3], '\0');
}

}  // namespace
}  // namespace qv::image
