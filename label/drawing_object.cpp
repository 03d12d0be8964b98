// A drawing object and the buffer it owns.
#include "label/drawing_object.h"

namespace qv::image {

void DrawingObject::setText(std::string bytes) {
  text = std::move(bytes);
  record.setTextLength(static_cast<std::int32_t>(text.size()));
}

std::size_t DrawingObject::clipboardSize() const {
  if (kind() == ObjectKind::Text) return kObjectRecordSize + 1 + text.size();
  return kObjectRecordSize;
}

}  // namespace qv::image
