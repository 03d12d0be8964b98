// The paper settings page (dialog 320) of the printer's properties without its window: its
// one button starts the paper settings tool for the sheet's printer.
#pragma once

#include <optional>

#include "ui/dialog_message.h"

namespace qv::ui {

struct SheetState;

inline constexpr int kControlStartTool = 4064;
inline constexpr int kControlPaperSettingsText = -1;

class PaperSettingsPage {
 public:
  explicit PaperSettingsPage(SheetState& state) : state_(state) {}

  // The button: starts the tool, or gives the message to show instead while a paper
  // information dialog is open anywhere. A tool that cannot be started fails silently.
  std::optional<DialogMessage> startTool();

  static DialogMessage PaperInfoOpenMessage();

 private:
  SheetState& state_;
};

// Whether a top-level window with exactly the paper information dialog's title exists.
bool PaperInformationWindowOpen();

}  // namespace qv::ui
