// qv620 papers PRINTER export|import FILE: paper-information files.
#include <ostream>

#include "cli/exit_status.h"
#include "cli/papers_edit.h"
#include "papers/paper_file.h"

namespace qv::cli {

// Runs the export and import of one paper-information file. Each command checks for a single
// argument, gives the file name to context.box, does the work through the papers library and turns
// the outcome into an exit status.
int RunPapersExport(PapersEditContext& context) {
  if (context.args.size() != 1) return PapersUsageError(context.err, "export needs one file");
  context.box.about(context.args[0]);
  if (papers::ExportPapers(context.tool, context.args[0])) return kExitSuccess;
  if (!context.box.refused())
    context.err << "qv620: the paper-information file \"" << context.args[0] << "\" could not be written\n";
  return kExitFailure;
}

int RunPapersImport(PapersEditContext& context) {
  if (context.args.size() != 1) return PapersUsageError(context.err, "import needs one file");
  context.box.about(context.args[0]);
  // A refusal recorded by the box counts as failure even when ImportPapers returns true; export
  // goes by the returned value alone.
  if (papers::ImportPapers(context.tool, context.args[0], nullptr) && !context.box.refused()) return kExitSuccess;
  return PapersNotStored(context);
}

}  // namespace qv::cli
