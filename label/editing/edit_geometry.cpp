// Rectangles and hit rules of the edit view.
#include "label/editing/edit_geometry.h"

#include <algorithm>

namespace qv::image {

// Puts rectangle corners in order, joins rectangles, finds the object under a point and tells
// which way a dragged line slants.
EditRect EditRect::normalized() const {
  return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

EditRect EditRect::united(const EditRect& other) const {
  const EditRect a = normalized();
  const EditRect b = other.normalized();
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

int TopmostHit(const std::vector<EditRect>& viewRects, EditPoint p) {
  // Runs from the last drawn object back, so the one on top wins. Edges 10 and 20 are hit from 4
  // to 25.
  for (int i = static_cast<int>(viewRects.size()) - 1; i >= 0; --i)
    if (viewRects[static_cast<std::size_t>(i)].grown(kHitMargin).contains(p)) return i;
  return -1;
}

int LineDirectionFlag(EditPoint first, EditPoint second) {
  const bool leftwards = second.x < first.x;
  const bool upwards = second.y < first.y;
  // From (10, 0) to (0, 10) only x runs backwards, giving 1; the reverse drag gives 1 too.
  return leftwards != upwards ? 1 : 0;
}

}  // namespace qv::image
