// The paper edit dialog's field tables of both forms and the wizard's size boxes.
#include "papers/paper_fields.h"

#include <stdexcept>

#include "papers/tool_texts.h"

namespace qv::papers {

namespace {
using V = PaperValues;
using R = PaperRecord;
using K = FieldKind;
using U = FieldUnit;
using Rule = FieldRule;

constexpr int kSizeChars = 3;
constexpr int kPositionChars = 4;
constexpr int kStepChars = 3;
constexpr int kMicrometresPerMm = 1000;

EditField List(int control, int V::*value, int high, const char* name, LONG R::*record) {
  return {control, value, K::List, 0, high, name, U::None, Rule::None, nullptr, 0, record, 1};
}
EditField Check(int control, int V::*value, const char* name, LONG R::*record) {
  return {control, value, K::Check, 0, 1, name, U::None, Rule::None, nullptr, 0, record, 1};
}
EditField Size(int control, int V::*value, int low, int high, const char* name, Rule rule, const char* message,
               LONG R::*record, int scale = 1) {
  return {control, value, K::Unsigned, low, high, name, U::Millimetre, rule, message, kSizeChars, record, scale};
}
EditField Signed(int control, int V::*value, int low, int high, const char* name, U unit, Rule rule,
                 const char* message, LONG R::*record) {
  int chars = rule == Rule::Position ? kPositionChars : kStepChars;
  return {control, value, K::Signed, low, high, name, unit, rule, message, chars, record, 1};
}
EditField Position(int control, int V::*value, int low, int high, const char* name, U unit, LONG R::*record) {
  return Signed(control, value, low, high, name, unit, Rule::Position, text::kPositionOutOfRange, record);
}
EditField Density(int control, int V::*value, const char* name, LONG R::*record) {
  return Signed(control, value, -20, 20, name, U::Step, Rule::Density, text::kDensityOutOfRange, record);
}
EditField Voltage(int control, int V::*value, const char* name, LONG R::*record) {
  return Signed(control, value, -50, 50, name, U::Step, Rule::Voltage, text::kVoltageOutOfRange, record);
}

const EditField* Find(const std::vector<EditField>& fields, int control) {
  for (const EditField& field : fields)
    if (field.control == control) return &field;
  return nullptr;
}

// Every field the dialog edits, in the two-head form's exchange order.
const std::vector<EditField>& TwoHeadFields() {
  static const std::vector<EditField> fields = {
      List(1000, &V::paperType, kPaperTypeCount - 1, "paper_type", &R::paperType),
      List(1001, &V::head1RibbonType, 1, "head1_ribbon_type", &R::head1RibbonType),
      List(1002, &V::head2RibbonType, 5, "head2_ribbon_type", &R::head2RibbonType),
      Size(1004, &V::width, 45, 120, "width", Rule::Width, text::kWidthOutOfRange, &R::width, kMicrometresPerMm),
      Size(1005, &V::length, 55, 300, "length", Rule::Length, text::kLengthOutOfRange, &R::length,
           kMicrometresPerMm),
      Size(1006, &V::topMargin, 0, 290, "top_margin", Rule::Margins, text::kMarginsOutOfRange, &R::topMargin),
      Size(1007, &V::bottomMargin, 0, 290, "bottom_margin", Rule::Margins, text::kMarginsOutOfRange,
           &R::bottomMargin),
      Size(1008, &V::leftMargin, 0, 110, "left_margin", Rule::Margins, text::kMarginsOutOfRange, &R::leftMargin),
      Size(1009, &V::rightMargin, 0, 110, "right_margin", Rule::Margins, text::kMarginsOutOfRange,
           &R::rightMargin),
      Position(1010, &V::verticalAdjustment, -300, 100, "vertical_adjustment", U::TenthMillimetre,
               &R::verticalAdjustment),
      Position(1011, &V::horizontalAdjustment, -999, 999, "horizontal_adjustment", U::TenthMillimetre,
               &R::horizontalAdjustment),
      Position(1012, &V::head1VerticalAdjustment, -999, 999, "head1_vertical_adjustment", U::HundredthMillimetre,
               &R::head1VerticalAdjustment),
      Position(1013, &V::head1HorizontalAdjustment, -400, 400, "head1_horizontal_adjustment",
               U::HundredthMillimetre, &R::head1HorizontalAdjustment),
      Position(1014, &V::head2VerticalAdjustment, -999, 999, "head2_vertical_adjustment", U::HundredthMillimetre,
               &R::head2VerticalAdjustment),
      Position(1015, &V::head2HorizontalAdjustment, -400, 400, "head2_horizontal_adjustment",
               U::HundredthMillimetre, &R::head2HorizontalAdjustment),
      Density(1016, &V::head1Density, "head1_density", &R::head1Density),
      Density(1017, &V::head2Density, "head2_density", &R::head2Density),
      Voltage(1018, &V::head1TakeupVoltage, "head1_takeup_voltage", &R::head1TakeupVoltage),
      Voltage(1019, &V::head1SupplyVoltage, "head1_supply_voltage", &R::head1SupplyVoltage),
      Voltage(1020, &V::head2TakeupVoltage, "head2_takeup_voltage", &R::head2TakeupVoltage),
      Check(1044, &V::whiteText, "white_text", &R::whiteText),
      Voltage(1021, &V::head2SupplyVoltage, "head2_supply_voltage", &R::head2SupplyVoltage),
      // Bits 4-7 of the option bits; storing keeps bits 0-3.
      Check(1055, &V::thinLine, "thin_line", nullptr),
  };
  return fields;
}

// The one-head form: its own exchange order over the Head 2 slots; its one ribbon takes the
// wide and narrow types only.
const std::vector<EditField>& OneHeadFields() {
  static const std::vector<EditField> fields = [] {
    std::vector<EditField> own;
    for (int control : {1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1017, 1020, 1000, 1002, 1021, 1044, 1055}) {
      EditField field = *Find(TwoHeadFields(), control);
      if (control == 1002) field.high = 1;
      own.push_back(field);
    }
    return own;
  }();
  return fields;
}
}  // namespace

const std::vector<EditField>& EditFields(HeadForm form) {
  return form == HeadForm::TwoHead ? TwoHeadFields() : OneHeadFields();
}

const EditField* FindEditField(HeadForm form, int control) { return Find(EditFields(form), control); }

const EditField* FindEditFieldByName(HeadForm form, std::string_view name) {
  for (const EditField& field : EditFields(form))
    if (name == field.name) return &field;
  return nullptr;
}

const EditField* EditFieldOfRecord(LONG PaperRecord::*record) {
  for (const EditField& field : TwoHeadFields())
    if (field.record != nullptr && field.record == record) return &field;
  return nullptr;
}

const std::vector<SizeField>& NewPaperSizeFields() {
  using S = PaperSize;
  static const std::vector<SizeField> fields = {
      {1003, &S::width, FindEditField(HeadForm::TwoHead, 1004)},
      {1004, &S::length, FindEditField(HeadForm::TwoHead, 1005)},
      {1005, &S::topMargin, FindEditField(HeadForm::TwoHead, 1006)},
      {1006, &S::bottomMargin, FindEditField(HeadForm::TwoHead, 1007)},
      {1007, &S::leftMargin, FindEditField(HeadForm::TwoHead, 1008)},
      {1008, &S::rightMargin, FindEditField(HeadForm::TwoHead, 1009)},
  };
  return fields;
}

const SizeField& FindSizeField(int PaperSize::*value) {
  for (const SizeField& field : NewPaperSizeFields())
    if (field.value == value) return field;
  throw std::invalid_argument("not a working value of the size page");
}

}  // namespace qv::papers
