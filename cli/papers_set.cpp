// qv620 papers PRINTER set INDEX FIELD=VALUE...: the paper edit dialog's register, with its
// fields under the names of `qv620 papers --json`; sizes and margins in whole millimetres.
#include <map>
#include <ostream>
#include <string_view>

#include "cli/exit_status.h"
#include "cli/papers_edit.h"
#include "papers/paper_rules.h"
#include "papers/paper_table_edits.h"

namespace qv::cli {

int RunPapersSet(PapersEditContext& context) {
  if (context.args.size() < 2) return PapersUsageError(context.err, "set needs an index and FIELD=VALUE");
  std::optional<int> index = PaperIndexArgument(context.tool, context.args[0], context.err);
  if (!index) return kExitFailure;
  papers::PaperTool& tool = context.tool;
  const papers::HeadForm form = tool.form();
  const papers::Paper& paper = tool.paper(*index);
  papers::PaperValues values = papers::LoadPaperValues(paper.record, paper.name, form);

  // The values given, by control; a field given twice keeps its last value, as retyping would.
  std::map<int, std::string> typed;
  for (std::size_t i = 1; i < context.args.size(); ++i) {
    const std::string& assignment = context.args[i];
    std::size_t equals = assignment.find('=');
    if (equals == std::string::npos) return PapersUsageError(context.err, "expected FIELD=VALUE, got \"" + assignment + "\"");
    std::string field = assignment.substr(0, equals);
    int control = papers::kPaperNameControl;
    if (field == papers::kPaperNameField && RefuseUnlistablePaperName(assignment.substr(equals + 1), context.err)) return kExitUsage;
    if (field != papers::kPaperNameField) {
      // The two-head form shows every field the dialog sets.
      const papers::EditField* known = papers::FindEditFieldByName(papers::HeadForm::TwoHead, field);
      if (!known) {
        context.err << "qv620: \"" << field << "\" is not a field the paper edit dialog sets\n";
        return kExitUsage;
      }
      if (!papers::FindEditField(form, known->control)) {
        context.err << "qv620: \"" << field << "\" is not a setting of the one-head model\n";
        return kExitFailure;
      }
      control = known->control;
    }
    typed[control] = assignment.substr(equals + 1);
  }

  // Exchanged as the dialog reads its controls, in its own order: the first control that fails
  // gives the message, whatever order the values came in. Both forms read the name just before
  // the width.
  auto exchangeName = [&]() -> bool {
    auto given = typed.find(papers::kPaperNameControl);
    if (given == typed.end()) return true;
    std::optional<std::string> ansi = papers::Utf8ToAnsi(given->second);
    if (!ansi) {
      context.err << "qv620: the paper name holds characters that the system code page cannot hold\n";
      return false;
    }
    context.box.about(std::string(papers::kPaperNameField) + "=" + given->second);
    if (auto refusal = papers::ExchangeName(*ansi)) return papers::Warn(context.box, refusal->caption, refusal->text), false;
    values.name = *ansi;
    return true;
  };
  for (const papers::EditField& edit : papers::EditFields(form)) {
    if (edit.value == &papers::PaperValues::width && !exchangeName()) return kExitFailure;
    auto given = typed.find(edit.control);
    if (given == typed.end()) continue;
    papers::Exchanged value = papers::ExchangeNumber(given->second, edit.kind, edit.low, edit.high);
    context.box.about(std::string(edit.name) + "=" + given->second);
    if (value.refusal) return papers::Warn(context.box, value.refusal->caption, value.refusal->text), kExitFailure;
    values.*edit.value = value.value;
  }

  // As the register button: nothing to do for an unmodified paper.
  if (!papers::IsModified(values, paper.record, paper.name, form)) return kExitSuccess;
  context.box.about("");
  if (!papers::RegisterPaper(tool, *index, values) || context.box.refused()) return PapersNotStored(context);
  return kExitSuccess;
}

}  // namespace qv::cli
