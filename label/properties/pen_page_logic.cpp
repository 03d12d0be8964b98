// Working values of the pen page.
#include "label/properties/pen_page_logic.h"

#include <algorithm>

namespace qv::image {

// Keeps the pen's width in three forms: the float that is stored, the up-down position in tenths
// of a millimetre, and the edit's text. typed() derives the first two from the text and leaves the
// text alone, while stepped() and chooseStyle() rewrite the text as well. apply() writes the
// float, but check() judges the text, so check() has to come before apply().
int LineStyleIndex(std::uint32_t penStyle) {
  for (std::size_t i = 0; i < kLineStyles.size(); ++i)
    if (kLineStyles[i].penStyle == penStyle) return static_cast<int>(i);
  return kSolidStyleIndex;
}

PenPageLogic::PenPageLogic(const ObjectRecord& record)
    : styleIndex_(LineStyleIndex(record.pen().style)), colour_(record.pen().colour), width_(record.penWidth()) {
  // Only the position is rounded and clamped. A stored 0.25 gives position 3 while the width stays
  // 0.25, so applying an untouched page keeps it.
  position_ = std::clamp(RoundToTenths(width_), kUpDownLow, kUpDownHigh);
  text_ = FormatReal(width_);
}

void PenPageLogic::typed(std::string_view text) {
  text_ = std::string(text);
  if (IsBlank(text)) {
    width_ = 0.0f;
    position_ = 0;
    return;
  }
  // Clamping comes before rounding: "0.04" becomes 0.1 and position 1, though the text still reads
  // 0.04 and check() refuses it.
  position_ = RoundToTenths(std::clamp(LeadingReal(text), kLowest, kHighest));
  width_ = static_cast<float>(position_) * 0.1f;
}

void PenPageLogic::stepped(int step) {
  position_ = std::clamp(position_ + step, kUpDownLow, kUpDownHigh);
  width_ = static_cast<float>(position_) * 0.1f;
  text_ = FormatReal(width_);
}

void PenPageLogic::chooseStyle(int index) {
  if (index < 0 || index >= static_cast<int>(kLineStyles.size())) return;
  styleIndex_ = index;
  if (index != kSolidStyleIndex) width_ = 0.1f;
  // The arrows start again from the width shown.
  position_ = std::clamp(RoundToTenths(width_), kUpDownLow, kUpDownHigh);
  text_ = FormatReal(width_);
}

std::optional<Refusal> PenPageLogic::check() const { return CheckReal(kWidthEditId, text_, kLowest, kHighest); }

void PenPageLogic::apply(ImageViewState& view, int index) const {
  ObjectRecord record = view.document().object(index).record;
  Pen pen = record.pen();
  pen.style = kLineStyles[static_cast<std::size_t>(styleIndex_)].penStyle;
  pen.colour = colour_;
  if (styleIndex_ != kSolidStyleIndex) pen.widthX = 1;
  record.setPen(pen);
  record.setPenWidth(width_);
  view.document().replaceRecord(index, record);
  // The record must be replaced first, because halfPenWidth() is given only the index.
  view.selectionFrame = record.viewRect().grown(view.halfPenWidth(index));
}

}  // namespace qv::image
