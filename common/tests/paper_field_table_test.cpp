// The paper record's field rules of both head forms: which slot each form edits, with the kind,
// range, unit and edit length of the paper dialogs, and how a shown value lands in the record.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <vector>

#include "common/paper_field_table.h"

namespace qv {
namespace {

using K = PaperFieldKind;
using U = PaperFieldUnit;

// Compares the field rules of each head form with rows written out by hand, then tries the rules
// on real records. A rule names its slot by a member pointer, which has no printable offset, so
// StoredOffset finds the place by storing through the rule and looking for the changed byte.
// ExpectRows combines that offset with the rule's kind, unit, range and edit length into one Row
// for comparison. The later tests check that a store stays inside its field, and how shown values
// convert to stored ones.
struct Row {
  std::size_t offset;  // of the record field
  K kind;
  U unit;
  int low, high, maxChars;
  // Needed by EXPECT_EQ, and covers every member, so a member added later is compared too.
  bool operator==(const Row&) const = default;
  // The test library uses this to print both rows when they differ; without it a failure would
  // show raw bytes.
  friend std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << "offset " << row.offset << " kind " << static_cast<int>(row.kind) << " unit "
               << static_cast<int>(row.unit) << " range " << row.low << ".." << row.high << " chars " << row.maxChars;
  }
};

// Copies the record into plain bytes so that the tests can check positions without going through
// the member names that the rules themselves use.
std::vector<unsigned char> BytesOf(const PaperRecord& record) {
  std::vector<unsigned char> bytes(sizeof record);
  std::memcpy(bytes.data(), &record, sizeof record);
  return bytes;
}

// The offset of the record field a rule stores to: the first byte a store into a zero record
// changes.
std::size_t StoredOffset(const PaperFieldRule& rule) {
  // The record must start as zero, since any other byte would be taken for the stored one. Storing
  // 1 works for scaled fields as well: a width of 1 mm becomes 1000 = 0x3E8, whose low byte 0xE8
  // lands at offset 68, the start of the field.
  PaperRecord record{};
  rule.store(record, 1);
  const std::vector<unsigned char> bytes = BytesOf(record);
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] != 0) return i;
  // A rule that stores nothing gives the record's size, an offset that no expected row has.
  return bytes.size();
}

void ExpectRows(PrinterModel form, const std::vector<Row>& rows) {
  const auto rules = PaperFieldRules(form);
  // Stops here when the counts differ, because the loop uses one index for both lists.
  ASSERT_EQ(rules.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const PaperFieldRule& rule = rules[i];
    EXPECT_EQ((Row{StoredOffset(rule), rule.kind, rule.unit, rule.low, rule.high, rule.maxChars}), rows[i]);
    // Compares addresses: looking up the record member must return this very entry of the form's
    // table, not an equal one or an earlier one for the same member.
    EXPECT_EQ(FindPaperFieldRule(form, rule.record), &rule);
  }
}

// Sizes, margins, paper type and the overall position adjustments, alike in both forms.
const std::vector<Row> kFirstRows = {
    {68, K::Unsigned, U::Millimetre, 45, 120, 3},
    {72, K::Unsigned, U::Millimetre, 55, 300, 3},
    {76, K::Unsigned, U::Millimetre, 0, 290, 3},
    {80, K::Unsigned, U::Millimetre, 0, 290, 3},
    {84, K::Unsigned, U::Millimetre, 0, 110, 3},
    {88, K::Unsigned, U::Millimetre, 0, 110, 3},
    {92, K::List, U::None, 0, 4, 0},
    {96, K::Signed, U::TenthMillimetre, -300, 100, 4},
    {100, K::Signed, U::TenthMillimetre, -999, 999, 4},
};

// Takes the first list by value, so the shared rows stay unchanged for the other form.
std::vector<Row> Then(std::vector<Row> rows, const std::vector<Row>& more) {
  rows.insert(rows.end(), more.begin(), more.end());
  return rows;
}

TEST(PaperFieldTable, TwoHeadFormEditsEveryAdjustmentInRecordOrder) {
  // The 9 shared rows and these 14 make 23 rules, one for each 4-byte field from offset 68 to 156
  // without a gap.
  ExpectRows(PrinterModel::TwoHead, Then(kFirstRows, {
                                                         {104, K::Signed, U::HundredthMillimetre, -999, 999, 4},
                                                         {108, K::Signed, U::HundredthMillimetre, -400, 400, 4},
                                                         {112, K::Signed, U::HundredthMillimetre, -999, 999, 4},
                                                         {116, K::Signed, U::HundredthMillimetre, -400, 400, 4},
                                                         {120, K::Signed, U::Step, -20, 20, 3},
                                                         {124, K::Signed, U::Step, -20, 20, 3},
                                                         {128, K::Check, U::None, 0, 1, 0},
                                                         {132, K::Check, U::None, 0, 1, 0},
                                                         {136, K::List, U::None, 0, 1, 0},
                                                         {140, K::Signed, U::Step, -50, 50, 3},
                                                         {144, K::Signed, U::Step, -50, 50, 3},
                                                         {148, K::List, U::None, 0, 5, 0},
                                                         {152, K::Signed, U::Step, -50, 50, 3},
                                                         {156, K::Signed, U::Step, -50, 50, 3},
                                                     }));
}

