// The paper-information dialog without its window: its two forms (348 one head, 349 two
// heads) as control tables over the paper record's field rules, what their controls show, the validation walk with its messages, and
// the OK and "登録" paths over the job's paper copy.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/paper_field_table.h"
#include "common/paper_record.h"
#include "ui/dialog_message.h"

namespace qv::ui {

struct SheetState;

// Read-only controls and buttons shared by both forms.
inline constexpr int kControlPaperInfoName = 4071;
inline constexpr int kControlPaperInfoType = 4072;
inline constexpr int kControlPaperInfoWidth = 4073;
inline constexpr int kControlPaperInfoLength = 4074;
inline constexpr int kControlPaperInfoRegister = 4064;

// The title under which the open dialog is seen by other processes.
inline constexpr char16_t kPaperInfoWindowTitle[] = u"用紙情報変更";

enum class PaperInfoKind {
  Number,     // signed edit with an up-down control
  WhiteText,  // check box: the field is 1 or 0
  ThinLine,   // check box: bits 4-7 of the option bits, the low four bits kept
  Ribbon,     // drop-down list: the row is the ribbon type
};

// A control of a form over its record field's rule (range, edit length, storing).
struct PaperInfoField {
  int control;
  int upDown;  // 0 when the control has none
  PaperInfoKind kind;
  LONG PaperRecord::*field;
  int low;
  int high;      // for a ribbon list: the last row
  int maxChars;  // edits only
  int message;   // string shown when the edit is not a number in [low, high]
  const PaperFieldRule* rule;
};

// A form's fields in validation order; empty for an unknown dialog.
std::span<const PaperInfoField> PaperInfoFields(int dialogId);

// What the window's controls hold: edit texts, check boxes, list rows (−1: none selected).
struct PaperInfoEntries {
  std::map<int, std::u16string> texts;
  std::map<int, bool> checks;
  std::map<int, int> rows;
  bool operator==(const PaperInfoEntries&) const = default;
};

class PaperInfoDialog {
 public:
  explicit PaperInfoDialog(SheetState& state);

  int dialogId() const { return dialogId_; }
  std::span<const PaperInfoField> fields() const { return PaperInfoFields(dialogId_); }
  // The read-only name, type, width and length texts.
  std::u16string readOnlyText(int control) const;
  // Rows of a ribbon list.
  static std::vector<std::u16string> RibbonRows(const PaperInfoField& field);
  // Every editable control filled from the job's paper copy.
  PaperInfoEntries entries() const;

  // OK: nullopt when the entries were taken into the job's paper copy (the dialog closes with
  // 1), else the message to show with the dialog kept open and nothing changed.
  std::optional<DialogMessage> accept(const PaperInfoEntries& entries);
  // "登録": the same validation, then the paper registered in the printer's table; the dialog
  // stays open either way. A registration that cannot be stored ends silently.
  std::optional<DialogMessage> registerPaper(const PaperInfoEntries& entries);

 private:
  std::optional<DialogMessage> validate(const PaperInfoEntries& entries);
  SheetState& state_;
  int dialogId_;
};

}  // namespace qv::ui
