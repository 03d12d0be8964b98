// The move and resize frame round the selected object: a solid outline with eight square
// handles outside it, hit testing, and tracking a drag that moves the frame or one of its
// edges without turning it inside out.
#pragma once

#include "label/editing/edit_geometry.h"

namespace qv::image {

enum class FrameHit { Nothing = -1,
                      TopLeft,
                      TopRight,
                      BottomRight,
                      BottomLeft,
                      Top,
                      Right,
                      Bottom,
                      Left,
                      Middle };

class SelectionFrame {
 public:
  static constexpr int kHandleSize = 6;

  EditRect rect;         // the object's area; the outline runs along it
  int minimumWidth = 1;  // 0 × 0 for lines, 1 × 1 for everything else
  int minimumHeight = 1;

  // The frame and its handles.
  EditRect outerRect() const { return rect.normalized().grown(kHandleSize); }
  // Handles of the edge midpoints show only where the edge leaves room for them.
  bool handleShown(FrameHit handle) const;
  EditRect handleRect(FrameHit handle) const;
  FrameHit hitTest(EditPoint p) const;

  // Tracking a drag that started at p on the frame; false when p is not on it.
  bool beginTracking(EditPoint p);
  void track(EditPoint p);
  // Restores the rectangle the drag started with.
  void cancelTracking();
  // Ends the drag; true when the rectangle changed.
  bool endTracking();
  bool tracking() const { return tracked_ != FrameHit::Nothing; }
  FrameHit trackedPart() const { return tracked_; }

 private:
  FrameHit tracked_ = FrameHit::Nothing;
  EditPoint start_;
  EditRect startRect_;
};

}  // namespace qv::image
