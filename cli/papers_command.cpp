// qv620 papers: a printer's paper table as the drivers read it.
#include <ostream>
#include <string>

#include "cli/arguments.h"
#include "cli/command_context.h"
#include "cli/exit_status.h"
#include "cli/json_writer.h"
#include "cli/one_line_text.h"
#include "cli/paper_json.h"
#include "cli/papers_edit.h"
#include "cli/printer_access.h"
#include "cli/usage.h"
#include "common/paper_table.h"
#include "platform/codepage/codepage.h"
#include "platform/spooler/spooler.h"

namespace qv::cli {
namespace {

constexpr char kCommand[] = "papers";

// Micrometres as millimetres: "55", "55.5", "-0.25".
std::string Millimetres(LONG micrometres) {
  const std::int64_t value = micrometres;
  const std::int64_t magnitude = value < 0 ? -value : value;
  std::string text = value < 0 ? "-" : "";
  text += std::to_string(magnitude / 1000);
  std::int64_t fraction = magnitude % 1000;
  if (fraction != 0) {
    std::string digits = std::to_string(1000 + fraction).substr(1);
    while (digits.back() == '0') digits.pop_back();
    text += "." + digits;
  }
  return text;
}

}  // namespace

int RunPapersCommand(CommandContext& context) {
  // The sub-commands that change the papers follow the paper settings tool (papers_edit.cpp).
  if (IsPapersEditCommand(context.args)) return RunPapersEditCommand(context);
  const auto parsed = ParseArguments(context.args, {{"--json"}, {}, kCommand}, context.err);
  if (!parsed) return kExitUsage;
  if (parsed->words.size() > 1) {
    return UsageError(context.err, kCommand,
                      "unknown papers sub-command \"" + parsed->words[1] +
                          "\" (add, set, copy, remove, move, export or import)");
  }
  if (parsed->words.size() != 1) return UsageError(context.err, kCommand, "papers needs one printer name");
  const std::string& printerName = parsed->words[0];
  ScopedPrinter printer = OpenPrinterByName(printerName, PRINTER_ACCESS_USE, context.err);
  if (!printer) return kExitFailure;
  const std::optional<PaperTable> table = ReadPaperTable(printer.get());
  if (!table) {
    context.err << "qv620: the papers of printer \"" << printerName << "\" cannot be read\n";
    return kExitFailure;
  }
  const auto& papers = table->records();
  if (parsed->has("--json")) {
    JsonWriter json(context.out);
    json.beginArray();
    for (std::size_t i = 0; i < papers.size(); ++i) WritePaperJson(json, papers[i], static_cast<int>(i));
    json.endArray();
    return kExitSuccess;
  }
  // index, paper-size number, name, width x length in mm; separated by tabs. A name from an
  // imported file may hold what a typed one cannot.
  for (std::size_t i = 0; i < papers.size(); ++i) {
    const PaperRecord& paper = papers[i];
    context.out << i << '\t' << kFirstPaperNumber + static_cast<int>(i) << '\t'
                << OneLine(WideToUtf8(std::u16string_view(paper.name, WideLength(paper.name, kPaperNameUnits))), false) << '\t'
                << Millimetres(paper.width) << " x " << Millimetres(paper.length) << " mm\n";
  }
  return kExitSuccess;
}

}  // namespace qv::cli
