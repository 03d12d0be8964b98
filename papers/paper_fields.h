// The paper fields the paper edit dialog's two forms show, one table per form: control id,
// working value, name and validation message over the record field's rule of the form (unit,
// accepted range, edit limit). The dialog's checks, the new-paper wizard's size boxes, the
// command line and spin-box limits all read these tables.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/paper_field_table.h"
#include "common/paper_record.h"
#include "common/printer_model.h"
#include "papers/paper_names.h"

namespace qv::papers {

// The edit form a printer gets is that of its model: the two-head QV-620 or the one-head
// QV-610, whose values live in the Head 2 slots of the record.
using HeadForm = PrinterModel;

// A paper's size and margins in whole millimetres: what the new-paper wizard asks for.
struct PaperSize {
  int width = 0;
  int length = 0;
  int topMargin = 0;
  int bottomMargin = 0;
  int leftMargin = 0;
  int rightMargin = 0;
  bool operator==(const PaperSize&) const = default;
};

// The values the paper edit dialog shows: sizes and margins in whole millimetres, the name in
// the system code page, every other value as stored.
struct PaperValues : PaperSize {
  std::string name;
  int paperType = 0;
  int head1RibbonType = 0;
  int head2RibbonType = 0;
  int verticalAdjustment = 0;
  int horizontalAdjustment = 0;
  int head1VerticalAdjustment = 0;
  int head1HorizontalAdjustment = 0;
  int head2VerticalAdjustment = 0;
  int head2HorizontalAdjustment = 0;
  int head1Density = 0;
  int head2Density = 0;
  int head1TakeupVoltage = 0;
  int head1SupplyVoltage = 0;
  int head2TakeupVoltage = 0;
  int head2SupplyVoltage = 0;
  int whiteText = 0;
  int thinLine = 0;
  bool operator==(const PaperValues&) const = default;
};

// The kinds, units and per-form rules of the fields are those of the paper record's field
// table; the dialog adds its controls, names, checks and messages.
using qv::kPaperTypeCount;
using FieldKind = PaperFieldKind;
using FieldUnit = PaperFieldUnit;

// The validation rule a field belongs to, in the order the edit dialog checks them. Margins are
// checked together, against the paper size, rather than each against its range.
enum class FieldRule { None,
                       Width,
                       Length,
                       Margins,
                       Position,
                       Density,
                       Voltage };

// One edit box, list or check box of the edit dialog: the record field's rule of its form (kind,
// accepted range, also the range of its spin button, unit, edit limit, how it is stored) and
// what the dialog adds to it.
struct EditField : PaperFieldRule {
  int control;              // dialog control id
  int PaperValues::*value;  // working value it edits
  const char* name;         // the field's name on the command line and in JSON
  FieldRule rule;
  const char* message;  // the validation message of its rule (UTF-8); null for none
};

// The fields each form shows, in the order the dialog exchanges them with its controls (the
// name, kPaperNameControl, is exchanged just before the width and is not listed).
const std::vector<EditField>& EditFields(HeadForm form);
// The edit field of a control id in a form; null when the form does not show it.
const EditField* FindEditField(HeadForm form, int control);
// The edit field of a command-line name in a form; null when the form does not show it.
const EditField* FindEditFieldByName(HeadForm form, std::string_view name);
// The two-head form's field stored in a record field (the two-head form shows every one the
// dialog edits); null for the record size, the name and the option bits (the thin line is only
// part of them).
const EditField* EditFieldOfRecord(LONG PaperRecord::*record);

// The paper name box of both forms and of the wizard's first page; it accepts kNameMaxBytes.
inline constexpr int kPaperNameControl = 1003;
inline constexpr char kPaperNameField[] = "name";

// The new-paper wizard's size page: its boxes take the ranges of the edit dialog's size and
// margin fields.
struct SizeField {
  int control;             // wizard page 2 control id
  int PaperSize::*value;   // its working value
  const EditField* field;  // the edit dialog's field of the same value: range, unit, limit
};
// The six boxes of the size page in exchange order: width, length, top, bottom, left, right.
const std::vector<SizeField>& NewPaperSizeFields();
// The box of a working value.
const SizeField& FindSizeField(int PaperSize::*value);

}  // namespace qv::papers
