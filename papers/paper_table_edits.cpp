// Storing, adding, copying, deleting and reordering the papers of the tool's table.
#include "papers/paper_table_edits.h"

#include <algorithm>
#include <functional>

#include "papers/tool_texts.h"

namespace qv::papers {

namespace {
// Changes the tool's paper table by handing tool.edit a callback that alters a draft of the
// papers, the current index and the held paper. Each command first checks its row against the
// tool, so a disabled command returns before any edit begins. RegisterPaper edits one paper in
// place, while the others go through EditTable, which first gives every paper a name. Cut and
// paste are linked by the draft's heldPaper, which CutPaper fills and PastePaper empties.
bool ValidIndex(const PaperTool& tool, int index) { return index >= 0 && index < tool.paperCount(); }

// A paper's name as the table edits take it: its record's when the driver gave none.
std::string NameOf(const PaperTool& tool, const Paper& paper) {
  return paper.name.empty() ? NameOfRecord(paper.record, tool.platform) : paper.name;
}

// An edit of the table as a whole: every paper keeps a name, the size counts as changed and no
// paper's default copy is brought up to date.
bool EditTable(PaperTool& tool, const std::function<bool(PaperEdit&)>& change) {
  return tool.edit([&](PaperEdit& draft) {
    // Runs before the change, so a paper that the change adds must bring its own name.
    for (Paper& paper : draft.papers) paper.name = NameOf(tool, paper);
    return change(draft);
  });
}
}  // namespace

bool RegisterPaper(PaperTool& tool, int index, const PaperValues& values) {
  if (!ValidIndex(tool, index)) return false;
  // Validation comes before the edit, so refused values show their message and never reach a
  // draft.
  if (auto refusal = ValidatePaper(values, index, tool.paperNames(), tool.form())) {
    Warn(tool.messages(), refusal->caption, refusal->text);
    return false;
  }
  return tool.edit([&](PaperEdit& draft) {
    Paper& paper = draft.papers[index];
    if (!StorePaperValues(paper.record, values, tool.form(), tool.platform, &draft.sizeChanged)) return false;
    // The list name must follow the record's, because NameOf prefers it whenever it is not empty.
    paper.name = values.name;
    // Among the edits here only this one names a stored paper; the index stays valid because no
    // row moves.
    draft.storedPaper = index;
    return true;
  });
}

// Does not look for duplicate names; CopyPaper does so before calling it.
bool AppendPaper(PaperTool& tool, const PaperRecord& record, const std::string& name) {
  return EditTable(tool, [&](PaperEdit& draft) {
    draft.papers.push_back({record, name});
    draft.currentPaper = static_cast<int>(draft.papers.size()) - 1;
    return true;
  });
}

std::string CopyNameOf(const std::string& name) {
  // The prefix takes four of the 30 characters, so a 30-character name loses its last four. Two
  // such names differing only there get the same copy name.
  return CutShiftJis(std::string(text::kCopyPrefixAnsi) + name, kPaperNameMaxChars, kNameMaxBytes);
}

bool CopyPaper(PaperTool& tool, int index) {
  if (!ValidIndex(tool, index)) return false;
  const Paper& shown = tool.paper(index);
  std::string copyName = CopyNameOf(NameOf(tool, shown));
  // The whole table is searched, so copying the same paper twice is refused the second time unless
  // the first copy was renamed or removed.
  for (const Paper& existing : tool.papers())
    if (NameOf(tool, existing) == copyName) {
      Warn(tool.messages(), text::kRegisterCaption, text::kCopyNameDuplicate);
      return false;
    }
  PaperRecord copy = shown.record;
  // The copied record still carries the source's name, so the field is rewritten before the record
  // is added.
  if (!SetNameOfRecord(copy, copyName, tool.platform)) return false;
  return AppendPaper(tool, copy, copyName);
}

// The name is in the system code page and the tail in UTF-8, so the name is converted before they
// are joined.
std::string DeleteQuestion(const std::string& ansiName) { return AnsiToUtf8(ansiName) + text::kDeleteQuestionTail; }

bool AskDeletePaper(MessageBox& box, const std::string& ansiName) {
  return AskYesNo(box, text::kDeleteCaption, DeleteQuestion(ansiName));
}

std::optional<int> DeletePaper(PaperTool& tool, int index, bool* stored) {
  if (stored) *stored = false;
  if (tool.paperCount() <= 1 || !ValidIndex(tool, index)) return std::nullopt;
  // Set inside the callback, this separates "the draft was changed" from "the edit succeeded": a
  // failed store still returns an index, with *stored false.
  bool copied = false;
  bool written = EditTable(tool, [&](PaperEdit& draft) {
    draft.papers.erase(draft.papers.begin() + index);
    // The size is already the shorter one. Of three papers, deleting index 2 makes 1 current,
    // while deleting index 0 leaves 0, now the next paper.
    draft.currentPaper = index >= static_cast<int>(draft.papers.size()) ? index - 1 : index;
    copied = true;
    return true;
  });
  if (!copied) return std::nullopt;
  if (stored) *stored = written;
  return tool.currentPaper();
}

bool CanMoveToTop(const PaperTool& tool, int selected) { return selected > 0 && selected < tool.paperCount(); }
bool CanMoveToBottom(const PaperTool& tool, int selected) {
  return selected >= 0 && selected + 1 < tool.paperCount();
}
bool CanCut(const PaperTool& tool, int selected) { return tool.paperCount() >= 2 && ValidIndex(tool, selected); }
bool CanPaste(const PaperTool& tool, int selected) { return tool.heldPaper().has_value() && ValidIndex(tool, selected); }

bool MoveToTop(PaperTool& tool, int selected) {
  if (!CanMoveToTop(tool, selected)) return false;
  return EditTable(tool, [&](PaperEdit& draft) {
    // Rotating only up to the selected row keeps the others in order: A B C D with row 2 selected
    // becomes C A B D.
    std::rotate(draft.papers.begin(), draft.papers.begin() + selected, draft.papers.begin() + selected + 1);
    draft.currentPaper = 0;
    return true;
  });
}

bool MoveToBottom(PaperTool& tool, int selected) {
  if (!CanMoveToBottom(tool, selected)) return false;
  return EditTable(tool, [&](PaperEdit& draft) {
    // The mirror case: A B C D with row 1 selected becomes A C D B.
    std::rotate(draft.papers.begin() + selected, draft.papers.begin() + selected + 1, draft.papers.end());
    draft.currentPaper = static_cast<int>(draft.papers.size()) - 1;
    return true;
  });
}

bool CutPaper(PaperTool& tool, int selected) {
  // Only the row is re-checked when the command runs; a single paper is never cut all the
  // same, since the table keeps at least one paper.
  if (!CanCut(tool, selected)) return false;
  return EditTable(tool, [&](PaperEdit& draft) {
    // Taken before the erase, which destroys the row. Only the record is held, replacing any paper
    // held earlier.
    draft.heldPaper = draft.papers[selected].record;
    draft.papers.erase(draft.papers.begin() + selected);
    // Steps back from the current paper, not from the cut row, which keeps the index inside the
    // shortened table: 3 of four rows becomes 2 of three, and 0 stays 0.
    draft.currentPaper = draft.currentPaper > 0 ? draft.currentPaper - 1 : 0;
    return true;
  });
}

bool PastePaper(PaperTool& tool, int selected) {
  if (!CanPaste(tool, selected)) return false;
  return EditTable(tool, [&](PaperEdit& draft) {
    // Copied out because reset() below destroys the held record. CanPaste has already required
    // one.
    const PaperRecord held = *draft.heldPaper;
    // Inserts below the selected row, so a paste never lands at the top. The name is read back
    // from the record, as the cut kept no list name.
    draft.papers.insert(draft.papers.begin() + selected + 1, {held, NameOfRecord(held, tool.platform)});
    // Emptying the slot means one cut can be pasted once; CanPaste then refuses until the next
    // cut.
    draft.heldPaper.reset();
    draft.currentPaper = selected + 1;
    return true;
  });
}

}  // namespace qv::papers
