// Working values of the brush page (CBrushSet, 152): fill colour or transparent, and the OK step.
#pragma once

#include <cstdint>

#include "label/image_document.h"

namespace qv::image {

inline constexpr int kBrushPageId = 152;

class BrushPageLogic {
 public:
  static constexpr int kTransparentId = 1043;
  static constexpr int kColourLabelId = 1078;
  static constexpr int kPreviewId = 1077;
  static constexpr std::uint32_t kTransparentField = 0x808080;

  // A shape without fill shows white as its colour.
  explicit BrushPageLogic(const ObjectRecord& record);

  bool transparent() const { return transparent_; }
  std::uint32_t colour() const { return colour_; }
  // The colour button and its label: only while the shape is filled.
  bool colourEnabled() const { return !transparent_; }

  void setTransparent(bool transparent) { transparent_ = transparent; }
  void setColour(std::uint32_t colour) { colour_ = colour; }
  // The colour is kept also for a transparent shape.
  void apply(CQV620PAPDoc& document, int index) const;

 private:
  bool transparent_ = true;
  std::uint32_t colour_ = 0xffffff;
};

}  // namespace qv::image
