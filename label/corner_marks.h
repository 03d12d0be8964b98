// Corner-mark settings of a label image: whether they are drawn, how, and their dimensions.
#pragma once

#include <array>
#include <cstdint>

namespace qv::image {

enum CornerMarkMethod : int {
  kCrossMarks = 0,     // a black cross near every corner
  kEdgeRectangle = 1,  // a yellow rectangle along the paper edge with a centre cross
};

struct CornerMarks {
  bool enabled = false;
  int method = kEdgeRectangle;
  // Millimetres, in the order the image file keeps them.
  float horizontalWidth = 0.1f;
  float verticalWidth = 0.1f;
  float horizontalDistance = 10;
  float verticalDistance = 10;
  float horizontalLength = 10;
  float verticalLength = 10;

  // The six dimensions in that order, as the file and the settings dialog take them.
  std::array<float, 6> dimensions() const {
    return {horizontalWidth, verticalWidth, horizontalDistance, verticalDistance, horizontalLength, verticalLength};
  }
  void setDimensions(const std::array<float, 6>& d) {
    horizontalWidth = d[0];
    verticalWidth = d[1];
    horizontalDistance = d[2];
    verticalDistance = d[3];
    horizontalLength = d[4];
    verticalLength = d[5];
  }

  // The file's corner-mark value: 0 off, otherwise 1 + method.
  std::int32_t fileValue() const { return enabled ? 1 + method : 0; }
  bool operator==(const CornerMarks&) const = default;
};

}  // namespace qv::image
