// The move and resize frame round the selected object.
#include "label/editing/selection_frame.h"

#include <algorithm>

namespace qv::image {
// Finds which part of the frame a point hits and turns a drag into a new rectangle. beginTracking
// stores the part, the press point and the normalized rectangle. Each track call computes rect
// afresh from those stored values, so clamping in one move does not carry over into the next.
// endTracking or cancelTracking then forgets the part. Corner handles show at any size, midpoint
// handles only on edges of at least three handle sizes, 18 pixels.
bool SelectionFrame::handleShown(FrameHit handle) const {
  const EditRect r = rect.normalized();
  if (handle == FrameHit::Top || handle == FrameHit::Bottom) return r.width() >= 3 * kHandleSize;
  if (handle == FrameHit::Left || handle == FrameHit::Right) return r.height() >= 3 * kHandleSize;
  return handle != FrameHit::Nothing && handle != FrameHit::Middle;
}

EditRect SelectionFrame::handleRect(FrameHit handle) const {
  const EditRect r = rect.normalized();
  const int s = kHandleSize;
  // With left 10, width 100 and s = 6, midX is 10 + 50 - 3 = 57, so the handle covers 57 to 63.
  const int midX = r.left + r.width() / 2 - s / 2;
  const int midY = r.top + r.height() / 2 - s / 2;
  switch (handle) {
    case FrameHit::TopLeft: return {r.left - s, r.top - s, r.left, r.top};
    case FrameHit::TopRight: return {r.right, r.top - s, r.right + s, r.top};
    case FrameHit::BottomRight: return {r.right, r.bottom, r.right + s, r.bottom + s};
    case FrameHit::BottomLeft: return {r.left - s, r.bottom, r.left, r.bottom + s};
    case FrameHit::Top: return {midX, r.top - s, midX + s, r.top};
    case FrameHit::Right: return {r.right, midY, r.right + s, midY + s};
    case FrameHit::Bottom: return {midX, r.bottom, midX + s, r.bottom + s};
    case FrameHit::Left: return {r.left - s, midY, r.left, midY + s};
    default: return {};
  }
}

FrameHit SelectionFrame::hitTest(EditPoint p) const {
  if (!outerRect().contains(p)) return FrameHit::Nothing;
  // Depends on the enum's order: values 0 to 7 must stay the eight handles, with Middle after
  // them.
  for (int i = 0; i < 8; ++i) {
    const auto handle = static_cast<FrameHit>(i);
    if (handleShown(handle) && handleRect(handle).contains(p)) return handle;
  }
  // The outline itself lies on the rectangle's edges: one pixel beyond them still counts.
  return rect.normalized().grown(1).contains(p) ? FrameHit::Middle : FrameHit::Nothing;
}

bool SelectionFrame::beginTracking(EditPoint p) {
  tracked_ = hitTest(p);
  start_ = p;
  // Normalized, so that the left and top handles really move the smaller coordinates.
  startRect_ = rect.normalized();
  return tracked_ != FrameHit::Nothing;
}

void SelectionFrame::track(EditPoint p) {
  if (tracked_ == FrameHit::Nothing) return;
  const int dx = p.x - start_.x;
  const int dy = p.y - start_.y;
  EditRect r = startRect_;
  if (tracked_ == FrameHit::Middle) {
    rect = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    return;
  }
  const bool moveLeft = tracked_ == FrameHit::TopLeft || tracked_ == FrameHit::BottomLeft || tracked_ == FrameHit::Left;
  const bool moveRight = tracked_ == FrameHit::TopRight || tracked_ == FrameHit::BottomRight || tracked_ == FrameHit::Right;
  const bool moveTop = tracked_ == FrameHit::TopLeft || tracked_ == FrameHit::TopRight || tracked_ == FrameHit::Top;
  const bool moveBottom = tracked_ == FrameHit::BottomLeft || tracked_ == FrameHit::BottomRight || tracked_ == FrameHit::Bottom;
  // An edge stops where the frame would get smaller than its minimum: never inside out.
  if (moveLeft) r.left = std::min(r.left + dx, r.right - minimumWidth);
  // From left 10, right 50 and minimum 1, dx = -60 gives max(-10, 11) = 11.
  if (moveRight) r.right = std::max(r.right + dx, r.left + minimumWidth);
  if (moveTop) r.top = std::min(r.top + dy, r.bottom - minimumHeight);
  if (moveBottom) r.bottom = std::max(r.bottom + dy, r.top + minimumHeight);
  rect = r;
}

void SelectionFrame::cancelTracking() {
  // Outside a drag startRect_ may belong to an earlier one, so rect is left alone.
  if (tracked_ != FrameHit::Nothing) rect = startRect_;
  tracked_ = FrameHit::Nothing;
}

bool SelectionFrame::endTracking() {
  // Must be worked out before tracked_ is reset; a drag brought back to its start counts as no
  // change.
  const bool changed = tracked_ != FrameHit::Nothing && rect != startRect_;
  tracked_ = FrameHit::Nothing;
  return changed;
}

}  // namespace qv::image
