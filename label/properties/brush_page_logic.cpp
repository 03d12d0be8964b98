// Working values of the brush page.
#include "label/properties/brush_page_logic.h"

namespace qv::image {

// Loads the brush values from an object record and writes them back: flag 0 means transparent,
// anything else filled.
BrushPageLogic::BrushPageLogic(const ObjectRecord& record)
    : transparent_(record.flag() == 0), colour_(record.flag() != 0 ? record.brush().colour : 0xffffff) {}

void BrushPageLogic::apply(CQV620PAPDoc& document, int index) const {
  ObjectRecord record = document.object(index).record;
  record.setFlag(transparent_ ? 0 : 1);
  // Start from the stored brush so that only its colour changes.
  Brush brush = record.brush();
  brush.colour = colour_;
  record.setBrush(brush);
  document.replaceRecord(index, record);
}

}  // namespace qv::image
