// A message box a dialog asks its window to show: caption, text and whether it warns.
#pragma once

#include <string>

namespace qv::ui {

struct DialogMessage {
  std::u16string caption;
  std::u16string text;
  bool warning = false;  // the warning icon; otherwise the box has none
  bool operator==(const DialogMessage&) const = default;
};

}  // namespace qv::ui
