// The paper contents text of the print settings page and its millimetre texts.
#include <gtest/gtest.h>

#include "common/paper_record.h"
#include "ui/paper_contents.h"
#include "ui/text_format.h"

namespace qv::ui {
namespace {

// Trailing zeros and an unneeded decimal point are dropped: 150 hundredths gives 1.5 mm, 300 gives
// 3 mm. The sign must survive a whole part of 0, as -5 tenths giving -0.5 mm shows.
TEST(MillimetreText, SignedTenthsAndHundredths) {
  struct Case {
    long value;
    AdjustmentUnit unit;
    std::u16string_view text;
  };
  const Case cases[] = {
      {20, AdjustmentUnit::Tenths, u"2 mm"},
      {-5, AdjustmentUnit::Tenths, u"-0.5 mm"},
      {0, AdjustmentUnit::Tenths, u"0 mm"},
      {-10, AdjustmentUnit::Tenths, u"-1 mm"},
      {-999, AdjustmentUnit::Tenths, u"-99.9 mm"},
      {300, AdjustmentUnit::Hundredths, u"3 mm"},
      {150, AdjustmentUnit::Hundredths, u"1.5 mm"},
      {-105, AdjustmentUnit::Hundredths, u"-1.05 mm"},
      {7, AdjustmentUnit::Hundredths, u"0.07 mm"},
      {-40, AdjustmentUnit::Hundredths, u"-0.4 mm"},
      {0, AdjustmentUnit::Hundredths, u"0 mm"},
  };
  for (const Case& c : cases) EXPECT_EQ(MillimetreText(c.value, c.unit), c.text) << c.value;
}

// The record mixes four units: width and length in thousandths of a millimetre (114000 is 114 mm),
// margins in whole millimetres, overall adjustments in tenths and head adjustments in hundredths.
// The margins and adjustments all differ, so a swapped field changes the expected text.
PaperRecord Envelope() {
  PaperRecord paper{};
  paper.recordSize = 160;
  paper.setName(u"封筒");
  paper.paperType = 3;
  paper.width = 114000;
  paper.length = 162000;
  paper.topMargin = 1;
  paper.bottomMargin = 2;
  paper.leftMargin = 5;
  paper.rightMargin = 16;
  paper.verticalAdjustment = -5;
  paper.horizontalAdjustment = 20;
  paper.head1VerticalAdjustment = 150;
  paper.head1HorizontalAdjustment = -105;
  paper.head2VerticalAdjustment = 0;
  paper.head2HorizontalAdjustment = 300;
  return paper;
}

TEST(PaperContents, TwoHeadsShowEveryPositionAdjustment) {
  PaperContents contents = DescribePaper(Envelope(), false);
  EXPECT_EQ(contents.left,
            u"\r\n\t［用紙種類］\t封筒\r\n"
            u"\t  用紙幅\t114 mm\r\n"
            u"\t  余白上\t  1 mm\r\n"
            u"\t  余白左\t  5 mm\r\n"
            u"\r\n\t［位置微調］\r\n\t  全体横\t2 mm"
            u"\r\n\t  ヘッド１横\t-1.05 mm"
            u"\r\n\t  ヘッド２横\t3 mm");
  // The right column has to break its lines in step with the left one: three line breaks after the
  // margins put the overall vertical value beside the overall horizontal one, level with the
  // heading's next line on the left.
  EXPECT_EQ(contents.right,
            u"\r\n\r\n用紙長\t   162 mm\r\n"
            u"余白下\t     2 mm\r\n"
            u"余白右\t    16 mm\r\n\r\n"
            u"\r\n全体縦\t   -0.5 mm"
            u"\r\nヘッド１縦\t   1.5 mm"
            u"\r\nヘッド２縦\t   0 mm");
}

// The same record with true for one head: the head values are still set, so their absence from the
// text comes from the flag and not from zeros.
TEST(PaperContents, OneHeadShowsTheOverallAdjustmentsOnly) {
  PaperContents contents = DescribePaper(Envelope(), true);
  EXPECT_EQ(contents.left,
            u"\r\n\t［用紙種類］\t封筒\r\n\t  用紙幅\t114 mm\r\n\t  余白上\t  1 mm\r\n\t  余白左\t  5 mm\r\n"
            u"\r\n\t  位置微調横\t2 mm");
  EXPECT_EQ(contents.right,
            u"\r\n\r\n用紙長\t   162 mm\r\n余白下\t     2 mm\r\n余白右\t    16 mm\r\n\r\n位置微調縦   -0.5 mm");
}

TEST(PaperContents, UnknownPaperTypeShowsNoLabel) {
  PaperRecord paper = Envelope();
  for (LONG type : {5, -100, 100}) {
    paper.paperType = type;
    // Twelve characters reach exactly to the end of the heading line, so a label after the second
    // tab would push the line break out of the compared part.
    EXPECT_EQ(DescribePaper(paper, true).left.substr(0, 12), u"\r\n\t［用紙種類］\t\r\n") << type;
  }
}

TEST(FormatText, ConversionsTakeOnlyArgumentsOfTheirKind) {
  EXPECT_EQ(FormatText(u"%3d|%-3d|%d%%|%s", {long{7}, long{-4}, long{12}, std::u16string_view(u"名刺")}),
            u"  7|-4 |12%|名刺");
  // Missing or mismatched arguments give nothing; unknown conversions stay as written.
  EXPECT_EQ(FormatText(u"[%s][%d][%x]", {long{1}}), u"[][][%x]");
  EXPECT_EQ(FormatText(u"100%", {}), u"100%");
}

// Leading blanks are skipped, and a minus sign counts only when the second argument allows it.
TEST(ParseDialogNumber, DigitsWithAnOptionalSign) {
  EXPECT_EQ(ParseDialogNumber(u"  42", false), 42);
  EXPECT_EQ(ParseDialogNumber(u"-300", true), -300);
  EXPECT_EQ(ParseDialogNumber(u"-300", false), std::nullopt);
  // A trailing blank, a plus sign, a lone minus and a number too long for any integer type are all
  // refused rather than partly read.
  for (std::u16string_view text : {u"", u"-", u"1a", u"1 ", u"+1", u"99999999999999999999999"})
    EXPECT_EQ(ParseDialogNumber(text, true), std::nullopt) << text.size();
}

}  // namespace
}  // namespace qv::ui
