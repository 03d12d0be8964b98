// The field tables of the edit dialog's two forms and of the wizard's size page: exchange
// order, ranges, limits and names, and where each value lands in the record.
#include "papers/paper_fields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "papers/paper_rules.h"

namespace qv::papers {
namespace {

// The expected contents of one entry of a field table. ExpectRows compares position by position,
// so a row's place in the list is checked too. Rows without a unit carry maxChars 0; the others
// carry the length of their longest permitted number, sign included, so -300 to 100 needs 4.
struct Row {
  int control;
  const char* name;
  int low, high, maxChars;
  FieldUnit unit;
};
using U = FieldUnit;

// The size check comes first and leaves the helper on a mismatch, so the indexing below stays
// inside both lists. It returns from this function only; the calling test goes on.
void ExpectRows(HeadForm form, const std::vector<Row>& rows) {
  const std::vector<EditField>& fields = EditFields(form);
  ASSERT_EQ(fields.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    const EditField& field = fields[i];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(field.control, row.control);
    EXPECT_STREQ(field.name, row.name);
    EXPECT_EQ(field.low, row.low);
    EXPECT_EQ(field.high, row.high);
    EXPECT_EQ(field.maxChars, row.maxChars);
    EXPECT_EQ(field.unit, row.unit);
    // Both lookups must give the address of this very entry, not an equal copy. Two entries
    // sharing a control number or a name would fail here, since a lookup can answer with only one
    // of them.
    EXPECT_EQ(FindEditField(form, row.control), &field);
    EXPECT_EQ(FindEditFieldByName(form, row.name), &field);
  }
}

// The order is not that of the control numbers: 1044 comes between 1020 and 1021. Limits count in
// the field's unit, so vertical_adjustment runs from -30 mm to 10 mm, while
// head1_horizontal_adjustment, in hundredths, reaches 4 mm either way.
TEST(PaperFields, TwoHeadFormInExchangeOrder) {
  ExpectRows(HeadForm::TwoHead,
             {
                 {1000, "paper_type", 0, 4, 0, U::None},
                 {1001, "head1_ribbon_type", 0, 1, 0, U::None},
                 {1002, "head2_ribbon_type", 0, 5, 0, U::None},
                 {1004, "width", 45, 120, 3, U::Millimetre},
                 {1005, "length", 55, 300, 3, U::Millimetre},
                 {1006, "top_margin", 0, 290, 3, U::Millimetre},
                 {1007, "bottom_margin", 0, 290, 3, U::Millimetre},
                 {1008, "left_margin", 0, 110, 3, U::Millimetre},
                 {1009, "right_margin", 0, 110, 3, U::Millimetre},
                 {1010, "vertical_adjustment", -300, 100, 4, U::TenthMillimetre},
                 {1011, "horizontal_adjustment", -999, 999, 4, U::TenthMillimetre},
                 {1012, "head1_vertical_adjustment", -999, 999, 4, U::HundredthMillimetre},
                 {1013, "head1_horizontal_adjustment", -400, 400, 4, U::HundredthMillimetre},
                 {1014, "head2_vertical_adjustment", -999, 999, 4, U::HundredthMillimetre},
                 {1015, "head2_horizontal_adjustment", -400, 400, 4, U::HundredthMillimetre},
                 {1016, "head1_density", -20, 20, 3, U::Step},
                 {1017, "head2_density", -20, 20, 3, U::Step},
                 {1018, "head1_takeup_voltage", -50, 50, 3, U::Step},
                 {1019, "head1_supply_voltage", -50, 50, 3, U::Step},
                 {1020, "head2_takeup_voltage", -50, 50, 3, U::Step},
                 {1044, "white_text", 0, 1, 0, U::None},
                 {1021, "head2_supply_voltage", -50, 50, 3, U::Step},
                 {1055, "thin_line", 0, 1, 0, U::None},
             });
}

// The one-head form shows the two-head form's fields of the Head 2 slots in its own order; its
// one ribbon offers the wide and narrow types only.
TEST(PaperFields, OneHeadFormInExchangeOrderWithoutHeadOne) {
  // Eight of the 23 two-head controls are left out, among them Head 2's own position adjustments,
  // 1014 and 1015. The paper type, first on the two-head form, comes eleventh here.
  const int order[] = {1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1017, 1020, 1000, 1002, 1021, 1044, 1055};
  const std::vector<EditField>& fields = EditFields(HeadForm::OneHead);
  ASSERT_EQ(fields.size(), std::size(order));
  for (std::size_t i = 0; i < fields.size(); ++i) {
    SCOPED_TRACE(order[i]);
    const EditField& field = fields[i];
    // The result is dereferenced at once, so each number in the order above must also have a row
    // in the two-head table.
    const EditField& twoHead = *FindEditField(HeadForm::TwoHead, order[i]);
    EXPECT_EQ(field.control, order[i]);
    EXPECT_STREQ(field.name, twoHead.name);
    EXPECT_EQ(field.value, twoHead.value);
    EXPECT_EQ(field.record, twoHead.record);
    EXPECT_EQ(field.low, twoHead.low);
    EXPECT_EQ(field.high, order[i] == 1002 ? 1 : twoHead.high);
    EXPECT_EQ(field.maxChars, twoHead.maxChars);
    EXPECT_EQ(field.message, twoHead.message);
  }
  // A control or name of the other form only gives null instead of falling back to the two-head
  // table.
  EXPECT_EQ(FindEditField(HeadForm::OneHead, 1016), nullptr);
  EXPECT_EQ(FindEditFieldByName(HeadForm::OneHead, "head1_density"), nullptr);
  EXPECT_EQ(FindEditFieldByName(HeadForm::OneHead, "head2_density")->control, 1017);
}

// Every working value of the two-head form stored into a zero record: each lands in its own
// slot, sizes in micrometres, the thin line in bits 4-7 of the option bits.
TEST(PaperFields, EveryValueLandsInItsRecordSlot) {
  // Apart from a few ones, the numbers differ, so two swapped slots would show. Several lie
  // outside the form's ranges, such as paper type 5 where the highest is 4: storing does not check
  // ranges.
  PaperValues v;
  v.name = "N";
  v.width = 100;
  v.length = 200;
  v.topMargin = 1;
  v.bottomMargin = 2;
  v.leftMargin = 3;
  v.rightMargin = 4;
  v.paperType = 5;
  v.verticalAdjustment = -6;
  v.horizontalAdjustment = 7;
  v.head1VerticalAdjustment = 8;
  v.head1HorizontalAdjustment = 9;
  v.head2VerticalAdjustment = 10;
  v.head2HorizontalAdjustment = 11;
  v.head1Density = 12;
  v.head2Density = 13;
  v.thinLine = 1;
  v.whiteText = 1;
  v.head1RibbonType = 14;
  v.head1TakeupVoltage = 15;
  v.head1SupplyVoltage = 16;
  v.head2RibbonType = 17;
  v.head2TakeupVoltage = 18;
  v.head2SupplyVoltage = 19;
  PaperRecord record{};
  ASSERT_TRUE(StorePaperValues(record, v, HeadForm::TwoHead, PlatformFamily::Win9x, nullptr));

  // Bytes 0 to 3, the record size, are expected to stay zero, because storing the values does not
  // set it.
  std::vector<unsigned char> expected(160, 0);
  expected[4] = 'N';
  // Writes the low bytes of a little-endian 32-bit slot; the bytes not given keep the zeros from
  // above.
  auto put = [&](std::size_t at, std::initializer_list<unsigned char> bytes) {
    for (unsigned char byte : bytes) expected[at++] = byte;
  };
  put(68, {0xA0, 0x86, 0x01, 0x00});  // 100 000 µm
  put(72, {0x40, 0x0D, 0x03, 0x00});  // 200 000 µm
  // Unlike width and length, the margins are stored in millimetres, without the factor of 1000.
  put(76, {1}), put(80, {2}), put(84, {3}), put(88, {4}), put(92, {5});
  put(96, {0xFA, 0xFF, 0xFF, 0xFF});  // −6
  put(100, {7}), put(104, {8}), put(108, {9}), put(112, {10}), put(116, {11});
  put(120, {12}), put(124, {13});
  put(128, {0x10});  // thin line
  put(132, {1});
  put(136, {14}), put(140, {15}), put(144, {16}), put(148, {17}), put(152, {18}), put(156, {19});
  std::vector<unsigned char> stored(160);
  std::memcpy(stored.data(), &record, 160);
  EXPECT_EQ(stored, expected);
  // Loading reverses the scaling and the bit shift: 100 000 becomes 100 again and 0x10 becomes 1.
  EXPECT_EQ(LoadPaperValues(record, "N", HeadForm::TwoHead), v);
}

TEST(PaperFields, WizardSizeBoxesTakeTheEditRanges) {
  // The wizard numbers its boxes one lower than the edit form does: 1004 is the length here but
  // the width there. A control number therefore means something only together with its page.
  struct Box {
    int control;
    int PaperSize::*value;
    int low, high;
  } boxes[] = {
      {1003, &PaperSize::width, 45, 120},
      {1004, &PaperSize::length, 55, 300},
      {1005, &PaperSize::topMargin, 0, 290},
      {1006, &PaperSize::bottomMargin, 0, 290},
      {1007, &PaperSize::leftMargin, 0, 110},
      {1008, &PaperSize::rightMargin, 0, 110},
  };
  const std::vector<SizeField>& fields = NewPaperSizeFields();
  ASSERT_EQ(fields.size(), std::size(boxes));
  for (std::size_t i = 0; i < fields.size(); ++i) {
    SCOPED_TRACE(boxes[i].control);
    EXPECT_EQ(fields[i].control, boxes[i].control);
    EXPECT_EQ(fields[i].value, boxes[i].value);
    EXPECT_EQ(fields[i].field->low, boxes[i].low);
    EXPECT_EQ(fields[i].field->high, boxes[i].high);
    EXPECT_EQ(fields[i].field->maxChars, 3);
    EXPECT_EQ(&FindSizeField(boxes[i].value), &fields[i]);
  }
}

}  // namespace
}  // namespace qv::papers
