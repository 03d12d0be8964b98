// qv620 print FILE.lim: the label's paper and orientation come from the file, found among the
// printer's papers as the label editor's Open finds them.
#include "cli/print_label.h"

#include <algorithm>
#include <cctype>
#include <ostream>

#include "cli/exit_status.h"
#include "cli/file_problem.h"
#include "cli/job_settings_dialog.h"
#include "cli/papers_edit.h"
#include "cli/print_batch.h"
#include "label/image_document.h"
#include "papers/paper_names.h"

namespace qv::cli {
namespace {

// Prints one label image file on the paper and in the orientation it carries. The order of steps
// matters: the paper tool first selects the printer and loads its papers, the document is then
// opened against that same tool, and the paper and orientation the tool holds afterwards are
// written into the options from which the job settings are built. The settings, with the printer
// handle they were read through, go on to the drawing part, for one label or a batch.
int Usage(std::ostream& err, const std::string& message) {
  err << "qv620: " << message << "\nusage: qv620 " << kPrintLabelUsage << '\n';
  return kExitUsage;
}

// The case of the ending does not matter: "Label.LIM" gives the tail ".LIM", which is lowered to
// ".lim" and matches. Taking each character as unsigned char keeps tolower defined for bytes above
// 0x7F.
bool EndsWithLim(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
  return tail == ".lim";
}

}  // namespace

// One label among other files is enough, so "a.png b.lim" is true as well; PrintLabelImage then
// refuses it, because it takes exactly one file.
bool NamesLabelImageFile(const PrintOptions& options) {
  return std::any_of(options.files.begin(), options.files.end(), EndsWithLim);
}

// Takes its own copy of the options, because the paper and orientation are filled in below.
int PrintLabelImage(PrintOptions options, CommandContext& context, const LabelBatch* batch) {
  if (options.files.size() != 1) return Usage(context.err, "a label image file (.lim) is printed on its own");
  if (options.paper || options.landscape || options.actualSize) {
    return Usage(context.err,
                 "--paper, --landscape and --actual-size do not go with a label image file: its paper and "
                 "orientation come from the file");
  }
  const std::string& file = options.files.front();
  TerminalMessageBox box(context.err);
  papers::PaperTool tool(box);
  tool.builtInWhenUnstored = true;
  const std::optional<papers::PlatformFamily> family = papers::SupportedPlatform();
  if (!family) {
    context.err << "qv620: the paper settings do not run on this platform\n";
    return kExitFailure;
  }
  tool.platform = *family;
  const std::optional<std::string> ansiName = papers::Utf8ToAnsi(options.printer);
  // The tool must end up on exactly the name asked for; otherwise the label would be matched
  // against another printer's papers.
  if (!ansiName || ansiName->empty() || !tool.enumeratePrinters(*ansiName) || tool.printerName() != *ansiName) {
    context.err << "qv620: printer \"" << options.printer << "\" not found\n";
    return kExitFailure;
  }
  if (!tool.loadPapers(true)) {
    context.err << "qv620: the papers of printer \"" << options.printer << "\" cannot be read\n";
    return kExitFailure;
  }
  image::CQV620PAPDoc document(tool, box);
  box.about(file);
  switch (document.open(file)) {
    case image::OpenResult::Loaded: break;
    case image::OpenResult::CannotOpen:
      context.err << "qv620: cannot read " << file << ReadProblem(file) << '\n';
      return kExitFailure;
    case image::OpenResult::Damaged:
      context.err << "qv620: " << file
                  << ": the label image cannot be read (its objects are damaged or a bitmap file it names is "
                     "missing or unreadable)\n";
      return kExitFailure;
    default: return kExitFailure;  // 700, 701 or 702, written by the message box
  }
  // The job is laid out on the label's paper in the label's orientation.
  options.paper = std::to_string(kFirstPaperNumber + tool.currentPaper());
  // Orientation 2 means landscape; any other value leaves the job upright.
  options.landscape = tool.orientation() == 2;
  JobSettings settings{};
  ScopedPrinter printer;
  // The handle opened here is kept in printer, so the job prints through it without opening the
  // printer again.
  if (!BuildPrintSettings(options, settings, context.err, &printer)) return kExitFailure;
  if (options.dialog && !ConfirmJobSettings(options.printer, settings, context.err)) return kExitFailure;
  if (batch) return PrintOpenLabelBatch(options, settings, printer, *batch, document, context);
  return RunLabelPrintJob(options, settings, printer, document, context);
}

}  // namespace qv::cli
