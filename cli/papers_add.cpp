// qv620 papers PRINTER add: a new paper by the new-paper wizard's rules, appended to the table.
#include <ostream>

#include "cli/arguments.h"
#include "cli/exit_status.h"
#include "cli/papers_edit.h"
#include "papers/paper_rules.h"
#include "papers/paper_table_edits.h"

namespace qv::cli {

namespace {
void Show(TerminalMessageBox& box, const papers::Refusal& refusal) {
  papers::Warn(box, refusal.caption, refusal.text);
}
}  // namespace

int RunPapersAdd(PapersEditContext& context) {
  const auto parsed = ParseArguments(
      context.args, {{}, {"--name", "--type", "--width", "--length", "--top", "--bottom", "--left", "--right"}, "papers"},
      context.err);
  if (!parsed) return kExitUsage;
  if (!parsed->words.empty()) return PapersUsageError(context.err, "add takes no further words");
  const std::string* name = parsed->option("--name");
  const std::string* type = parsed->option("--type");
  if (!name || !type) return PapersUsageError(context.err, "add needs --name and --type");

  if (RefuseUnlistablePaperName(*name, context.err)) return kExitUsage;
  // Page 1: name and type.
  std::optional<std::string> ansiName = papers::Utf8ToAnsi(*name);
  if (!ansiName) {
    context.err << "qv620: the paper name holds characters that the system code page cannot hold\n";
    return kExitFailure;
  }
  // The page reads the name box before the type list, then checks the name.
  context.box.about("--name \"" + *name + "\"");
  if (auto refusal = papers::ExchangeName(*ansiName)) return Show(context.box, *refusal), kExitFailure;
  context.box.about("--type " + *type);
  const papers::EditField& typeList = *papers::EditFieldOfRecord(&PaperRecord::paperType);
  papers::Exchanged paperType = papers::ExchangeNumber(*type, typeList.kind, typeList.low, typeList.high);
  if (paperType.refusal) return Show(context.box, *paperType.refusal), kExitFailure;
  context.box.about("--name \"" + *name + "\"");
  if (auto refusal = papers::CheckNewPaperName(*ansiName, context.tool.paperNames())) return Show(context.box, *refusal), kExitFailure;

  // Page 2: the type's sizes, then what was given.
  papers::PaperSize size = papers::SizeDefaultsForType(paperType.value);
  using S = papers::PaperSize;
  struct Box {
    const char* option;
    int S::*value;
  };
  // In the page's exchange order.
  const Box boxes[] = {
      {"--width", &S::width},
      {"--length", &S::length},
      {"--top", &S::topMargin},
      {"--bottom", &S::bottomMargin},
      {"--left", &S::leftMargin},
      {"--right", &S::rightMargin},
  };
  for (const Box& box : boxes) {
    const std::string* text = parsed->option(box.option);
    if (!text) continue;
    const papers::EditField& field = *papers::FindSizeField(box.value).field;
    papers::Exchanged value = papers::ExchangeNumber(*text, field.kind, field.low, field.high);
    context.box.about(std::string(box.option) + " " + *text);
    if (value.refusal) return Show(context.box, *value.refusal), kExitFailure;
    size.*box.value = value.value;
  }
  context.box.about("");
  if (auto refusal = papers::CheckNewPaperSize(size)) return Show(context.box, *refusal), kExitFailure;

  std::optional<PaperRecord> record = papers::NewPaperRecord(*ansiName, paperType.value, size, context.tool.platform);
  if (!record) {
    context.err << "qv620: the paper name does not fit the paper record\n";
    return kExitFailure;
  }
  // The index the paper gets in the table written (what the driver reads back may differ).
  const int newIndex = context.tool.paperCount();
  if (!papers::AppendPaper(context.tool, *record, *ansiName) || context.box.refused()) return PapersNotStored(context);
  context.out << newIndex << '\n';
  return kExitSuccess;
}

}  // namespace qv::cli
