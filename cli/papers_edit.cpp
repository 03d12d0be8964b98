// Dispatch of the papers sub-commands: the printer is opened the way the paper settings tool
// opens it, its papers loaded, and the sub-command runs on the tool's values.
#include "cli/papers_edit.h"

#include <optional>
#include <sstream>

#include "cli/exit_status.h"
#include "cli/number_argument.h"
#include "cli/printer_access.h"
#include "cli/usage.h"
#include "platform/spooler/store_transaction.h"

namespace qv::cli {

namespace {
using qv::spooler::StoreTransaction;
struct SubCommand {
  const char* word;
  int (*run)(PapersEditContext&);
  StoreTransaction::Kind access;  // what the sub-command does with the loaded table
};
constexpr SubCommand kSubCommands[] = {
    {"add", RunPapersAdd, StoreTransaction::Kind::Write},
    {"set", RunPapersSet, StoreTransaction::Kind::Write},
    {"copy", RunPapersCopy, StoreTransaction::Kind::Write},
    {"remove", RunPapersRemove, StoreTransaction::Kind::Write},
    {"move", RunPapersMove, StoreTransaction::Kind::Write},
    {"export", RunPapersExport, StoreTransaction::Kind::Snapshot},
    {"import", RunPapersImport, StoreTransaction::Kind::Write},
};

const SubCommand* FindSubCommand(const std::vector<std::string>& args) {
  if (args.size() < 2) return nullptr;
  for (const SubCommand& sub : kSubCommands)
    if (args[1] == sub.word) return &sub;
  return nullptr;
}

std::string Terminal(std::string text) {
  // Message texts break lines the Windows way.
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
  return text;
}
}  // namespace

papers::Answer TerminalMessageBox::show(const std::string&, const std::string& text, papers::Buttons buttons,
                                        papers::Icon) {
  if (buttons == papers::Buttons::YesNo) return papers::Answer::Yes;
  err_ << "qv620: " << (subject_.empty() ? "" : subject_ + ": ") << Terminal(text) << '\n';
  refused_ = true;
  return papers::Answer::Ok;
}

bool IsPapersEditCommand(const std::vector<std::string>& args) { return FindSubCommand(args) != nullptr; }

int PapersNotStored(PapersEditContext& context) {
  if (!context.box.refused() && !ReportStoreFailure(context.stored.Verify(), context.err))
    context.err << "qv620: the papers could not be stored\n";
  return kExitFailure;
}

int PapersUsageError(std::ostream& err, const std::string& message) { return UsageError(err, "papers", message); }

bool RefuseUnlistablePaperName(const std::string& name, std::ostream& err) {
  if (!HoldsControlCharacter(name)) return false;
  err << "qv620: the paper name holds a control character (a tab, a newline or the like)\n";
  return true;
}

std::optional<int> PaperIndexArgument(const papers::PaperTool& tool, const std::string& text, std::ostream& err) {
  std::optional<std::int64_t> index = ParseInteger(text, 0, tool.paperCount() - 1);
  if (!index) {
    err << "qv620: no paper with index " << text << " (the printer has " << tool.paperCount() << " papers)\n";
    return std::nullopt;
  }
  return static_cast<int>(*index);
}

int RunPapersEditCommand(CommandContext& context) {
  const SubCommand* sub = FindSubCommand(context.args);
  if (!sub) return PapersUsageError(context.err, "unknown papers sub-command");
  const std::string& printerName = context.args[0];
  std::optional<std::string> ansiName = papers::Utf8ToAnsi(printerName);
  TerminalMessageBox box(context.err);
  papers::PaperTool tool(box);
  tool.builtInWhenUnstored = true;
  std::optional<papers::PlatformFamily> family = papers::SupportedPlatform();
  if (!family) {
    context.err << "qv620: the paper settings do not run on this platform\n";
    return kExitFailure;
  }
  tool.platform = *family;
  // The tool's table store does not look at its write results: what it wrote is read back.
  qv::spooler::WriteCheck stored;
  if (!ansiName || ansiName->empty() || !tool.enumeratePrinters(*ansiName) || tool.printerName() != *ansiName) {
    if (!ReportStoreFailure(stored.Verify(), context.err))
      context.err << "qv620: printer \"" << printerName << "\" not found\n";
    return kExitFailure;
  }
  std::ostringstream out;
  PapersEditContext edit{tool, box, std::vector<std::string>(context.args.begin() + 2, context.args.end()),
                         out, context.err, stored};
  int status = kExitSuccess;
  {
    // From loading the papers to storing them one transaction: edits of other processes wait
    // and none is stored over. A sub-command that fails leaves the table as it was.
    StoreTransaction transaction(sub->access);
    if (!tool.loadPapers(true)) {
      if (!ReportStoreFailure(stored.Verify(), context.err))
        context.err << "qv620: the papers of printer \"" << printerName << "\" cannot be read\n";
      return kExitFailure;
    }
    status = sub->run(edit);
    if (status == kExitSuccess) transaction.Commit();
  }
  if (status == kExitSuccess && stored.Verify() != ERROR_SUCCESS) status = PapersNotStored(edit);
  if (status == kExitSuccess) context.out << out.str();
  return status;
}

}  // namespace qv::cli
