// Working values of the position page (CPosSet, 149): start and end of the object in
// millimetres with their edits and up-downs, and the OK step that moves the object.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "label/editing/image_view_state.h"
#include "label/properties/property_values.h"

namespace qv::papers {
class MessageBox;
}

namespace qv::image {

inline constexpr int kPositionPageId = 149;

class PositionPageLogic {
 public:
  enum Edge { StartX,
              StartY,
              EndX,
              EndY,
              kEdgeCount };
  struct EdgeSpec {
    int editId;
    int upDownId;
    float low, high;            // millimetres: typed values are clamped to this, leaving checks it
    int upDownLow, upDownHigh;  // tenths of a millimetre
  };
  static const std::array<EdgeSpec, kEdgeCount>& Edges();
  static constexpr int kMaxChars = 5;

  // First showing: a line drawn from top-right to bottom-left starts at its right edge.
  explicit PositionPageLogic(const ObjectRecord& record);

  float value(Edge edge) const { return values_[edge]; }
  int upDownPosition(Edge edge) const { return positions_[edge]; }
  const std::string& text(Edge edge) const { return texts_[edge]; }

  // Typing: the value and up-down follow, the text stays as typed.
  void typed(Edge edge, std::string_view text);
  // An arrow: the position moves by step tenths within the up-down range; every edit is
  // rewritten.
  void stepped(Edge edge, int step);
  // Leaving or applying the page: the edits' texts within their ranges.
  std::optional<Refusal> check() const;
  // OK and Apply: false, with message 510 shown and nothing changed, when a line would be a
  // point or another object would lose its width or height.
  bool apply(ImageViewState& view, int index, papers::MessageBox& messages) const;

 private:
  void refreshTexts();

  ObjectKind kind_;
  std::array<float, kEdgeCount> values_{};
  std::array<int, kEdgeCount> positions_{};
  std::array<std::string, kEdgeCount> texts_;
};

}  // namespace qv::image
