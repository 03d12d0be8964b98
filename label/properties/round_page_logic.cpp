// Working values of the round corner page.
#include "label/properties/round_page_logic.h"

#include <algorithm>

namespace qv::image {

// Keeps each corner size as the edit's text and as the last arrow position. The text is what
// counts: check() and apply() read only it, and the position serves stepped() when the text is no
// valid size.
RoundPageLogic::RoundPageLogic(const ObjectRecord& record) {
  const std::array<int, kSizeCount> sizes = {record.cornerWidth(), record.cornerHeight()};
  for (int s = 0; s < kSizeCount; ++s) {
    positions_[s] = std::clamp(sizes[s], kLowest, kHighest);
    texts_[s] = std::to_string(sizes[s]);
  }
}

void RoundPageLogic::stepped(Size size, int step) {
  // An empty result means the text is valid. The id 0 is never used, as the refusal is dropped.
  // With position 5 and the text "40", a step of 1 gives 6.
  if (!CheckInteger(0, texts_[size], kLowest, kHighest)) positions_[size] = LeadingInteger(texts_[size]);
  positions_[size] = std::clamp(positions_[size] + step, kLowest, kHighest);
  texts_[size] = std::to_string(positions_[size]);
}

std::optional<Refusal> RoundPageLogic::check() const {
  for (int s = 0; s < kSizeCount; ++s)
    if (auto refusal = CheckInteger(kEditIds[s], texts_[s], kLowest, kHighest)) return refusal;
  return std::nullopt;
}

void RoundPageLogic::apply(CQV620PAPDoc& document, int index) const {
  // Invalid texts leave the object unchanged and the caller is not told.
  if (check()) return;
  ObjectRecord record = document.object(index).record;
  record.setCorner(LeadingInteger(texts_[Width]), LeadingInteger(texts_[Height]));
  document.replaceRecord(index, record);
}

}  // namespace qv::image
