// qv620 papers PRINTER add|set|copy|remove|move|export|import: changing a printer's papers by
// the paper settings tool's own rules, with its messages on stderr when a rule refuses.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/command_context.h"
#include "platform/spooler/write_check.h"
#include "papers/message_box.h"
#include "papers/paper_tool.h"

namespace qv::cli {

// True when the arguments after "papers" name a printer and then one of the sub-commands.
bool IsPapersEditCommand(const std::vector<std::string>& args);
// Runs it; args are those after "papers". Exit status 0, 1 when refused, 2 for usage errors.
int RunPapersEditCommand(CommandContext& context);

// The tool's message boxes on a terminal: "qv620: SUBJECT: text" on err, questions answered Yes.
class TerminalMessageBox : public papers::MessageBox {
 public:
  explicit TerminalMessageBox(std::ostream& err) : err_(err) {}
  papers::Answer show(const std::string& caption, const std::string& text, papers::Buttons buttons,
                      papers::Icon icon) override;
  bool refused() const { return refused_; }
  // What the next messages are about (the value or file given), as the dialog shows the
  // control in question; empty for none.
  void about(std::string subject) { subject_ = std::move(subject); }

 private:
  std::ostream& err_;
  bool refused_ = false;
  std::string subject_;
};

// The sub-commands, each in a file of its own; args are those after the sub-command word.
// What a sub-command writes to out is shown only once its changes are found stored.
struct PapersEditContext {
  papers::PaperTool& tool;
  TerminalMessageBox& box;
  std::vector<std::string> args;
  std::ostream& out;
  std::ostream& err;
  const qv::spooler::WriteCheck& stored;  // what the sub-command wrote, to be read back
};
int RunPapersAdd(PapersEditContext& context);
int RunPapersSet(PapersEditContext& context);
int RunPapersCopy(PapersEditContext& context);
int RunPapersRemove(PapersEditContext& context);
int RunPapersMove(PapersEditContext& context);
int RunPapersExport(PapersEditContext& context);
int RunPapersImport(PapersEditContext& context);

// A paper index argument (0 … count − 1); writes the error and returns nullopt otherwise.
std::optional<int> PaperIndexArgument(const papers::PaperTool& tool, const std::string& text, std::ostream& err);
// A change that did not reach the printer: tells why on err (the store's reason when it gave
// one, else "the papers could not be stored"; nothing more after a refusal the box showed).
// Returns 1.
int PapersNotStored(PapersEditContext& context);
// True, after saying so on err, for a paper name with a control character: papers are listed
// one per line, their fields separated by tabs.
bool RefuseUnlistablePaperName(const std::string& name, std::ostream& err);
// Writes "qv620: MESSAGE" and the papers usage to err; returns 2.
int PapersUsageError(std::ostream& err, const std::string& message);

}  // namespace qv::cli
