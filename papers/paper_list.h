// The paper list's behaviour without its window: the selection-change rule with the object
// question and context menu 108 (move to top or bottom, cut, paste) with its enabling.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "papers/paper_list_host.h"
#include "papers/paper_tool.h"

namespace qv::papers {

inline constexpr int kMenuPaperList = 108;
inline constexpr int kCmdMoveToTop = 32806;
inline constexpr int kCmdMoveToBottom = 32807;
inline constexpr int kCmdCutPaper = 32808;
inline constexpr int kCmdPastePaper = 32809;

// One item of menu 108 (UTF-8 texts); command 0 is a separator.
struct ListMenuItem {
  int command;
  const char* text;
  const char* prompt;  // status-bar text
};
const std::vector<ListMenuItem>& PaperListMenu();

class PaperListLogic {
 public:
  PaperListLogic(PaperTool& tool, PaperListHost& host) : tool_(tool), host_(host) {}

  // A row-state change. selectedFocused: the change made a row selected and focused;
  // selectedRow: the row now selected and focused (−1 for none). Returns the row the
  // selection must go back to when the user declined the object question.
  std::optional<int> selectionChanged(bool selectedFocused, int selectedRow);

  bool enabled(int command, int selectedRow) const;
  // Runs a reorder command on the selected row; false when its condition failed or the
  // store failed. The host is told about every change of the table.
  bool run(int command, int selectedRow);

 private:
  PaperTool& tool_;
  PaperListHost& host_;
};

}  // namespace qv::papers
