// The paper edit dialog's field tables of both forms and the wizard's size boxes.
#include "papers/paper_fields.h"

#include <stdexcept>

#include "papers/tool_texts.h"

namespace qv::papers {

namespace {
using V = PaperValues;
using R = PaperRecord;
using Rule = FieldRule;

// Rule::None yields nullptr, so a list or check box such as 1000 or 1044 carries no range message.
// The switch has no default; a rule added without a case would also end up with nullptr.
const char* MessageOf(Rule rule) {
  switch (rule) {
    case Rule::Width: return text::kWidthOutOfRange;
    case Rule::Length: return text::kLengthOutOfRange;
    case Rule::Margins: return text::kMarginsOutOfRange;
    case Rule::Position: return text::kPositionOutOfRange;
    case Rule::Density: return text::kDensityOutOfRange;
    case Rule::Voltage: return text::kVoltageOutOfRange;
    case Rule::None: break;
  }
  return nullptr;
}

// A control of the dialog over its record field's rule in a form.
struct Control {
  int control;
  // Pointer to member, so one table serves whichever PaperValues object the caller applies it to.
  int V::*value;
  const char* name;
  // Also the key by which FieldOf finds the form's rule, so it must name a field that rule table
  // knows.
  LONG R::*record;
  Rule rule;
};

// Every field the dialog edits, in the two-head form's exchange order.
constexpr Control kControls[] = {
    {1000, &V::paperType, "paper_type", &R::paperType, Rule::None},
    {1001, &V::head1RibbonType, "head1_ribbon_type", &R::head1RibbonType, Rule::None},
    {1002, &V::head2RibbonType, "head2_ribbon_type", &R::head2RibbonType, Rule::None},
    {1004, &V::width, "width", &R::width, Rule::Width},
    {1005, &V::length, "length", &R::length, Rule::Length},
    {1006, &V::topMargin, "top_margin", &R::topMargin, Rule::Margins},
    {1007, &V::bottomMargin, "bottom_margin", &R::bottomMargin, Rule::Margins},
    {1008, &V::leftMargin, "left_margin", &R::leftMargin, Rule::Margins},
    {1009, &V::rightMargin, "right_margin", &R::rightMargin, Rule::Margins},
    {1010, &V::verticalAdjustment, "vertical_adjustment", &R::verticalAdjustment, Rule::Position},
    {1011, &V::horizontalAdjustment, "horizontal_adjustment", &R::horizontalAdjustment, Rule::Position},
    {1012, &V::head1VerticalAdjustment, "head1_vertical_adjustment", &R::head1VerticalAdjustment, Rule::Position},
    {1013, &V::head1HorizontalAdjustment, "head1_horizontal_adjustment", &R::head1HorizontalAdjustment,
     Rule::Position},
    {1014, &V::head2VerticalAdjustment, "head2_vertical_adjustment", &R::head2VerticalAdjustment, Rule::Position},
    {1015, &V::head2HorizontalAdjustment, "head2_horizontal_adjustment", &R::head2HorizontalAdjustment,
     Rule::Position},
    {1016, &V::head1Density, "head1_density", &R::head1Density, Rule::Density},
    {1017, &V::head2Density, "head2_density", &R::head2Density, Rule::Density},
    {1018, &V::head1TakeupVoltage, "head1_takeup_voltage", &R::head1TakeupVoltage, Rule::Voltage},
    {1019, &V::head1SupplyVoltage, "head1_supply_voltage", &R::head1SupplyVoltage, Rule::Voltage},
    {1020, &V::head2TakeupVoltage, "head2_takeup_voltage", &R::head2TakeupVoltage, Rule::Voltage},
    {1044, &V::whiteText, "white_text", &R::whiteText, Rule::None},
    {1021, &V::head2SupplyVoltage, "head2_supply_voltage", &R::head2SupplyVoltage, Rule::Voltage},
    // Bits 4-7 of the option bits; storing keeps bits 0-3.
    {1055, &V::thinLine, "thin_line", &R::optionBits, Rule::None},
};

// The one-head form's own exchange order over the Head 2 slots.
constexpr int kOneHeadOrder[] = {1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011,
                                 1017, 1020, 1000, 1002, 1021, 1044, 1055};

// Joins two tables: the form's rule for the record field, and the control's number, working value,
// name and message. The same control can therefore get a different rule in each form.
EditField FieldOf(HeadForm form, const Control& c) {
  const PaperFieldRule* rule = FindPaperFieldRule(form, c.record);
  // Thrown while a form's static table is being built, so a missing rule shows on first use of
  // that form. The table then stays uninitialised and the next call tries again.
  if (!rule) throw std::logic_error("a control of the paper edit dialog without its record field's rule");
  return {*rule, c.control, c.value, c.name, c.rule, MessageOf(c.rule)};
}

// Throws instead of returning null because its numbers come from kOneHeadOrder, where an unknown
// one is a mistake in the tables, not input.
const Control& ControlOf(int control) {
  for (const Control& c : kControls)
    if (c.control == control) return c;
  throw std::logic_error("not a control of the paper edit dialog");
}

// Null is an ordinary result: control 1001 is in the two-head table but not in the one-head one.
const EditField* Find(const std::vector<EditField>& fields, int control) {
  for (const EditField& field : fields)
    if (field.control == control) return &field;
  return nullptr;
}

// Built on the first call and never changed afterwards, so pointers to its elements, like those
// NewPaperSizeFields keeps, stay valid.
const std::vector<EditField>& TwoHeadFields() {
  static const std::vector<EditField> fields = [] {
    std::vector<EditField> own;
    for (const Control& c : kControls) own.push_back(FieldOf(HeadForm::TwoHead, c));
    return own;
  }();
  return fields;
}

const std::vector<EditField>& OneHeadFields() {
  static const std::vector<EditField> fields = [] {
    std::vector<EditField> own;
    // The order follows kOneHeadOrder, not kControls: width (1004) comes first and paper type
    // (1000) only after 1020. Each number must also have an entry in kControls.
    for (int control : kOneHeadOrder) own.push_back(FieldOf(HeadForm::OneHead, ControlOf(control)));
    return own;
  }();
  return fields;
}
}  // namespace

// The order of the returned fields matters: ExchangeOrder walks them to read the dialog, so it
// decides which of several bad boxes is refused first.
const std::vector<EditField>& EditFields(HeadForm form) {
  return form == HeadForm::TwoHead ? TwoHeadFields() : OneHeadFields();
}

const EditField* FindEditField(HeadForm form, int control) { return Find(EditFields(form), control); }

// Compares the text of the names, case-sensitively; null when the form has no such field.
const EditField* FindEditFieldByName(HeadForm form, std::string_view name) {
  for (const EditField& field : EditFields(form))
    if (name == field.name) return &field;
  return nullptr;
}

// Searches the two-head table because it holds every control, while the one-head table is a
// subset. A field stored as ThinLineBits is passed over, since it covers just some bits of its
// record field and must not stand for the whole.
const EditField* EditFieldOfRecord(LONG PaperRecord::*record) {
  for (const EditField& field : TwoHeadFields())
    if (field.storage != PaperFieldStorage::ThinLineBits && field.record == record) return &field;
  return nullptr;
}

// The position in this list is the box number k that the wizard uses for its texts, values and
// ranges: 0 is the width, 5 the right margin. Reordering it would assign typed texts to the wrong
// sizes. Control numbers are one lower than in the edit dialog, so 1003 here takes its range from
// 1004 there.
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

// Matches by pointer to member: &PaperSize::topMargin gives the entry of control 1005. It returns
// a reference, so a member without a box throws.
const SizeField& FindSizeField(int PaperSize::*value) {
  for (const SizeField& field : NewPaperSizeFields())
    if (field.value == value) return field;
  throw std::invalid_argument("not a working value of the size page");
}

}  // namespace qv::papers
