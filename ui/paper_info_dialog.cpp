// The paper-information forms and their validation.
#include "ui/paper_info_dialog.h"

#include "common/printer_model.h"
#include "ui/dialog_texts.h"
#include "ui/paper_contents.h"
#include "ui/register_paper.h"
#include "ui/sheet_state.h"
#include "ui/strings.h"
#include "ui/text_format.h"

namespace qv::ui {
namespace {

using K = PaperInfoKind;
using R = PaperRecord;

// A control of a form: the record field it edits and the message that refuses its edit.
struct Control {
  // Also the key under which the control's value is kept in PaperInfoEntries.
  int control;
  // 0 for check boxes and ribbon lists, which have no up-down control.
  int upDown;
  // Picks the record member and is also what FindPaperFieldRule searches by.
  LONG R::*field;
  // String id of the refusal; 0 where validate never refuses the entry, as with checks and lists.
  int message;
};

// In validation order. The one-head model keeps its head's values in the Head 2 slots.
constexpr Control kOneHeadControls[] = {
    {4075, 3044, &R::verticalAdjustment, 2500},
    {4077, 3045, &R::horizontalAdjustment, 2501},
    {4076, 3046, &R::head2Density, 2502},
    {1002, 0, &R::whiteText, 0},
    {1003, 0, &R::optionBits, 0},
    {4055, 0, &R::head2RibbonType, 0},
    {4078, 3047, &R::head2TakeupVoltage, 2503},
    {4079, 3048, &R::head2SupplyVoltage, 2504},
};

// The same control id can edit another field than in the one-head form: 4076 is head2Density there
// and head1VerticalAdjustment here. A form's ids must be read with its own table.
constexpr Control kTwoHeadControls[] = {
    {4075, 3044, &R::verticalAdjustment, 2510},
    {4077, 3045, &R::horizontalAdjustment, 2511},
    {4076, 3046, &R::head1VerticalAdjustment, 2512},
    {4078, 3047, &R::head1HorizontalAdjustment, 2513},
    {4079, 3048, &R::head2VerticalAdjustment, 2514},
    {4080, 3049, &R::head2HorizontalAdjustment, 2515},
    {4081, 3050, &R::head1Density, 2516},
    {4082, 3051, &R::head2Density, 2517},
    {1002, 0, &R::whiteText, 0},
    {1003, 0, &R::optionBits, 0},
    {4055, 0, &R::head1RibbonType, 0},
    {4056, 0, &R::head2RibbonType, 0},
    {4083, 3052, &R::head1TakeupVoltage, 2518},
    {4084, 3053, &R::head1SupplyVoltage, 2519},
    {4085, 3054, &R::head2TakeupVoltage, 2520},
    {4086, 3055, &R::head2SupplyVoltage, 2521},
};

// Both check boxes share one rule kind, so the way the value is stored tells thin line from white
// text.
PaperInfoKind KindOf(const PaperFieldRule& rule) {
  if (rule.kind == PaperFieldKind::List) return K::Ribbon;
  if (rule.kind == PaperFieldKind::Check)
    return rule.storage == PaperFieldStorage::ThinLineBits ? K::ThinLine : K::WhiteText;
  return K::Number;
}

std::vector<PaperInfoField> FieldsOf(PrinterModel form, std::span<const Control> controls) {
  std::vector<PaperInfoField> fields;
  for (const Control& c : controls) {
    // Every control's record field is one its model's form edits.
    const PaperFieldRule& rule = *FindPaperFieldRule(form, c.field);
    // The field keeps the rule's address, so the rule has to outlive these lists.
    fields.push_back({c.control, c.upDown, KindOf(rule), c.field, rule.low, rule.high, rule.maxChars, c.message, &rule});
  }
  return fields;
}

}  // namespace

// Both lists are built on the first call, whichever dialog is asked for, and then reused, so the
// returned spans stay valid between calls. Another dialog id gets an empty span.
std::span<const PaperInfoField> PaperInfoFields(int dialogId) {
  static const std::vector<PaperInfoField> oneHead = FieldsOf(PrinterModel::OneHead, kOneHeadControls);
  static const std::vector<PaperInfoField> twoHead = FieldsOf(PrinterModel::TwoHead, kTwoHeadControls);
  if (dialogId == kDialogPaperInfoOneHead) return oneHead;
  if (dialogId == kDialogPaperInfoTwoHead) return twoHead;
  return {};
}

PaperInfoDialog::PaperInfoDialog(SheetState& state)
    : state_(state), dialogId_(ModelFromCode(state.model) == PrinterModel::OneHead ? kDialogPaperInfoOneHead : kDialogPaperInfoTwoHead) {}

namespace {
// Width and length are shown in whole millimetres, as the paper tool edits them.
int ShownMillimetres(const PaperRecord& paper, LONG PaperRecord::*size) {
  // The two-head rule serves both models for these sizes, and its load does the conversion to
  // millimetres.
  return FindPaperFieldRule(PrinterModel::TwoHead, size)->load(paper);
}
}  // namespace

std::u16string PaperInfoDialog::readOnlyText(int control) const {
  const PaperRecord& paper = state_.jobSettings.priv.paper;
  switch (control) {
    case kControlPaperInfoName: return paper.nameString();
    case kControlPaperInfoType: return std::u16string(PaperTypeLabel(paper.paperType));
    case kControlPaperInfoWidth: return FormatText(u"%d", {long{ShownMillimetres(paper, &R::width)}});
    case kControlPaperInfoLength: return FormatText(u"%d", {long{ShownMillimetres(paper, &R::length)}});
    default: return {};
  }
}

// The row number is the ribbon type itself, and high is inclusive: a high of 3 gives four rows, 0
// to 3. Reordering rows would change what gets stored.
std::vector<std::u16string> PaperInfoDialog::RibbonRows(const PaperInfoField& field) {
  std::vector<std::u16string> rows;
  for (int row = 0; row <= field.high; ++row) rows.emplace_back(LoadUiString(kStringRibbonTypeFirst + row));
  return rows;
}

// The counterpart of validate: loads record values through the same rules that validate stores
// them with.
PaperInfoEntries PaperInfoDialog::entries() const {
  const PaperRecord& paper = state_.jobSettings.priv.paper;
  PaperInfoEntries entries;
  for (const PaperInfoField& field : fields()) {
    const int value = field.rule->load(paper);
    switch (field.kind) {
      case K::Number: entries.texts[field.control] = FormatText(u"%d", {long{value}}); break;
      case K::WhiteText:
      case K::ThinLine: entries.checks[field.control] = value != 0; break;
      // -1 stands for no row chosen when the stored type is not one the list offers.
      case K::Ribbon: entries.rows[field.control] = field.rule->accepts(value) ? value : -1; break;
    }
  }
  return entries;
}

// Edits a copy of the record and puts it back after the last field passes, so a refusal leaves the
// settings as they were. An empty result means accepted.
std::optional<DialogMessage> PaperInfoDialog::validate(const PaperInfoEntries& entries) {
  PaperRecord working = state_.jobSettings.priv.paper;
  for (const PaperInfoField& field : fields()) {
    const PaperFieldRule& rule = *field.rule;
    switch (field.kind) {
      case K::Number: {
        auto text = entries.texts.find(field.control);
        // A number control missing from the entries is refused just like text that does not parse.
        std::optional<long> number =
            text == entries.texts.end() ? std::nullopt : ParseDialogNumber(text->second, true);
        // The first bad field ends the check. If 4075 and 4077 are both out of range in the
        // one-head form, message 2500 is returned and 2501 is not.
        if (!number || !rule.accepts(*number)) {
          return DialogMessage{std::u16string(LoadUiString(kStringPaperInfoTitle)),
                               std::u16string(LoadUiString(field.message)), false};
        }
        rule.store(working, static_cast<int>(*number));
        break;
      }
      case K::WhiteText:
      case K::ThinLine: {
        auto check = entries.checks.find(field.control);
        // A missing check box counts as cleared.
        rule.store(working, check != entries.checks.end() && check->second ? 1 : 0);
        break;
      }
      case K::Ribbon: {
        // A list with nothing chosen (a stored type it does not offer) keeps the stored type.
        auto row = entries.rows.find(field.control);
        if (row != entries.rows.end() && rule.accepts(row->second)) rule.store(working, row->second);
        break;
      }
    }
  }
  // The single point where the edits reach the job settings.
  state_.jobSettings.priv.paper = working;
  return std::nullopt;
}

std::optional<DialogMessage> PaperInfoDialog::accept(const PaperInfoEntries& entries) { return validate(entries); }

// Validation comes first because RegisterPaper is handed just the state, which by then holds the
// new record. A refusal returns before anything is registered.
std::optional<DialogMessage> PaperInfoDialog::registerPaper(const PaperInfoEntries& entries) {
  if (auto refusal = validate(entries)) return refusal;
  RegisterPaper(state_);
  return std::nullopt;
}

}  // namespace qv::ui
