// qv620 papers PRINTER set INDEX FIELD=VALUE...: the paper edit dialog's register, with its
// fields under the names of `qv620 papers --json`; sizes and margins in whole millimetres.
#include <map>
#include <ostream>
#include <string_view>

#include "cli/papers_edit.h"
#include "tool/papers/paper_rules.h"
#include "tool/papers/paper_table_edits.h"

namespace qv::cli {

namespace {
constexpr int kNameControl = 1003;
constexpr int kWidthControl = 1004;

struct FieldName {
  const char* name;
  int control;
};
// The dialog's controls by field name; thin_line is the check box over bits 4-7 of option_bits.
constexpr FieldName kFieldNames[] = {
    {"name", kNameControl},
    {"paper_type", 1000},
    {"head1_ribbon_type", 1001},
    {"head2_ribbon_type", 1002},
    {"width", 1004},
    {"length", 1005},
    {"top_margin", 1006},
    {"bottom_margin", 1007},
    {"left_margin", 1008},
    {"right_margin", 1009},
    {"vertical_adjustment", 1010},
    {"horizontal_adjustment", 1011},
    {"head1_vertical_adjustment", 1012},
    {"head1_horizontal_adjustment", 1013},
    {"head2_vertical_adjustment", 1014},
    {"head2_horizontal_adjustment", 1015},
    {"head1_density", 1016},
    {"head2_density", 1017},
    {"head1_takeup_voltage", 1018},
    {"head1_supply_voltage", 1019},
    {"head2_takeup_voltage", 1020},
    {"head2_supply_voltage", 1021},
    {"white_text", 1044},
    {"thin_line", 1055},
};

const FieldName* FindFieldName(std::string_view name) {
  for (const FieldName& field : kFieldNames)
    if (name == field.name) return &field;
  return nullptr;
}

const char* NameOfControl(int control) {
  for (const FieldName& field : kFieldNames)
    if (control == field.control) return field.name;
  return "";
}
}  // namespace

int RunPapersSet(PapersEditContext& context) {
  if (context.args.size() < 2) return PapersUsageError(context.err, "set needs an index and FIELD=VALUE");
  std::optional<int> index = PaperIndexArgument(context.tool, context.args[0], context.err);
  if (!index) return 1;
  papers::PaperTool& tool = context.tool;
  const papers::HeadForm form = tool.form();
  papers::PaperValues values = papers::LoadPaperValues(tool.table[*index], tool.paperNames[*index], form);

  // The values given, by control; a field given twice keeps its last value, as retyping would.
  std::map<int, std::string> typed;
  for (std::size_t i = 1; i < context.args.size(); ++i) {
    const std::string& assignment = context.args[i];
    std::size_t equals = assignment.find('=');
    if (equals == std::string::npos) return PapersUsageError(context.err, "expected FIELD=VALUE, got \"" + assignment + "\"");
    std::string field = assignment.substr(0, equals);
    const FieldName* known = FindFieldName(field);
    if (!known) {
      context.err << "qv620: \"" << field << "\" is not a field the paper edit dialog sets\n";
      return 2;
    }
    if (known->control != kNameControl && !papers::FindEditField(form, known->control)) {
      context.err << "qv620: \"" << field << "\" is not a setting of the one-head model\n";
      return 1;
    }
    typed[known->control] = assignment.substr(equals + 1);
  }

  // Exchanged as the dialog reads its controls, in its own order: the first control that fails
  // gives the message, whatever order the values came in. Both forms read the name just before
  // the width.
  auto exchangeName = [&]() -> bool {
    auto given = typed.find(kNameControl);
    if (given == typed.end()) return true;
    std::optional<std::string> ansi = papers::Utf8ToAnsi(given->second);
    if (!ansi) {
      context.err << "qv620: the paper name holds characters that the system code page cannot hold\n";
      return false;
    }
    context.box.about("name=" + given->second);
    if (auto refusal = papers::ExchangeName(*ansi)) return papers::Warn(context.box, refusal->caption, refusal->text), false;
    values.name = *ansi;
    return true;
  };
  for (const papers::EditField& edit : papers::EditFields(form)) {
    if (edit.control == kWidthControl && !exchangeName()) return 1;
    auto given = typed.find(edit.control);
    if (given == typed.end()) continue;
    papers::Exchanged value = papers::ExchangeNumber(given->second, edit.kind, edit.low, edit.high);
    context.box.about(std::string(NameOfControl(edit.control)) + "=" + given->second);
    if (value.refusal) return papers::Warn(context.box, value.refusal->caption, value.refusal->text), 1;
    values.*edit.value = value.value;
  }

  // As the register button: nothing to do for an unmodified paper.
  if (!papers::IsModified(values, tool.table[*index], tool.paperNames[*index], form)) return 0;
  context.box.about("");
  if (!papers::RegisterPaper(tool, *index, values) || context.box.refused()) {
    if (!context.box.refused()) context.err << "qv620: the papers could not be stored\n";
    return 1;
  }
  return 0;
}

}  // namespace qv::cli
