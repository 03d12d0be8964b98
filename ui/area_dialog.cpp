// Filling and checking the print area.
#include "ui/area_dialog.h"

#include "ui/sheet_state.h"
#include "ui/strings.h"
#include "ui/text_format.h"

namespace qv::ui {

// Shows the stored print area as an origin with a width and height, and turns edited values back
// into the stored form, which holds the left, top, right and bottom edges. An area of 10, 20, 110,
// 70 appears as 10, 20, 100, 50, and accept adds the origin back before storing it.
AreaTexts AreaDialog::texts() const {
  const LONG* area = state_.jobSettings.priv.area;
  auto text = [](long value) { return FormatText(u"%d", {value}); };
  return {text(area[0]), text(area[1]), text(long{area[2]} - area[0]), text(long{area[3]} - area[1])};
}

std::optional<DialogMessage> AreaDialog::accept(const AreaTexts& texts) {
  long v[4];
  // An edit that yields no number counts as 0, which the lower bound on width and height then
  // refuses.
  for (int i = 0; i < 4; ++i) v[i] = ParseDialogNumber(texts[i], false).value_or(0);
  const long x = v[0], y = v[1], w = v[2], h = v[3];
  const bool valid = x <= kAreaLimit - 1 && y <= kAreaLimit - 1 && w >= 1 && w <= kAreaLimit && h >= 1 &&
                     h <= kAreaLimit && x + w <= kAreaLimit && y + h <= kAreaLimit;
  if (!valid) {
    return DialogMessage{std::u16string(LoadUiString(kStringErrorTitle)), std::u16string(LoadUiString(kStringAreaInvalid)),
                         true};
  }
  LONG* area = state_.jobSettings.priv.area;
  area[0] = static_cast<LONG>(x);
  area[1] = static_cast<LONG>(y);
  area[2] = static_cast<LONG>(x + w);
  area[3] = static_cast<LONG>(y + h);
  return std::nullopt;
}

}  // namespace qv::ui
