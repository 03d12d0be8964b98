// Columns and cell texts of the paper list, and shortening a text that does not fit.
#include <gtest/gtest.h>

#include "papers/paper_list_columns.h"

namespace qv::papers {
namespace {

TEST(PaperListColumns, HeadersFollowTheModel) {
  EXPECT_EQ(ListColumnCount(HeadForm::TwoHead), 24);
  EXPECT_EQ(ListColumnCount(HeadForm::OneHead), 16);
  struct Case {
    HeadForm form;
    int column;
    const char* header;
  } cases[] = {
      {HeadForm::TwoHead, 0, "用紙名"},
      {HeadForm::TwoHead, 8, "全体縦位置微調"},
      {HeadForm::TwoHead, 12, "ﾍｯﾄﾞ2縦位置微調"},
      {HeadForm::TwoHead, 23, "ﾍｯﾄﾞ2送り側電圧微調"},
      {HeadForm::TwoHead, 24, ""},
      {HeadForm::OneHead, 9, "横位置微調"},
      {HeadForm::OneHead, 10, "濃度微調"},
      {HeadForm::OneHead, 13, "ﾘﾎﾞﾝ種類"},
      {HeadForm::OneHead, 15, "送り側電圧微調"},
      {HeadForm::OneHead, 16, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ListHeader(c.form, c.column), c.header) << c.column;
  EXPECT_EQ(ListString(250), "24");
  EXPECT_EQ(ListString(274), "ﾍｯﾄﾞ2送り側電圧微調");
  EXPECT_EQ(ListString(200), "16");
  EXPECT_EQ(ListString(212), "白抜き文字印字");
}

TEST(PaperListColumns, FixedPointMillimetres) {
  struct Case {
    int value;
    const char* tenths;
    const char* hundredths;
  } cases[] = {
      {-25, "-2.5 mm", "-0.25 mm"},
      {0, "0 mm", "0 mm"},
      {150, "15 mm", "1.5 mm"},
      {-5, "-0.5 mm", "-0.05 mm"},
      {305, "30.5 mm", "3.05 mm"},
      {-300, "-30 mm", "-3 mm"},
      {7, "0.7 mm", "0.07 mm"},
      {-999, "-99.9 mm", "-9.99 mm"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatTenths(c.value), c.tenths) << c.value;
    EXPECT_EQ(FormatHundredths(c.value), c.hundredths) << c.value;
  }
}

TEST(PaperListColumns, WidthIsTheGivenOneUnlessTheContentNeedsMore) {
  struct Case {
    int column, header, widestCell, labelStart, width;
  } cases[] = {
      {0, 36, 150, 20, 200},  // the name column's 200 pixels hold icon, insets and text
      {0, 36, 180, 20, 204},  // a longer name widens it: 20 + 180 + 2 × 2
      {2, 36, 30, 0, 51},     // header + 15 when the cells fit
      {2, 36, 40, 0, 52},     // "100 mm" needs its text plus 6 on each side
      {2, 36, 39, 20, 51},    // the icon room counts for the label only
  };
  for (const Case& c : cases)
    EXPECT_EQ(ListColumnWidth(c.column, c.header, c.widestCell, c.labelStart), c.width) << c.column << " " << c.widestCell;
}

PaperRecord Record() {
  PaperRecord r{};
  r.recordSize = 160;
  r.width = 99999;
  r.length = 300000;
  r.topMargin = 3;
  r.paperType = 3;
  r.verticalAdjustment = -25;
  r.head1VerticalAdjustment = 305;
  r.head2VerticalAdjustment = -5;
  r.head1Density = 9;
  r.head2Density = -4;
  r.optionBits = 0x11;
  r.whiteText = 0;
  r.head1RibbonType = 4;
  r.head2RibbonType = 3;
  r.head1TakeupVoltage = 11;
  r.head2TakeupVoltage = -12;
  r.head2SupplyVoltage = 50;
  return r;
}

TEST(PaperListColumns, CellsOfBothModels) {
  PaperRecord r = Record();
  std::string name = "\x83\x89\x83\x78\x83\x8B";  // "ラベル" in the system code page
  const char* twoHead[24] = {"ラベル", "封筒", "99 mm", "300 mm", "3 mm", "0 mm", "0 mm", "0 mm", "-2.5 mm", "0 mm",
                             "3.05 mm", "0 mm", "-0.05 mm", "0 mm", "9", "-4", "OFF", "ON", "幅広（剥離板使用）",
                             "幅狭（メタリック）", "11", "0", "-12", "50"};
  for (int c = 0; c < 24; ++c) EXPECT_EQ(CellText(r, name, HeadForm::TwoHead, c), twoHead[c]) << c;
  // The one head's values are those of the Head 2 slots.
  const char* oneHead[16] = {"ラベル", "封筒", "99 mm", "300 mm", "3 mm", "0 mm", "0 mm", "0 mm",
                             "-2.5 mm", "0 mm", "-4", "OFF", "ON", "幅狭（メタリック）", "-12", "50"};
  for (int c = 0; c < 16; ++c) EXPECT_EQ(CellText(r, name, HeadForm::OneHead, c), oneHead[c]) << c;
  r.optionBits = 0x01;
  r.whiteText = 2;
  EXPECT_EQ(CellText(r, name, HeadForm::TwoHead, 17), "OFF");
  EXPECT_EQ(CellText(r, name, HeadForm::TwoHead, 16), "ON");
  r.paperType = 9;  // no label for it
  EXPECT_EQ(CellText(r, name, HeadForm::OneHead, 1), "");
}

// Width of a text: 10 pixels a kanji or kana, 5 for ASCII and half-width kana.
int Width(std::string_view utf8) {
  int width = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned char c = utf8[i];
    std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2
                               : c < 0xF0   ? 3
                                            : 4;
    bool halfWidthKana = n == 3 && (utf8.substr(i, 3) >= "\xEF\xBD\xA1" && utf8.substr(i, 3) <= "\xEF\xBE\x9F");
    width += (n == 1 || halfWidthKana) ? 5 : 10;
    i += n;
  }
  return width;
}

TEST(PaperListColumns, ShortenedTextsKeepWholeCharacters) {
  struct Case {
    const char* text;
    int room;
    const char* shown;
  } cases[] = {
      {"名刺４号", 40, "名刺４号"},  // fits exactly
      {"名刺４号", 39, "名刺..."},   // "名刺４..." needs 45
      {"ｺﾋﾟ-名刺", 35, "ｺﾋﾟ-..."},   // half-width kana are single bytes
      {"ｺﾋﾟ-名刺", 34, "ｺﾋﾟ..."},
      {"AB", 9, "..."},  // nothing but the dots
      {"A名BC", 20, "A..."},
  };
  for (const Case& c : cases) EXPECT_EQ(ElideCellText(c.text, c.room, Width), c.shown) << c.text << " " << c.room;
}

}  // namespace
}  // namespace qv::papers
