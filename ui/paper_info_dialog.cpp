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

// The one-head model keeps its head's values in the Head 2 slots.
constexpr PaperInfoField kOneHeadFields[] = {
    {4075, 3044, K::Number, &R::verticalAdjustment, -300, 100, 4, 2500},
    {4077, 3045, K::Number, &R::horizontalAdjustment, -999, 999, 4, 2501},
    {4076, 3046, K::Number, &R::head2Density, -20, 20, 3, 2502},
    {1002, 0, K::WhiteText, &R::whiteText, 0, 1, 0, 0},
    {1003, 0, K::ThinLine, &R::optionBits, 0, 1, 0, 0},
    {4055, 0, K::Ribbon, &R::head2RibbonType, 0, 1, 0, 0},
    {4078, 3047, K::Number, &R::head2TakeupVoltage, -50, 50, 3, 2503},
    {4079, 3048, K::Number, &R::head2SupplyVoltage, -50, 50, 3, 2504},
};

constexpr PaperInfoField kTwoHeadFields[] = {
    {4075, 3044, K::Number, &R::verticalAdjustment, -300, 100, 4, 2510},
    {4077, 3045, K::Number, &R::horizontalAdjustment, -999, 999, 4, 2511},
    {4076, 3046, K::Number, &R::head1VerticalAdjustment, -999, 999, 4, 2512},
    {4078, 3047, K::Number, &R::head1HorizontalAdjustment, -400, 400, 4, 2513},
    {4079, 3048, K::Number, &R::head2VerticalAdjustment, -999, 999, 4, 2514},
    {4080, 3049, K::Number, &R::head2HorizontalAdjustment, -400, 400, 4, 2515},
    {4081, 3050, K::Number, &R::head1Density, -20, 20, 3, 2516},
    {4082, 3051, K::Number, &R::head2Density, -20, 20, 3, 2517},
    {1002, 0, K::WhiteText, &R::whiteText, 0, 1, 0, 0},
    {1003, 0, K::ThinLine, &R::optionBits, 0, 1, 0, 0},
    {4055, 0, K::Ribbon, &R::head1RibbonType, 0, 1, 0, 0},
    {4056, 0, K::Ribbon, &R::head2RibbonType, 0, 5, 0, 0},
    {4083, 3052, K::Number, &R::head1TakeupVoltage, -50, 50, 3, 2518},
    {4084, 3053, K::Number, &R::head1SupplyVoltage, -50, 50, 3, 2519},
    {4085, 3054, K::Number, &R::head2TakeupVoltage, -50, 50, 3, 2520},
    {4086, 3055, K::Number, &R::head2SupplyVoltage, -50, 50, 3, 2521},
};

constexpr LONG kThinLineBits = 0x10;
constexpr LONG kKeptOptionBits = 0xF;

}  // namespace

std::span<const PaperInfoField> PaperInfoFields(int dialogId) {
  if (dialogId == kDialogPaperInfoOneHead) return kOneHeadFields;
  if (dialogId == kDialogPaperInfoTwoHead) return kTwoHeadFields;
  return {};
}

PaperInfoDialog::PaperInfoDialog(SheetState& state)
    : state_(state), dialogId_(ModelFromCode(state.model) == PrinterModel::OneHead ? kDialogPaperInfoOneHead : kDialogPaperInfoTwoHead) {}

std::u16string PaperInfoDialog::readOnlyText(int control) const {
  const PaperRecord& paper = state_.jobSettings.priv.paper;
  switch (control) {
    case kControlPaperInfoName: return paper.nameString();
    case kControlPaperInfoType: return std::u16string(PaperTypeLabel(paper.paperType));
    case kControlPaperInfoWidth: return FormatText(u"%d", {long{paper.width / 1000}});
    case kControlPaperInfoLength: return FormatText(u"%d", {long{paper.length / 1000}});
    default: return {};
  }
}

std::vector<std::u16string> PaperInfoDialog::RibbonRows(const PaperInfoField& field) {
  std::vector<std::u16string> rows;
  for (int row = 0; row <= field.high; ++row) rows.emplace_back(LoadUiString(kStringRibbonTypeFirst + row));
  return rows;
}

PaperInfoEntries PaperInfoDialog::entries() const {
  const PaperRecord& paper = state_.jobSettings.priv.paper;
  PaperInfoEntries entries;
  for (const PaperInfoField& field : fields()) {
    const LONG value = paper.*field.field;
    switch (field.kind) {
      case K::Number: entries.texts[field.control] = FormatText(u"%d", {long{value}}); break;
      case K::WhiteText: entries.checks[field.control] = value != 0; break;
      case K::ThinLine: entries.checks[field.control] = paper.thinLineEmphasis() != 0; break;
      case K::Ribbon: entries.rows[field.control] = value >= 0 && value <= field.high ? value : -1; break;
    }
  }
  return entries;
}

std::optional<DialogMessage> PaperInfoDialog::validate(const PaperInfoEntries& entries) {
  PaperRecord working = state_.jobSettings.priv.paper;
  for (const PaperInfoField& field : fields()) {
    LONG& value = working.*field.field;
    switch (field.kind) {
      case K::Number: {
        auto text = entries.texts.find(field.control);
        std::optional<long> number =
            text == entries.texts.end() ? std::nullopt : ParseDialogNumber(text->second, true);
        if (!number || *number < field.low || *number > field.high) {
          return DialogMessage{std::u16string(LoadUiString(kStringPaperInfoTitle)),
                               std::u16string(LoadUiString(field.message)), false};
        }
        value = static_cast<LONG>(*number);
        break;
      }
      case K::WhiteText: {
        auto check = entries.checks.find(field.control);
        value = check != entries.checks.end() && check->second ? 1 : 0;
        break;
      }
      case K::ThinLine: {
        auto check = entries.checks.find(field.control);
        value = (check != entries.checks.end() && check->second ? kThinLineBits : 0) | (value & kKeptOptionBits);
        break;
      }
      case K::Ribbon: {
        // A list with nothing chosen (a stored type it does not offer) keeps the stored type.
        auto row = entries.rows.find(field.control);
        if (row != entries.rows.end() && row->second >= 0 && row->second <= field.high) value = row->second;
        break;
      }
    }
  }
  state_.jobSettings.priv.paper = working;
  return std::nullopt;
}

std::optional<DialogMessage> PaperInfoDialog::accept(const PaperInfoEntries& entries) { return validate(entries); }

std::optional<DialogMessage> PaperInfoDialog::registerPaper(const PaperInfoEntries& entries) {
  if (auto refusal = validate(entries)) return refusal;
  RegisterPaper(state_);
  return std::nullopt;
}

}  // namespace qv::ui
