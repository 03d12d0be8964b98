// Storing, adding, copying, deleting and reordering the papers of the tool's table.
#include "tool/papers/paper_table_edits.h"

#include <algorithm>
#include <new>

#include "tool/papers/tool_texts.h"

namespace qv::papers {

namespace {
// Edits the paper table by copying the records and names, changing both copies alike and handing
// them to Replace, which moves them into the tool, sets the current paper and stores the table.
// Row i of one belongs to row i of the other, so each insertion, removal or move has to be done on
// both. RegisterPaper differs: it validates the values and then changes one record in place. A cut
// paper waits in heldPaper until PastePaper puts it back.
bool ValidIndex(const PaperTool& tool, int index) { return index >= 0 && index < tool.paperCount(); }

// Replaces table and names as a whole, so a failed allocation leaves both as they were.
bool Replace(PaperTool& tool, std::vector<PaperRecord> table, std::vector<std::string> names, int current) {
  // Moving the vectors allocates nothing, so no exception can leave one replaced and the other
  // not. storeTable gets no table as argument, so the new state must be in place first.
  tool.table = std::move(table);
  tool.paperNames = std::move(names);
  tool.currentPaper = current;
  return tool.storeTable(true, -1);
}

// Names parallel to the table, whatever the caller did to it before.
std::vector<std::string> NamesOf(const PaperTool& tool) {
  std::vector<std::string> names = tool.paperNames;
  // With three papers and two names, the third name starts empty and is then read from its record;
  // surplus names are dropped.
  names.resize(tool.table.size());
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i].empty()) names[i] = NameOfRecord(tool.table[i], tool.platform);
  return names;
}
}  // namespace

bool RegisterPaper(PaperTool& tool, int index, const PaperValues& values) {
  if (!ValidIndex(tool, index)) return false;
  if (auto refusal = ValidatePaper(values, index, tool.paperNames, tool.form())) {
    Warn(tool.messages(), refusal->caption, refusal->text);
    return false;
  }
  bool sizeChanged = false;
  PaperRecord& record = tool.table[index];
  if (!StorePaperValues(record, values, tool.form(), tool.platform, &sizeChanged)) return false;
  // The name list can be shorter than the table; NamesOf fills such gaps later.
  if (index < static_cast<int>(tool.paperNames.size())) tool.paperNames[index] = values.name;
  return tool.storeTable(sizeChanged, index);
}

