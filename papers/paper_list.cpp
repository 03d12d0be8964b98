// Selection rule and reorder commands of the paper list.
#include "papers/paper_list.h"

#include "papers/paper_table_edits.h"
#include "papers/store_failure.h"
#include "papers/tool_texts.h"

namespace qv::papers {

// Turns the paper list's row selections and menu commands into calls on the host and on the
// table-edit functions. A selection is checked against the tool's current paper before the host is
// asked to switch. The run method asks enabled first, so a command whose condition fails never
// reaches the table.
const std::vector<ListMenuItem>& PaperListMenu() {
  static const std::vector<ListMenuItem> menu = {
      {kCmdMoveToTop, "最前列に移動(&T)", "選択されている用紙を最前方に移動する"},
      {kCmdMoveToBottom, "最下列に移動(&B)", "選択されている用紙を最後方に移動する"},
      {0, "", ""},
      {kCmdCutPaper, "カット(&C)", "用紙をカットする"},
      {kCmdPastePaper, "ペースト(&P)", "カットした用紙をペーストする"},
  };
  return menu;
}

// Deselections, row −1 and the current paper's own row are ignored. The last matters after a No:
// putting the selection back on the current row does not raise the question again.
std::optional<int> PaperListLogic::selectionChanged(bool selectedFocused, int selectedRow) {
  if (!selectedFocused || selectedRow < 0 || selectedRow == tool_.currentPaper()) return std::nullopt;
  if (host_.hasObjects()) {
    if (!AskYesNo(tool_.messages(), ToolString(kStrObjectCaption), ToolString(kStrObjectQuestion)))
      return tool_.currentPaper();
    // Reached only after Yes, and before the paper changes.
    host_.empty();
  }
  host_.makePaperCurrent(selectedRow);
  return std::nullopt;
}

bool PaperListLogic::enabled(int command, int selectedRow) const {
  switch (command) {
    case kCmdMoveToTop: return CanMoveToTop(tool_, selectedRow);
    case kCmdMoveToBottom: return CanMoveToBottom(tool_, selectedRow);
    case kCmdCutPaper: return CanCut(tool_, selectedRow);
    case kCmdPastePaper: return CanPaste(tool_, selectedRow);
  }
  // The separator's 0 and unknown ids count as disabled, so run ignores them.
  return false;
}

bool PaperListLogic::run(int command, int selectedRow) {
  if (!enabled(command, selectedRow)) return false;
  bool stored = false;
  switch (command) {
    case kCmdMoveToTop: stored = MoveToTop(tool_, selectedRow); break;
    case kCmdMoveToBottom: stored = MoveToBottom(tool_, selectedRow); break;
    case kCmdCutPaper: stored = CutPaper(tool_, selectedRow); break;
    case kCmdPastePaper: stored = PastePaper(tool_, selectedRow); break;
  }
  // A refused store still leaves a changed table in memory; the views show what is there.
  if (!stored) WarnStoreFailed(tool_);
  host_.papersChanged();
  return stored;
}

}  // namespace qv::papers
