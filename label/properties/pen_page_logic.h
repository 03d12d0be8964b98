// Working values of the pen page (CPenSet, 151): line style, colour and width, which controls
// the style enables, and the OK step.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "label/editing/image_view_state.h"
#include "label/properties/property_values.h"
#include "label/record_bounds.h"

namespace qv::image {

inline constexpr int kPenPageId = 151;

// The line styles in the style combo's order: label and the pen style stored.
struct LineStyle {
  const char* label;
  std::uint32_t penStyle;
};
inline constexpr std::array<LineStyle, 6> kLineStyles = {{
    {"透明", kPenNone},
    {"実線", kPenSolid},
    {"点線", kPenDot},
    {"破線", kPenDash},
    {"一点鎖線", kPenDashDot},
    {"二点鎖線", kPenDashDotDot},
}};
inline constexpr int kSolidStyleIndex = 1;
// The combo index of a pen style; a style outside the list counts as solid.
int LineStyleIndex(std::uint32_t penStyle);

class PenPageLogic {
 public:
  static constexpr int kStyleComboId = 1000;
  static constexpr int kWidthEditId = 1003;
  static constexpr int kUpDownId = 1025;
  static constexpr int kWidthLabelId = 1079;
  static constexpr int kMaxChars = 4;
  // The pen page takes what a label file and the clipboard take, from 0.1 mm.
  static constexpr float kLowest = 0.1f, kHighest = kLargestPenWidth;  // millimetres
  static constexpr int kUpDownLow = 1, kUpDownHigh = 200;   // tenths

  explicit PenPageLogic(const ObjectRecord& record);

  int styleIndex() const { return styleIndex_; }
  std::uint32_t colour() const { return colour_; }
  float width() const { return width_; }
  int upDownPosition() const { return position_; }
  const std::string& widthText() const { return text_; }
  // The width edit, its label and its up-down: only for solid lines.
  bool widthEnabled() const { return styleIndex_ == kSolidStyleIndex; }

  void typed(std::string_view text);
  void stepped(int step);
  // Any style but solid draws one pixel wide: the width goes back to 0.1.
  void chooseStyle(int index);
  void setColour(std::uint32_t colour) { colour_ = colour; }
  std::optional<Refusal> check() const;
  // The pen into the object; the view's selection frame follows its new width.
  void apply(ImageViewState& view, int index) const;

 private:
  int styleIndex_ = kSolidStyleIndex;
  std::uint32_t colour_ = 0;
  float width_ = 0.1f;
  int position_ = 1;
  std::string text_;
};

}  // namespace qv::image
