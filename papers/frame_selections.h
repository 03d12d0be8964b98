// The main window's rule that keeps the label image consistent with the selected paper: a
// change of printer, paper or orientation asks the object question while the image holds
// drawing objects and empties the image on Yes; a paper cut and not yet pasted is not let go
// without a word; and what a navigation-bar click means.
#pragma once

#include "papers/message_box.h"
#include "papers/paper_file.h"
#include "papers/paper_tool.h"

namespace qv::papers {

enum class Change {
  None,     // already the current value: nothing asked, nothing changed
  Refused,  // No to the object question (or the printer's papers unreadable): put the control back
  Done,
};

class FrameSelections {
 public:
  FrameSelections(PaperTool& tool, LabelImage& image) : tool_(tool), image_(image) {}

  // The printer's papers become the tool's, its default paper current. A printer whose papers
  // cannot be read leaves the tool on the previous printer with a message. A held paper is
  // asked about: Yes lets it go with the change, No keeps it for pasting on the new printer.
  Change changePrinter(int index);
  // Whether the tool may end: true without a held paper, else the answer to the question
  // whether to discard it (No: the tool stays).
  bool mayEnd();
  Change changePaper(int index);
  Change changeOrientation(int value);
  // After the new-paper wizard: a paper was added when the current paper moved from remembered.
  void afterNewPaper(int rememberedPaper);

 private:
  // True when the change may go ahead (no objects, or Yes and the image emptied).
  bool confirmEmptying();
  PaperTool& tool_;
  LabelImage& image_;
};

enum class NavigationAction { Nothing,
                              ChangePrinter,
                              ShowPaperList,
                              ShowImageView,
                              EditPaper,
                              Print };

// A notification of the navigation bar (wParam, lParam) with the folder it shows open.
NavigationAction NavigationClick(long long wParam, long long item, int openFolder, bool imageShown, bool printable);

inline constexpr char kStrPrinterUnreadable[] = "プリンタの用紙情報を読み込めませんでした。";

}  // namespace qv::papers
