// The driver's paper-information dialog and the paper tool's edit dialog read the same field
// rules: for the edge values of every field the driver edits, in both head forms, both accept
// or both refuse, and what they accept lands in the same record slot as the same value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/paper_record.h"
#include "papers/paper_rules.h"
#include "ui/paper_info_dialog.h"
#include "ui/sheet_state.h"

namespace qv {
namespace {

// A record whose every slot the dialogs edit holds something else than either dialog stores.
PaperRecord StartingPaper() {
  PaperRecord paper = BuiltInPaper(3);
  paper.optionBits = 0x7A3;
  paper.whiteText = 0;
  paper.head1RibbonType = 1;
  return paper;
}

struct Verdict {
  bool accepted;
  PaperRecord stored;
};

// The driver's dialog taking OK with one control changed.
template <typename Change>
Verdict DriverVerdict(PrinterModel form, Change change) {
  ui::SheetArena arena;
  ui::SheetState state(&arena);
  state.model = ModelCode(form);
  state.jobSettings.priv.paper = StartingPaper();
  ui::PaperInfoDialog dialog(state);
  ui::PaperInfoEntries entries = dialog.entries();
  change(entries);
  const bool accepted = !dialog.accept(entries);
  return {accepted, state.jobSettings.priv.paper};
}

// The tool's edit dialog reading one box (its data exchange), then validating and storing.
Verdict ToolVerdict(PrinterModel form, LONG PaperRecord::*slot, const std::string& text) {
  const PaperRecord start = StartingPaper();
  const std::vector<std::string> names = {"A"};
  papers::PaperValues values = papers::LoadPaperValues(start, names[0], form);
  const papers::EditField* field = nullptr;
  for (const papers::EditField& edit : papers::EditFields(form))
    if (edit.record == slot) field = &edit;
  if (!field) ADD_FAILURE() << "the tool does not edit the slot";
  if (!field) return {false, start};
  if (field->kind == papers::FieldKind::Check || field->kind == papers::FieldKind::List) {
    values.*field->value = std::stoi(text);
  } else {
    papers::Exchanged exchanged = papers::ExchangeNumber(text, field->kind, field->low, field->high);
    if (exchanged.refusal) return {false, start};
    values.*field->value = exchanged.value;
  }
  if (papers::ValidatePaper(values, 0, names, form)) return {false, start};
  PaperRecord stored = start;
  EXPECT_TRUE(papers::StorePaperValues(stored, values, form, papers::PlatformFamily::Win9x, nullptr));
  return {true, stored};
}

class PaperFieldVerdicts : public ::testing::TestWithParam<PrinterModel> {
 protected:
  PrinterModel form() const { return GetParam(); }
  int dialogId() const { return form() == PrinterModel::OneHead ? 348 : 349; }
};

TEST_P(PaperFieldVerdicts, EdgeValuesOfEveryNumberGetTheSameVerdict) {
  int numbers = 0;
  for (const ui::PaperInfoField& field : ui::PaperInfoFields(dialogId())) {
    if (field.kind != ui::PaperInfoKind::Number) continue;
    ++numbers;
    const PaperFieldRule& rule = *FindPaperFieldRule(form(), field.field);
    struct Edge {
      std::string text;
      bool accepted;
    };
    const std::vector<Edge> edges = {
        {std::to_string(rule.low - 1), false}, {std::to_string(rule.low), true}, {std::to_string(rule.high), true},
        {std::to_string(rule.high + 1), false}, {"x", false},
    };
    for (const Edge& edge : edges) {
      SCOPED_TRACE(std::to_string(field.control) + " " + edge.text);
      const std::u16string text(edge.text.begin(), edge.text.end());
      Verdict driver = DriverVerdict(form(), [&](ui::PaperInfoEntries& e) { e.texts[field.control] = text; });
      Verdict tool = ToolVerdict(form(), field.field, edge.text);
      EXPECT_EQ(driver.accepted, edge.accepted);
      EXPECT_EQ(tool.accepted, edge.accepted);
      EXPECT_EQ(driver.stored.*field.field, tool.stored.*field.field);
    }
  }
  EXPECT_EQ(numbers, form() == PrinterModel::OneHead ? 5 : 12);
}

// Check boxes store alike (the thin line keeping bits 0-3 of the option bits), and each ribbon
// list offers the same rows in both dialogs.
TEST_P(PaperFieldVerdicts, ChecksAndListsStoreAlike) {
  for (const ui::PaperInfoField& field : ui::PaperInfoFields(dialogId())) {
    SCOPED_TRACE(field.control);
    if (field.kind == ui::PaperInfoKind::Ribbon) {
      const papers::EditField* tool = papers::EditFieldOfRecord(field.field);
      ASSERT_NE(tool, nullptr);
      EXPECT_EQ(field.high, papers::FindEditField(form(), tool->control)->high);
      for (int row = field.low; row <= field.high; ++row) {
        Verdict driver = DriverVerdict(form(), [&](ui::PaperInfoEntries& e) { e.rows[field.control] = row; });
        Verdict toolVerdict = ToolVerdict(form(), field.field, std::to_string(row));
        EXPECT_TRUE(driver.accepted && toolVerdict.accepted);
        EXPECT_EQ(driver.stored.*field.field, row);
        EXPECT_EQ(toolVerdict.stored.*field.field, row);
      }
      continue;
    }
    if (field.kind == ui::PaperInfoKind::Number) continue;
    for (bool checked : {false, true}) {
      Verdict driver = DriverVerdict(form(), [&](ui::PaperInfoEntries& e) { e.checks[field.control] = checked; });
      Verdict tool = ToolVerdict(form(), field.field, checked ? "1" : "0");
      EXPECT_TRUE(driver.accepted && tool.accepted);
      EXPECT_EQ(driver.stored.*field.field, tool.stored.*field.field);
    }
  }
  Verdict thinLine = DriverVerdict(form(), [](ui::PaperInfoEntries& e) { e.checks[1003] = true; });
  EXPECT_EQ(thinLine.stored.optionBits, 0x13);
}

INSTANTIATE_TEST_SUITE_P(Forms, PaperFieldVerdicts, ::testing::Values(PrinterModel::TwoHead, PrinterModel::OneHead),
                         [](const ::testing::TestParamInfo<PrinterModel>& info) {
                           return info.param == PrinterModel::OneHead ? "OneHead" : "TwoHead";
                         });

}  // namespace
}  // namespace qv
