// The print settings page's description of a paper: size, margins and position adjustments as
// two blocks of text, and the signed millimetre text of an adjustment.
#pragma once

#include <string>
#include <string_view>

#include "common/paper_record.h"

namespace qv::ui {

enum class AdjustmentUnit { Tenths,
                            Hundredths };

// "2 mm", "-0.5 mm", "1.05 mm": the digits from the absolute value, a minus sign in front of
// negative values, trailing zero digits of the fraction dropped as a whole.
std::u16string MillimetreText(long value, AdjustmentUnit unit);

inline constexpr int kPaperTypeCount = 5;
// "名刺" … "その他"; empty for a type outside them.
std::u16string_view PaperTypeLabel(long paperType);

struct PaperContents {
  std::u16string left;   // type, width, top and left margin, horizontal adjustments
  std::u16string right;  // length, bottom and right margin, vertical adjustments
};

// The text for a paper; the one-head model shows only the overall adjustments.
PaperContents DescribePaper(const PaperRecord& paper, bool oneHead);

}  // namespace qv::ui