bool AppendPaper(PaperTool& tool, const PaperRecord& record, const std::string& name) {
  try {
    std::vector<PaperRecord> table = tool.table;
    std::vector<std::string> names = NamesOf(tool);
    table.push_back(record);
    names.push_back(name);
    int current = static_cast<int>(table.size()) - 1;
    return Replace(tool, std::move(table), std::move(names), current);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

std::string CopyNameOf(const std::string& name) {
  // The prefix lengthens the name, so the result is cut to the same character and byte limits that
  // NameRule applies.
  return CutShiftJis(std::string(text::kCopyPrefixAnsi) + name, kPaperNameMaxChars, kNameMaxBytes);
}

bool CopyPaper(PaperTool& tool, int index) {
  if (!ValidIndex(tool, index)) return false;
  std::vector<std::string> names = NamesOf(tool);
  std::string copyName = CopyNameOf(names[index]);
  // Compares the name after cutting, as it would be stored. Copying a paper again while its first
  // copy keeps that name is refused.
  for (const std::string& existing : names)
    if (existing == copyName) {
      Warn(tool.messages(), text::kRegisterCaption, text::kCopyNameDuplicate);
      return false;
    }
  PaperRecord copy = tool.table[index];
  if (!SetNameOfRecord(copy, copyName, tool.platform)) return false;
  return AppendPaper(tool, copy, copyName);
}

std::string DeleteQuestion(const std::string& ansiName) { return AnsiToUtf8(ansiName) + text::kDeleteQuestionTail; }

bool AskDeletePaper(MessageBox& box, const std::string& ansiName) {
  return AskYesNo(box, text::kDeleteCaption, DeleteQuestion(ansiName));
}

// Returns the row to show, or nothing if no paper was deleted. A failed store still returns the
// row, and *stored tells the difference.
std::optional<int> DeletePaper(PaperTool& tool, int index, bool* stored) {
  if (stored) *stored = false;
  if (tool.paperCount() <= 1 || !ValidIndex(tool, index)) return std::nullopt;
  try {
    std::vector<PaperRecord> table = tool.table;
    std::vector<std::string> names = NamesOf(tool);
    table.erase(table.begin() + index);
    names.erase(names.begin() + index);
    // The following paper moves into the gap and is shown. Deleting row 2 of three leaves two
    // rows, so row 1 is shown instead.
    int shown = index >= static_cast<int>(table.size()) ? index - 1 : index;
    bool written = Replace(tool, std::move(table), std::move(names), shown);
    if (stored) *stored = written;
    return tool.currentPaper;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

bool CanMoveToTop(const PaperTool& tool, int selected) { return selected > 0 && selected < tool.paperCount(); }
bool CanMoveToBottom(const PaperTool& tool, int selected) {
  return selected >= 0 && selected + 1 < tool.paperCount();
}
bool CanCut(const PaperTool& tool, int selected) { return tool.paperCount() >= 2 && ValidIndex(tool, selected); }
bool CanPaste(const PaperTool& tool, int selected) { return tool.heldPaper.has_value() && ValidIndex(tool, selected); }

bool MoveToTop(PaperTool& tool, int selected) {
  if (!CanMoveToTop(tool, selected)) return false;
  try {
    std::vector<PaperRecord> table = tool.table;
    std::vector<std::string> names = NamesOf(tool);
    // Rotating keeps the order of the others: A B C D with row 2 selected becomes C A B D.
    std::rotate(table.begin(), table.begin() + selected, table.begin() + selected + 1);
    std::rotate(names.begin(), names.begin() + selected, names.begin() + selected + 1);
    return Replace(tool, std::move(table), std::move(names), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool MoveToBottom(PaperTool& tool, int selected) {
  if (!CanMoveToBottom(tool, selected)) return false;
  try {
    std::vector<PaperRecord> table = tool.table;
    std::vector<std::string> names = NamesOf(tool);
    // A B C D with row 1 selected becomes A C D B.
    std::rotate(table.begin() + selected, table.begin() + selected + 1, table.end());
    std::rotate(names.begin() + selected, names.begin() + selected + 1, names.end());
    int last = static_cast<int>(table.size()) - 1;
    return Replace(tool, std::move(table), std::move(names), last);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool CutPaper(PaperTool& tool, int selected) {
  // Only the row is re-checked when the command runs; a single paper is never cut all the
  // same, since the table keeps at least one paper.
  if (!CanCut(tool, selected)) return false;
  try {
    std::vector<PaperRecord> table = tool.table;
    std::vector<std::string> names = NamesOf(tool);
    // Only the record is held; PastePaper reads the name from it again.
    PaperRecord held = table[selected];
    table.erase(table.begin() + selected);
    names.erase(names.begin() + selected);
    int current = tool.currentPaper > 0 ? tool.currentPaper - 1 : 0;
    tool.heldPaper = held;
    return Replace(tool, std::move(table), std::move(names), current);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool PastePaper(PaperTool& tool, int selected) {
  if (!CanPaste(tool, selected)) return false;
  try {
    std::vector<PaperRecord> table = tool.table;
    std::vector<std::string> names = NamesOf(tool);
    // Inserts below the selected row; with the last row selected this appends.
    table.insert(table.begin() + selected + 1, *tool.heldPaper);
    names.insert(names.begin() + selected + 1, NameOfRecord(*tool.heldPaper, tool.platform));
    // Emptied only after both insertions have read it, so a failed allocation there keeps the
    // paper for another try.
    tool.heldPaper.reset();
    return Replace(tool, std::move(table), std::move(names), selected + 1);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace qv::papers
