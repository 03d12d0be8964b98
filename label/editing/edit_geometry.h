// Rectangles and points of the edit view in window pixels, with the edge conventions of the
// object record (right and bottom exclusive when testing a point), and the view's hit rules.
#pragma once

#include <vector>

namespace qv::image {

struct EditPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const EditPoint&, const EditPoint&) = default;
};

struct EditRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const EditRect&, const EditRect&) = default;

  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool contains(EditPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  EditRect grown(int by) const { return {left - by, top - by, right + by, bottom + by}; }
  EditRect normalized() const;
  EditRect united(const EditRect& other) const;
};

// Margin round an object within which a click still hits it.
inline constexpr int kHitMargin = 6;

// Index of the topmost object (the last in drawing order) whose rectangle, grown by the hit
// margin, holds p; −1 when none does.
int TopmostHit(const std::vector<EditRect>& viewRects, EditPoint p);

// Direction flag of a line dragged from first to second: 1 when exactly one coordinate ran
// backwards (the line goes from top-right to bottom-left), else 0.
int LineDirectionFlag(EditPoint first, EditPoint second);

}  // namespace qv::image
