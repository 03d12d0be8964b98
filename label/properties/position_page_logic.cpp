// Working values of the position page.
#include "label/properties/position_page_logic.h"

#include <algorithm>

#include "label/editing/edit_geometry.h"
#include "label/properties/property_texts.h"
#include "papers/message_box.h"
#include "papers/tool_texts.h"

namespace qv::image {

// Holds the two end points of an object as four edges, each with a float in millimetres, an
// up-down position in tenths and an edit text, all indexed by Edge. The table here gives the
// control ids and limits in that same order. typed() and stepped() keep the three forms together,
// check() tests the texts, and apply() turns the floats back into a rectangle in tenths. Run
// check() before apply(), which tests only how the points relate to each other.
const std::array<PositionPageLogic::EdgeSpec, PositionPageLogic::kEdgeCount>& PositionPageLogic::Edges() {
  static const std::array<EdgeSpec, kEdgeCount> edges = {{
      {1003, 1025, -100.0f, 200.0f, -1000, 2000},
      {1004, 1026, -100.0f, 400.0f, -1000, 4000},
      {1005, 1027, -100.0f, 200.0f, -1000, 2000},
      {1006, 1028, -100.0f, 400.0f, -1000, 4000},
  }};
  return edges;
}

PositionPageLogic::PositionPageLogic(const ObjectRecord& record) : kind_(record.kind()) {
  const Rect p = record.position();
  // A record stores a rectangle with left before right, so a line's direction lives in the flag.
  // With left 20, right 50 and flag 1 the line starts at 50 and ends at 20.
  const bool fromRight = kind_ == ObjectKind::Line && record.flag() == 1;
  const std::array<std::int32_t, kEdgeCount> tenths = {fromRight ? p.right : p.left, p.top, fromRight ? p.left : p.right, p.bottom};
  for (int e = 0; e < kEdgeCount; ++e) {
    values_[e] = static_cast<float>(tenths[e]) * 0.1f;
    // Value and text keep what is stored even outside the range: 2500 tenths shows as 250 with the
    // arrows at 2000, and check() refuses it until it is changed.
    positions_[e] = std::clamp(RoundToTenths(values_[e]), Edges()[e].upDownLow, Edges()[e].upDownHigh);
  }
  refreshTexts();
}

void PositionPageLogic::typed(Edge edge, std::string_view text) {
  texts_[edge] = std::string(text);
  if (IsBlank(text)) {
    values_[edge] = 0.0f;
    positions_[edge] = 0;
    return;
  }
  const EdgeSpec& spec = Edges()[edge];
  // "12.34" gives position 123 and value 12.3, while the edit still shows 12.34 until an arrow
  // rewrites it.
  positions_[edge] = RoundToTenths(std::clamp(LeadingReal(text), spec.low, spec.high));
  values_[edge] = static_cast<float>(positions_[edge]) * 0.1f;
}

void PositionPageLogic::stepped(Edge edge, int step) {
  const EdgeSpec& spec = Edges()[edge];
  positions_[edge] = std::clamp(positions_[edge] + step, spec.upDownLow, spec.upDownHigh);
  values_[edge] = static_cast<float>(positions_[edge]) * 0.1f;
  refreshTexts();
}

std::optional<Refusal> PositionPageLogic::check() const {
  for (int e = 0; e < kEdgeCount; ++e) {
    const EdgeSpec& spec = Edges()[e];
    if (auto refusal = CheckReal(spec.editId, texts_[e], spec.low, spec.high)) return refusal;
  }
  return std::nullopt;
}

bool PositionPageLogic::apply(ImageViewState& view, int index, papers::MessageBox& messages) const {
  const int startX = RoundToTenths(values_[StartX]);
  const int startY = RoundToTenths(values_[StartY]);
  const int endX = RoundToTenths(values_[EndX]);
  const int endY = RoundToTenths(values_[EndY]);
  const Rect position = Rect{startX, startY, endX, endY}.normalized();
  const bool line = kind_ == ObjectKind::Line;
  // A line may be flat in one direction, as horizontal and vertical lines are, but not in both.
  const bool consistent = line ? (position.width() != 0 || position.height() != 0) : (position.width() > 0 && position.height() > 0);
  if (!consistent) {
    papers::Warn(messages, papers::ToolString(papers::kStrAppTitle), PropertyString(kStrCoordinatesInconsistent));
    return false;
  }
  ObjectRecord record = view.document().object(index).record;
  // For other kinds the flag must stay untouched, since the brush page uses it for filled or
  // transparent.
  if (line) record.setFlag(LineDirectionFlag({startX, startY}, {endX, endY}));
  record.setPosition(position);
  view.document().replaceRecord(index, record);
  view.viewFromPosition(index);
  // Read the object again: the local record was copied before viewFromPosition() ran, so its view
  // rectangle may be the old one.
  view.selectionFrame = view.document().object(index).record.viewRect().grown(view.halfPenWidth(index));
  return true;
}

void PositionPageLogic::refreshTexts() {
  for (int e = 0; e < kEdgeCount; ++e) texts_[e] = FormatReal(values_[e]);
}

}  // namespace qv::image
