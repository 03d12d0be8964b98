// The property pages' plain rules: the palette, the pages of each kind, the font record built
// from the font page and the data exchange checks.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "label/properties/colour_palette.h"
#include "label/properties/font_page_logic.h"
#include "label/properties/property_pages.h"
#include "label/properties/property_values.h"

namespace qv::image {
namespace {

// Pins down the rules of the property pages that work without a window: palette layout, page
// lists, the font record's exact bytes and the checks on typed numbers. The font tests build an
// ObjectRecord in memory and pass their own face list, so installed fonts play no part. The
// expected messages are compared word for word, so a change to those texts has to be made here
// too.
TEST(ColourPalette, ColumnsRunDownFromTheBaseColoursAndRamps) {
  struct Case {
    int cell;
    std::uint32_t colour;
  };
  // One cell from the top of each ramp, plus ends and base colours. Cell 16 is column 2, row 0,
  // where only green takes e0: 0xffe0ff.
  const Case cases[] = {{0, 0x000000}, {1, 0x0000ff}, {3, 0xff0000}, {6, 0xffff00}, {7, 0xffffff}, {8, 0xffffe0}, {15, 0xffff10}, {16, 0xffe0ff}, {24, 0xe0ffff}, {32, 0xffe0e0}, {40, 0xe0ffe0}, {48, 0xe0e0ff}, {56, 0xe0e0e0}, {59, 0x808080}, {63, 0x101010}};
  for (const Case& c : cases) {
    EXPECT_EQ(PaletteColour(c.cell), c.colour) << c.cell;
    // The way back works because no colour occurs twice: the ramp levels are neither 00 nor ff, so
    // no ramp repeats a base colour.
    EXPECT_EQ(PaletteCell(c.colour), c.cell) << c.cell;
  }
  EXPECT_EQ(PaletteCell(0x123456), -1);
  // Marks are white on black and on the five darkest greys only.
  for (int cell = 0; cell < kPaletteCells; ++cell) {
    // Cells 59 to 63 are rows 3 to 7 of the grey column, levels 80 down to 10.
    const bool dark = cell == 0 || cell >= 59;
    EXPECT_EQ(CellMarkColour(cell), dark ? 0xffffffu : 0u) << cell;
  }
}

TEST(PropertyPages, EachKindGetsItsPagesInOrder) {
  EXPECT_EQ(PagesOfKind(ObjectKind::Image), (std::vector<int>{149}));
  EXPECT_EQ(PagesOfKind(ObjectKind::Line), (std::vector<int>{149, 151}));
  EXPECT_EQ(PagesOfKind(ObjectKind::Rectangle), (std::vector<int>{149, 151, 152}));
  EXPECT_EQ(PagesOfKind(ObjectKind::RoundRectangle), (std::vector<int>{149, 151, 152, 153}));
  EXPECT_EQ(PagesOfKind(ObjectKind::Ellipse), (std::vector<int>{149, 151, 152}));
  EXPECT_EQ(PagesOfKind(ObjectKind::Text), (std::vector<int>{149, 150}));
  // Neither 0 nor 7 is an object kind, so the list is empty instead of falling back to the
  // position page.
  EXPECT_TRUE(PagesOfKind(ObjectKind{0}).empty());
  EXPECT_TRUE(PagesOfKind(ObjectKind{7}).empty());
}

// Goes the full way from record to page and back to record, then compares raw bytes, because the
// layout in the record matters and not just the field values.
TEST(FontPage, BuildsTheFontRecordFromTheControls) {
  ObjectRecord record(ObjectKind::Text);
  Font font = DefaultFont();
  font.setFace("IPAPGothic");
  font.height = 9;
  record.setFont(font);
  // The record's face stands second in the list, so index 1 shows that it was found and not just
  // defaulted to the first.
  FontPageLogic page(record, {"IPAGothic", "IPAPGothic"});
  EXPECT_EQ(page.faceIndex(), 1);
  EXPECT_EQ(page.sizeText(), "9");
  page.setSizeText("24");
  page.setBold(true);
  page.setItalic(true);
  record.setFont(page.build());
  // Numbers are little-endian: 0xbc, 0x02 is 0x02bc, or 700. The 28 bytes of numbers and flags are
  // followed by 32 for the face name, and elements not listed are zero.
  const std::uint8_t expected[60] = {
      0x18, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xbc, 0x02, 0, 0,  // height 24, weight 700
      1, 0, 0, 0x80, 1, 0, 2, 2,                                            // italic, Shift-JIS, ...
      'I', 'P', 'A', 'P', 'G', 'o', 't', 'h', 'i', 'c'};
  // The font starts at byte 40 of the record. Running to 60 also proves that the rest of the name
  // field is zero.
  for (int i = 0; i < 60; ++i) EXPECT_EQ(record.bytes()[40 + i], expected[i]) << i;
}

TEST(FontPage, SizeTextsThatAreNoSizeGiveTheDefaultSize) {
  ObjectRecord record(ObjectKind::Text);
  record.setFont(DefaultFont());
  // The default face is not installed here: the first face is chosen.
  FontPageLogic page(record, {"IPAGothic"});
  EXPECT_EQ(page.faceIndex(), 0);
  struct Case {
    const char* text;
    int points;
  };
  // "9x" keeps its leading 9, while "-5" is read as a number and then raised to 0. build() accepts
  // them all.
  for (const Case& c : {Case{"12", 12}, Case{"abc", 0}, Case{"", 0}, Case{"-5", 0}, Case{"9x", 9}}) {
    page.setSizeText(c.text);
    EXPECT_EQ(page.build().height, c.points) << c.text;
  }
  page.setSizeText("1000");
  // ASSERT ends the test here when there is no refusal, before the lines below would read an empty
  // optional.
  ASSERT_TRUE(page.check());
  EXPECT_EQ(page.check()->message, "3 文字以内で入力してください。");
  EXPECT_EQ(page.check()->controlId, 1001);
}

TEST(FontPage, OnlyFacesTheRecordCanHoldAreStorable) {
  EXPECT_TRUE(FontPageLogic::Storable("IPAPGothic"));
  // Seven double-byte characters and a space make 15 bytes in Shift-JIS. The case needs a system
  // code page that has these characters.
  EXPECT_TRUE(FontPageLogic::Storable("ＭＳ Ｐゴシック"));
  EXPECT_FALSE(FontPageLogic::Storable("Noto Sans Thaana Looped Extra Long Name"));  // 39 bytes
  EXPECT_FALSE(FontPageLogic::Storable("Ŋ Font"));                                   // not in the code page
  EXPECT_FALSE(FontPageLogic::Storable(""));
}

TEST(DataExchange, RealAndWholeNumberChecks) {
  struct Case {
    const char* text;
    const char* message;  // nullptr: accepted
  };
  // Blanks around a number pass, but a comma does not count as a decimal point. A number outside
  // the range gets the range message, anything else the plain one.
  const Case reals[] = {{"1.5", nullptr}, {" 200 ", nullptr}, {"-100", nullptr}, {"200.01", "-100 から 200 までの数値を入力してください。"}, {"", "数値を入力してください。"}, {"1,5", "数値を入力してください。"}, {"abc", "数値を入力してください。"}, {"nan", "数値を入力してください。"}};
  for (const Case& c : reals) {
    const auto refusal = CheckReal(1003, c.text, -100.0f, 200.0f);
    if (c.message == nullptr) {
      EXPECT_FALSE(refusal) << c.text;
    } else {
      ASSERT_TRUE(refusal) << c.text;
      EXPECT_EQ(refusal->message, c.message) << c.text;
      EXPECT_EQ(refusal->controlId, 1003);
    }
  }
  // "2.5" lies between 1 and 30 but is no whole number, so it gets the plain message and not the
  // range one.
  const Case wholes[] = {{"1", nullptr}, {"30", nullptr}, {"0", "1 から 30 までの整数を入力してください。"}, {"2.5", "整数を入力してください。"}, {"", "整数を入力してください。"}};
  for (const Case& c : wholes) {
    const auto refusal = CheckInteger(1004, c.text, 1, 30);
    if (c.message == nullptr) {
      EXPECT_FALSE(refusal) << c.text;
    } else {
      ASSERT_TRUE(refusal) << c.text;
      EXPECT_EQ(refusal->message, c.message) << c.text;
    }
  }
  // -12.5 is an exact tie and goes away from zero to -13. The float 0.05f lies slightly above
  // 0.05, so it rounds up to 1.
  EXPECT_EQ(RoundToTenths(-1.25f), -13);
  EXPECT_EQ(RoundToTenths(-1.2f), -12);
  EXPECT_EQ(RoundToTenths(0.05f), 1);
}

}  // namespace
}  // namespace qv::image
