// Changes of the tool's paper table that the paper dialogs, the paper list and the command
// line share: storing an edited paper, adding, copying, deleting and reordering papers. Each
// stores the whole table through the tool's table store.
#pragma once

#include <optional>
#include <string>

#include "papers/paper_rules.h"
#include "papers/paper_tool.h"

namespace qv::papers {

// Validates the working values of paper index (messages through the tool's box) and stores
// them with the tool's form. False when a rule refused or the store failed.
bool RegisterPaper(PaperTool& tool, int index, const PaperValues& values);

// Appends a new paper built by the wizard's rules; it becomes the current paper.
bool AppendPaper(PaperTool& tool, const PaperRecord& record, const std::string& name);

// "ｺﾋﾟ-" + the paper's name, cut to 30 characters and 60 bytes.
std::string CopyNameOf(const std::string& name);
// Copies paper index to the end of the table under its copy name; the copy becomes current.
// A copy name already in use shows "コピー用紙名が重複しています。".
bool CopyPaper(PaperTool& tool, int index);

// The question asked before deleting: the name followed by "　を削除します。…" (UTF-8).
std::string DeleteQuestion(const std::string& ansiName);
// Asks it (caption "用紙の削除", Yes/No); true for Yes.
bool AskDeletePaper(MessageBox& box, const std::string& ansiName);
// Deletes paper index when more than one paper remains; the paper after it (or the new last)
// becomes current. Returns the new current index, or nullopt when nothing was deleted;
// *stored tells whether the shorter table reached the printer.
std::optional<int> DeletePaper(PaperTool& tool, int index, bool* stored = nullptr);

// The paper list's reordering commands on row selected (−1 for none); false when the command
// is disabled for that row.
bool CanMoveToTop(const PaperTool& tool, int selected);
bool CanMoveToBottom(const PaperTool& tool, int selected);
bool CanCut(const PaperTool& tool, int selected);
bool CanPaste(const PaperTool& tool, int selected);
bool MoveToTop(PaperTool& tool, int selected);
bool MoveToBottom(PaperTool& tool, int selected);
bool CutPaper(PaperTool& tool, int selected);
bool PastePaper(PaperTool& tool, int selected);

}  // namespace qv::papers
