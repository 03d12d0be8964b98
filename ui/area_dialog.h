// The print area dialog (336) without its window: the four edits (left, top, width, height in
// mm) filled from the job settings and checked on OK against the 300 mm square.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "ui/dialog_message.h"

namespace qv::ui {

struct SheetState;

inline constexpr int kControlAreaLeft = 4071;
inline constexpr int kControlAreaTop = 4072;
inline constexpr int kControlAreaWidth = 4073;
inline constexpr int kControlAreaHeight = 4074;
inline constexpr int kAreaMaxChars = 3;
inline constexpr int kAreaLimit = 300;

// Texts of the edits in the order left, top, width, height.
using AreaTexts = std::array<std::u16string, 4>;

class AreaDialog {
 public:
  explicit AreaDialog(SheetState& state) : state_(state) {}

  AreaTexts texts() const;
  // OK: nullopt when the area was stored (the dialog closes with 1), else the message to show
  // with the dialog kept open and the area unchanged.
  std::optional<DialogMessage> accept(const AreaTexts& texts);

 private:
  SheetState& state_;
};

}  // namespace qv::ui
