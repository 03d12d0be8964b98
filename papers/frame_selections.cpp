// Printer, paper and orientation changes of the main window, and navigation-bar clicks.
#include "papers/frame_selections.h"

#include "papers/tool_texts.h"

namespace qv::papers {

namespace {
// A held paper (cut, not yet pasted) is in no printer's table: true for Yes, let it go.
bool AskDiscardHeldPaper(MessageBox& box) {
  return AskYesNo(box, ToolString(kStrHeldPaperCaption), ToolString(kStrHeldPaperQuestion));
}
}  // namespace

// A Yes empties the image at once, before the caller has applied its change, so callers call this
// only after their own None and range checks. No leaves the image as it was.
bool FrameSelections::confirmEmptying() {
  if (!image_.hasObjects()) return true;
  if (!AskYesNo(tool_.messages(), ToolString(kStrObjectCaption), ToolString(kStrObjectQuestion))) return false;
  image_.empty();
  return true;
}

Change FrameSelections::changePrinter(int index) {
  if (index == tool_.currentPrinter()) return Change::None;
  if (index < 0 || index >= static_cast<int>(tool_.printers().size())) return Change::Refused;
  if (!confirmEmptying()) return Change::Refused;
  // The question comes before the switch, but the answer is applied only once selectPrinter has
  // succeeded, so an unreadable printer never costs the user the held paper.
  const bool discardHeld = tool_.heldPaper() && AskDiscardHeldPaper(tool_.messages());
  if (!tool_.selectPrinter(index)) {
    Warn(tool_.messages(), ToolString(kStrAppTitle), kStrPrinterUnreadable);
    return Change::Refused;
  }
  if (discardHeld) tool_.setHeldPaper(std::nullopt);
  return Change::Done;
}

// Only asks: a Yes returns true but does not clear the held paper.
bool FrameSelections::mayEnd() { return !tool_.heldPaper() || AskDiscardHeldPaper(tool_.messages()); }

Change FrameSelections::changePaper(int index) {
  if (index == tool_.currentPaper()) return Change::None;
  if (index < 0 || index >= tool_.paperCount()) return Change::Refused;
  if (!confirmEmptying()) return Change::Refused;
  tool_.setCurrentPaper(index);
  return Change::Done;
}

Change FrameSelections::changeOrientation(int value) {
  if (value == tool_.orientation()) return Change::None;
  if (!confirmEmptying()) return Change::Refused;
  tool_.setOrientation(value);
  return Change::Done;
}

// Here the current paper has already moved, so the question comes after the change. No only
// selects the remembered paper again; the added one stays in the table.
void FrameSelections::afterNewPaper(int rememberedPaper) {
  if (tool_.currentPaper() == rememberedPaper) return;
  if (!image_.hasObjects()) {
    image_.empty();
    return;
  }
  if (AskYesNo(tool_.messages(), ToolString(kStrObjectCaption), ToolString(kStrObjectQuestion)))
    image_.empty();
  else
    tool_.setCurrentPaper(rememberedPaper);
}

// With folder 0 open the item is ignored, so item 3 there means ChangePrinter, not Print. Items
// count only in the other folders, and values outside 0 to 3 do nothing.
NavigationAction NavigationClick(long long wParam, long long item, int openFolder, bool imageShown, bool printable) {
  if (wParam != 1) return NavigationAction::Nothing;
  if (openFolder == 0) return NavigationAction::ChangePrinter;
  switch (item) {
    case 0: return NavigationAction::ShowPaperList;
    case 1: return NavigationAction::ShowImageView;
    case 2: return NavigationAction::EditPaper;
    case 3: return imageShown && printable ? NavigationAction::Print : NavigationAction::Nothing;
    default: return NavigationAction::Nothing;
  }
}

}  // namespace qv::papers
