// Working values of the round corner page (CRoundSet, 153): the corner ellipse's width and
// height in whole millimetres, and the OK step.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "label/image_document.h"
#include "label/properties/property_values.h"

namespace qv::image {

inline constexpr int kRoundPageId = 153;

class RoundPageLogic {
 public:
  enum Size { Width,
              Height,
              kSizeCount };
  static constexpr std::array<int, kSizeCount> kEditIds = {1003, 1004};
  static constexpr std::array<int, kSizeCount> kUpDownIds = {1025, 1026};
  static constexpr int kPictureId = 154;
  static constexpr int kMaxChars = 2;
  static constexpr int kLowest = 1, kHighest = 30;

  explicit RoundPageLogic(const ObjectRecord& record);

  const std::string& text(Size size) const { return texts_[size]; }
  void typed(Size size, std::string_view text) { texts_[size] = std::string(text); }
  // The arrows count from the number in the edit (or their last one when it holds none) and
  // write their number into it.
  void stepped(Size size, int step);
  std::optional<Refusal> check() const;
  // Only after check() passed.
  void apply(CQV620PAPDoc& document, int index) const;

 private:
  std::array<int, kSizeCount> positions_{};
  std::array<std::string, kSizeCount> texts_;
};

}  // namespace qv::image