TEST(PaperFieldTable, OneHeadFormEditsTheHeadTwoSlotsOnly) {
  // Only 6 rows follow the shared 9. The list at 148 also has a smaller range than in the two-head
  // form, 0 to 1 instead of 0 to 5, so a rule cannot be reused between the forms by its offset
  // alone.
  ExpectRows(PrinterModel::OneHead, Then(kFirstRows, {
                                                         {124, K::Signed, U::Step, -20, 20, 3},
                                                         {128, K::Check, U::None, 0, 1, 0},
                                                         {132, K::Check, U::None, 0, 1, 0},
                                                         {148, K::List, U::None, 0, 1, 0},  // wide or narrow only
                                                         {152, K::Signed, U::Step, -50, 50, 3},
                                                         {156, K::Signed, U::Step, -50, 50, 3},
                                                     }));
  using R = PaperRecord;
  // These eight slots are the difference between the 23 rules of the two-head form and the 15 of
  // this one. Looking them up must give null, so a caller has to check the result before using it.
  for (LONG R::*slot : {&R::head1VerticalAdjustment, &R::head1HorizontalAdjustment, &R::head2VerticalAdjustment,
                        &R::head2HorizontalAdjustment, &R::head1Density, &R::head1RibbonType,
                        &R::head1TakeupVoltage, &R::head1SupplyVoltage})
    EXPECT_EQ(FindPaperFieldRule(PrinterModel::OneHead, slot), nullptr);
}

// A store writes its own field and nothing else; a load gives back what was stored.
TEST(PaperFieldTable, StoringChangesOnlyTheFieldsOwnBytes) {
  for (PrinterModel form : {PrinterModel::TwoHead, PrinterModel::OneHead}) {
    for (const PaperFieldRule& rule : PaperFieldRules(form)) {
      const std::size_t offset = StoredOffset(rule);
      SCOPED_TRACE(offset);
      PaperRecord record;
      // A non-zero background shows stray writes of zero as well, which a zeroed record would
      // hide.
      std::memset(&record, 0x5A, sizeof record);
      const std::vector<unsigned char> before = BytesOf(record);
      // The upper limit is valid for each kind of field, lists and checks included, so one loop
      // can test every rule.
      rule.store(record, rule.high);
      EXPECT_EQ(rule.load(record), rule.high);
      const std::vector<unsigned char> after = BytesOf(record);
      for (std::size_t i = 0; i < after.size(); ++i) {
        // Each field is 4 bytes wide; changes within those bytes are expected and not compared.
        if (i < offset || i >= offset + 4) {
          EXPECT_EQ(after[i], before[i]) << i;
        }
      }
    }
  }
}

TEST(PaperFieldTable, SizesAreWholeMillimetresOfMicrometres) {
  const PaperFieldRule& width = *FindPaperFieldRule(PrinterModel::TwoHead, &PaperRecord::width);
  PaperRecord record{};
  record.width = 119999;
  // Loading cuts off the rest and does not round: 119999 micrometres show as 119 mm, not 120.
  EXPECT_EQ(width.load(record), 119);
  width.store(record, 120);
  // The lowest byte comes first, so 0x0001D4C0 is stored from offset 68 on as C0, D4, 01.
  EXPECT_EQ(BytesOf(record)[68], 0xC0);  // 120 000 = 0x0001D4C0
  EXPECT_EQ(BytesOf(record)[69], 0xD4);
  EXPECT_EQ(BytesOf(record)[70], 0x01);
}

// The thin line is bits 4-7 of the option bits: storing it keeps bits 0-3 and clears 8-31.
TEST(PaperFieldTable, ThinLineIsBitsFourToSevenOfTheOptionBits) {
  for (PrinterModel form : {PrinterModel::TwoHead, PrinterModel::OneHead}) {
    const PaperFieldRule& thinLine = *FindPaperFieldRule(form, &PaperRecord::optionBits);
    PaperRecord record{};
    // 0x7A3 has something in each range: 3 in bits 0-3, A in bits 4-7 and 7 above them. Loading
    // gives only the A.
    record.optionBits = 0x7A3;
    EXPECT_EQ(thinLine.load(record), 0xA);
    thinLine.store(record, 1);
    // The 3 is kept, the 1 replaces the A, and the 7 is gone.
    EXPECT_EQ(record.optionBits, 0x13);
    thinLine.store(record, 0);
    EXPECT_EQ(record.optionBits, 0x03);
  }
}

}  // namespace
}  // namespace qv
