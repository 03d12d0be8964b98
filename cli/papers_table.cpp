// qv620 papers PRINTER copy|remove|move: the paper edit dialog's copy and delete and the paper
// list's move to top and bottom.
#include <ostream>

#include "cli/exit_status.h"
#include "cli/papers_edit.h"
#include "papers/paper_table_edits.h"

namespace qv::cli {

namespace {
int Stored(PapersEditContext& context, bool stored) {
  if (stored && !context.box.refused()) return kExitSuccess;
  return PapersNotStored(context);
}
}  // namespace

int RunPapersCopy(PapersEditContext& context) {
  if (context.args.size() != 1) return PapersUsageError(context.err, "copy needs one index");
  std::optional<int> index = PaperIndexArgument(context.tool, context.args[0], context.err);
  if (!index) return kExitFailure;
  // Read before the copy, because the old count is the index the copy is reported under: with 5
  // papers, 5 is printed.
  const int newIndex = context.tool.paperCount();
  if (!papers::CopyPaper(context.tool, *index)) return Stored(context, false);
  int status = Stored(context, true);
  if (status == kExitSuccess) context.out << newIndex << '\n';
  return status;
}

int RunPapersRemove(PapersEditContext& context) {
  if (context.args.size() != 1) return PapersUsageError(context.err, "remove needs one index");
  std::optional<int> index = PaperIndexArgument(context.tool, context.args[0], context.err);
  if (!index) return kExitFailure;
  if (context.tool.paperCount() <= 1) {
    context.err << "qv620: the last paper of a printer is never removed\n";
    return kExitFailure;
  }
  // Starts false, so a deletion that leaves the flag untouched ends as not stored.
  bool stored = false;
  papers::DeletePaper(context.tool, *index, &stored);
  return Stored(context, stored);
}

int RunPapersMove(PapersEditContext& context) {
  if (context.args.size() != 2 || (context.args[1] != "top" && context.args[1] != "bottom"))
    return PapersUsageError(context.err, "move needs an index and top or bottom");
  std::optional<int> index = PaperIndexArgument(context.tool, context.args[0], context.err);
  if (!index) return kExitFailure;
  bool top = context.args[1] == "top";
  // Only the end asked for is tested; a paper already there gives a failure and no edit is tried.
  if (top ? !papers::CanMoveToTop(context.tool, *index) : !papers::CanMoveToBottom(context.tool, *index)) {
    context.err << "qv620: paper " << *index << " is already " << (top ? "first" : "last") << "\n";
    return kExitFailure;
  }
  return Stored(context, top ? papers::MoveToTop(context.tool, *index) : papers::MoveToBottom(context.tool, *index));
}

}  // namespace qv::cli
