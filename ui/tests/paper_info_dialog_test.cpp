// The paper-information dialog's logic in both forms: what it shows, the validation walk and
// its messages, and what OK writes into the job's paper copy.
#include <cstring>

#include <gtest/gtest.h>

#include "ui/dialog_texts.h"
#include "ui/paper_info_dialog.h"
#include "ui/tests/sheet_state_fixture.h"
#include "ui/text_format.h"

namespace qv::ui {
namespace {

using testing::kOneHeadPrinter;
using testing::kTwoHeadPrinter;

// Runs for both printer models. The one-head form edits the head 2 slots of the record for
// density, ribbon and voltages, so a test has to choose its expected slots by oneHead().
class PaperInfoDialogTest : public testing::SheetStateFixture {
 protected:
  // A paper copy whose every adjustment slot holds a different value.
  void DistinctAdjustments() {
    PaperRecord& p = state().jobSettings.priv.paper;
    p.verticalAdjustment = -12;
    p.horizontalAdjustment = 34;
    p.head1VerticalAdjustment = -56;
    p.head1HorizontalAdjustment = 78;
    p.head2VerticalAdjustment = -91;
    p.head2HorizontalAdjustment = 23;
    p.head1Density = -4;
    p.head2Density = 5;
    // 0x10 is the emphasis bit behind check box 1003; the low bits 0x03 belong to no control here
    // and must survive an OK.
    p.optionBits = 0x13;
    p.whiteText = 0;
    p.head1RibbonType = 1;
    p.head1TakeupVoltage = -6;
    p.head1SupplyVoltage = 7;
    p.head2RibbonType = 1;
    p.head2TakeupVoltage = -8;
    p.head2SupplyVoltage = 9;
  }
};

// Needs the distinct slot values: a control wired to the wrong slot would otherwise show the same
// number and pass.
TEST_P(PaperInfoDialogTest, ShowsTheJobsPaperCopy) {
  DistinctAdjustments();
  PaperInfoDialog dialog(state());
  EXPECT_EQ(dialog.dialogId(), oneHead() ? 348 : 349);
  EXPECT_EQ(dialog.readOnlyText(4071), u"名刺４号(55 x 91)");
  EXPECT_EQ(dialog.readOnlyText(4072), u"名刺");
  EXPECT_EQ(dialog.readOnlyText(4073), u"55");
  EXPECT_EQ(dialog.readOnlyText(4074), u"91");

  PaperInfoEntries expected;
  if (oneHead()) {
    // Density, take-up and supply voltage come from head 2 (5, -8 and 9). Controls 4076, 4078 and
    // 4079 mean something else here than in the two-head form, where they show position
    // adjustments.
    expected.texts = {{4075, u"-12"}, {4077, u"34"}, {4076, u"5"}, {4078, u"-8"}, {4079, u"9"}};
    expected.checks = {{1002, false}, {1003, true}};
    expected.rows = {{4055, 1}};
  } else {
    expected.texts = {{4075, u"-12"}, {4077, u"34"}, {4076, u"-56"}, {4078, u"78"}, {4079, u"-91"}, {4080, u"23"}, {4081, u"-4"}, {4082, u"5"}, {4083, u"-6"}, {4084, u"7"}, {4085, u"-8"}, {4086, u"9"}};
    expected.checks = {{1002, false}, {1003, true}};
    expected.rows = {{4055, 1}, {4056, 1}};
  }
  EXPECT_EQ(dialog.entries(), expected);
  // A stored ribbon type the list does not offer selects no row.
  state().jobSettings.priv.paper.head2RibbonType = 6;
  // The record was changed after the dialog was built, so entries() has to read the live state and
  // not a copy taken at construction.
  EXPECT_EQ(dialog.entries().rows.at(oneHead() ? 4055 : 4056), -1);
}

TEST_P(PaperInfoDialogTest, EveryEditHasItsLabelRangeAndUpDown) {
  PaperInfoDialog dialog(state());
  // One head has 5 numbers, 2 check boxes and 1 ribbon list; two heads have 12, 2 and 2.
  ASSERT_EQ(dialog.fields().size(), oneHead() ? 8u : 16u);
  for (const PaperInfoField& field : dialog.fields()) {
    EXPECT_FALSE(DialogText(dialog.dialogId(), field.control).empty()) << field.control;
    if (field.kind == PaperInfoKind::Number) {
      EXPECT_NE(field.upDown, 0);
      // The narrowest range, -20 to 20, already needs three characters for its lower end.
      EXPECT_GE(field.maxChars, 3);
    }
  }
  // The index relies on the order of the field table, which is also the order of validation; the
  // kind check below catches a moved entry.
  const auto& ribbon = dialog.fields()[oneHead() ? 5 : 11];
  ASSERT_EQ(ribbon.kind, PaperInfoKind::Ribbon);
  const auto rows = PaperInfoDialog::RibbonRows(ribbon);
  if (oneHead())
    EXPECT_EQ(rows, (std::vector<std::u16string>{u"幅広", u"幅狭"}));
  else
    EXPECT_EQ(rows, (std::vector<std::u16string>{u"幅広", u"幅狭", u"幅広（メタリック）", u"幅狭（メタリック）",
                                                 u"幅広（剥離板使用）", u"幅狭（剥離板使用）"}));
}

struct Refusal {
  int control;
  std::u16string_view text;
  std::u16string_view message;
};

// Each case spoils one control, then tries both OK and registering. Bad text covers values just
// past either end, an empty field, letters, a double minus and an inner blank; all of them give
// the range message of that field.
TEST_P(PaperInfoDialogTest, OutOfRangeOrNonNumbersAreRefusedWithTheFieldsMessage) {
  const std::vector<Refusal> oneHeadCases = {
      {4075, u"101", u"位置微調 \"縦\"の値が範囲外です\r\n-300～100 の範囲で設定してください"},
      {4075, u"-301", u"位置微調 \"縦\"の値が範囲外です\r\n-300～100 の範囲で設定してください"},
      {4077, u"1000", u"位置微調 \"横\"の値が範囲外です\r\n-999～999 の範囲で設定してください"},
      {4076, u"x", u"濃度微調 の値が範囲外です\r\n-20～20 の範囲で設定してください"},
      {4078, u"51", u"リボン駆動電圧微調 \"巻取り側\"の値が範囲外です\r\n-50～50 の範囲で設定してください"},
      {4079, u"", u"リボン駆動電圧微調 \"送り側\"の値が範囲外です\r\n-50～50 の範囲で設定してください"},
  };
  const std::vector<Refusal> twoHeadCases = {
      {4075, u"101", u"位置微調 \"全体縦\"の値が範囲外です\r\n-300～100 の範囲で設定してください"},
      {4077, u"-1000", u"位置微調 \"全体横\"の値が範囲外です\r\n-999～999 の範囲で設定してください"},
      {4076, u"1000", u"位置微調 \"ﾍｯﾄﾞ1縦\"の値が範囲外です\r\n-999～999 の範囲で設定してください"},
      {4078, u"401", u"位置微調 \"ﾍｯﾄﾞ1横\"の値が範囲外です\r\n-400～400 の範囲で設定してください"},
      {4079, u"--1", u"位置微調 \"ﾍｯﾄﾞ2縦\"の値が範囲外です\r\n-999～999 の範囲で設定してください"},
      {4080, u"-401", u"位置微調 \"ﾍｯﾄﾞ2横\"の値が範囲外です\r\n-400～400 の範囲で設定してください"},
      {4081, u"21", u"濃度微調 \"ﾍｯﾄﾞ1\"の値が範囲外です\r\n-20～20 の範囲で設定してください"},
      {4082, u"-21", u"濃度微調 \"ﾍｯﾄﾞ2\"の値が範囲外です\r\n-20～20 の範囲で設定してください"},
      {4083, u"51", u"リボン駆動電圧微調 \"ﾍｯﾄﾞ1巻取り側\"の値が範囲外です\r\n-50～50 の範囲で設定してください"},
      {4084, u"-51", u"リボン駆動電圧微調 \"ﾍｯﾄﾞ1送り側\"の値が範囲外です\r\n-50～50 の範囲で設定してください"},
      {4085, u"5 0", u"リボン駆動電圧微調 \"ﾍｯﾄﾞ2巻取り側\"の値が範囲外です\r\n-50～50 の範囲で設定してください"},
      {4086, u"99", u"リボン駆動電圧微調 \"ﾍｯﾄﾞ2送り側\"の値が範囲外です\r\n-50～50 の範囲で設定してください"},
  };
  DistinctAdjustments();
  const PaperRecord before = state().jobSettings.priv.paper;
  PaperInfoDialog dialog(state());
  for (const Refusal& c : oneHead() ? oneHeadCases : twoHeadCases) {
    PaperInfoEntries entries = dialog.entries();
    entries.texts[4075] = u"-300";  // earlier valid fields are not taken either
    entries.checks[1002] = true;
    // Set after the valid edits, so that in the cases for 4075 the bad text replaces the -300.
    entries.texts[c.control] = c.text;
    for (bool registering : {false, true}) {
      // Both calls return an optional message: a value means refused, none means done.
      auto message = registering ? dialog.registerPaper(entries) : dialog.accept(entries);
      ASSERT_TRUE(message) << c.control;
      EXPECT_EQ(message->caption, u"用紙情報変更");
      EXPECT_EQ(message->text, c.message) << c.control;
      // The whole record is compared, which shows that validation finishes before the first write.
      // A walk that stored as it went would already have put -300 in the vertical adjustment.
      EXPECT_EQ(std::memcmp(&state().jobSettings.priv.paper, &before, sizeof before), 0) << c.control;
    }
  }
  // With several bad fields the first one in the form's order is named.
  PaperInfoEntries entries = dialog.entries();
  entries.texts[4079] = u"999";
  entries.texts[4077] = u"9999";
  auto message = dialog.accept(entries);
  ASSERT_TRUE(message);
  // Both indexes pick the message for 4077, although 4079 was filled in first; the order of
  // editing plays no part.
  EXPECT_EQ(message->text, oneHead() ? oneHeadCases[2].message : twoHeadCases[1].message);
}

// The bounds are inclusive. Each one is taken from the field table itself, so a changed range is
// followed here, while the refusal cases above hold fixed texts and must be edited by hand.
TEST_P(PaperInfoDialogTest, RangeEndsAreAccepted) {
  PaperInfoDialog dialog(state());
  for (const PaperInfoField& field : dialog.fields()) {
    if (field.kind != PaperInfoKind::Number) continue;
    for (int value : {field.low, field.high}) {
      PaperInfoEntries entries = dialog.entries();
      entries.texts[field.control] = FormatText(u"%d", {long{value}});
      EXPECT_FALSE(dialog.accept(entries)) << field.control;
      // The field holds a pointer to a record member, so this reads the very slot the table names
      // for the control.
      EXPECT_EQ(state().jobSettings.priv.paper.*field.field, value) << field.control;
    }
  }
}

TEST_P(PaperInfoDialogTest, OkWritesTheFormsSlotsOnly) {
  DistinctAdjustments();
  const PaperRecord before = state().jobSettings.priv.paper;
  const std::vector<BYTE> tableBefore = state().paperTable().toLabelData();
  PaperInfoDialog dialog(state());
  PaperInfoEntries entries = dialog.entries();
  // -3 lies within every field's range, the narrowest being -20 to 20, so one text serves all the
  // number controls.
  for (auto& [control, text] : entries.texts) text = u"-3";
  entries.checks[1002] = true;
  entries.checks[1003] = false;
  for (auto& [control, row] : entries.rows) row = 0;
  ASSERT_FALSE(dialog.accept(entries));

  // Starts from the record before OK, so in the one-head form the head 1 slots and the head 2
  // positions must keep their old values, and a stray write shows in the comparison.
  PaperRecord expected = before;
  expected.verticalAdjustment = -3;
  expected.horizontalAdjustment = -3;
  expected.head2Density = -3;
  expected.head2TakeupVoltage = -3;
  expected.head2SupplyVoltage = -3;
  expected.head2RibbonType = 0;
  expected.whiteText = 1;
  expected.optionBits = 0x03;  // emphasis off, the low bits kept
  if (!oneHead()) {
    expected.head1VerticalAdjustment = -3;
    expected.head1HorizontalAdjustment = -3;
    expected.head2VerticalAdjustment = -3;
    expected.head2HorizontalAdjustment = -3;
    expected.head1Density = -3;
    expected.head1TakeupVoltage = -3;
    expected.head1SupplyVoltage = -3;
    expected.head1RibbonType = 0;
  }
  EXPECT_EQ(std::memcmp(&state().jobSettings.priv.paper, &expected, sizeof expected), 0);
  EXPECT_EQ(state().paperTable().toLabelData(), tableBefore);  // OK registers nothing

  // Setting the box again must add 0x10 to the kept low bits: 0x03 becomes 0x13.
  entries.checks[1003] = true;
  ASSERT_FALSE(dialog.accept(entries));
  EXPECT_EQ(state().jobSettings.priv.paper.optionBits, 0x13);
}

INSTANTIATE_TEST_SUITE_P(Models, PaperInfoDialogTest, ::testing::Values(kTwoHeadPrinter, kOneHeadPrinter),
                         testing::ModelName);

}  // namespace
}  // namespace qv::ui
