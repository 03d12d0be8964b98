// Building the paper contents text from the string table's pieces.
#include "ui/paper_contents.h"

#include <cstdlib>

#include "ui/strings.h"
#include "ui/text_format.h"

namespace qv::ui {

// Turns a paper record into the two text blocks of the print settings page. DescribePaper appends
// string table pieces in a fixed order, using PaperTypeLabel for the type and MillimetreText for
// the position adjustments. No state is kept between calls.
std::u16string MillimetreText(long value, AdjustmentUnit unit) {
  // The sign is handled apart from the digits because -5 / 10 is 0 and would lose it; -5 tenths
  // gives "-0.5 mm".
  const long a = std::labs(value);
  const char16_t* sign = value < 0 ? u"-" : u"";
  std::u16string text = sign;
  auto digits = [&](long n) { text += FormatText(u"%d", {n}); };
  if (unit == AdjustmentUnit::Tenths) {
    digits(a / 10);
    if (a % 10 != 0) {
      text += u'.';
      digits(a % 10);
    }
  } else {
    // 105 gives 1, then 0 and 5, so "1.05"; 150 drops its last zero and gives "1.5"; 200 gives
    // "2".
    digits(a / 100);
    if (a % 100 != 0) {
      text += u'.';
      digits(a / 10 % 10);
      if (a % 10 != 0) digits(a % 10);
    }
  }
  return text + u" mm";
}

std::u16string_view PaperTypeLabel(long paperType) {
  // Types 0 to 4 are valid; 5 would otherwise load whichever string follows the labels.
  if (paperType < 0 || paperType >= kPaperTypeCount) return {};
  return LoadUiString(kStringPaperTypeFirst + static_cast<int>(paperType));
}

PaperContents DescribePaper(const PaperRecord& paper, bool oneHead) {
  PaperContents contents;
  std::u16string& left = contents.left;
  left += FormatText(LoadUiString(kStringContentsType), {PaperTypeLabel(paper.paperType)});
  // Whole-number division drops the remainder, so 54500 shows as 54. The margins are passed
  // undivided.
  left += FormatText(LoadUiString(kStringContentsWidth), {long{paper.width / 1000}});
  left += FormatText(LoadUiString(kStringContentsTopMargin), {long{paper.topMargin}});
  left += FormatText(LoadUiString(kStringContentsLeftMargin), {long{paper.leftMargin}});
  if (oneHead) {
    left += LoadUiString(kStringContentsOneHeadHorizontal);
    left += MillimetreText(paper.horizontalAdjustment, AdjustmentUnit::Tenths);
  } else {
    // Overall adjustments count tenths and per-head ones hundredths: a stored 50 is "5 mm" here
    // but "0.5 mm" for a head. The unit must match the field.
    left += LoadUiString(kStringContentsOverallHorizontal);
    left += MillimetreText(paper.horizontalAdjustment, AdjustmentUnit::Tenths);
    left += LoadUiString(kStringContentsHead1Horizontal);
    left += MillimetreText(paper.head1HorizontalAdjustment, AdjustmentUnit::Hundredths);
    left += LoadUiString(kStringContentsHead2Horizontal);
    left += MillimetreText(paper.head2HorizontalAdjustment, AdjustmentUnit::Hundredths);
  }

  std::u16string& right = contents.right;
  right += FormatText(LoadUiString(kStringContentsLength), {long{paper.length / 1000}});
  right += FormatText(LoadUiString(kStringContentsBottomMargin), {long{paper.bottomMargin}});
  right += FormatText(LoadUiString(kStringContentsRightMargin), {long{paper.rightMargin}});
  if (oneHead) {
    right += LoadUiString(kStringContentsOneHeadVertical);
    right += MillimetreText(paper.verticalAdjustment, AdjustmentUnit::Tenths);
  } else {
    right += LoadUiString(kStringContentsOverallVertical);
    right += MillimetreText(paper.verticalAdjustment, AdjustmentUnit::Tenths);
    right += LoadUiString(kStringContentsHead1Vertical);
    right += MillimetreText(paper.head1VerticalAdjustment, AdjustmentUnit::Hundredths);
    right += LoadUiString(kStringContentsHead2Vertical);
    right += MillimetreText(paper.head2VerticalAdjustment, AdjustmentUnit::Hundredths);
  }
  return contents;
}

}  // namespace qv::ui
