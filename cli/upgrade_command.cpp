// qv620 printer upgrade NAME: the driver's upgrade of a printer (DrvUpgradePrinter level 1),
// which brings its printer settings record up to date.
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/exit_status.h"
#include "cli/printer_access.h"
#include "cli/query_ui_library.h"
#include "cli/upgrade_command.h"
#include "cli/usage.h"
#include "platform/codepage/codepage.h"
#include "platform/spooler/spooler.h"
#include "platform/spooler/write_check.h"

namespace qv::cli {

// Opens the named printer, calls the upgrade entry of its driver's UI library and reports success
// only when the call succeeded and its writes were verified. A wrong command line ends with the
// usage status; every later problem writes its reason to context.err and returns the failure
// status.
int RunPrinterUpgrade(const std::vector<std::string>& args, CommandContext& context) {
  const auto parsed = ParseArguments(args, {{}, {}, "printer"}, context.err);
  if (!parsed) return kExitUsage;
  if (parsed->words.size() != 1) return UsageError(context.err, "printer", "printer upgrade needs one printer name");
  const std::string& name = parsed->words[0];
  ScopedPrinter printer = OpenPrinterByName(name, PRINTER_ALL_ACCESS, context.err);
  if (!printer) return kExitFailure;
  auto library = UiLibrary::ForPrinter(printer.get(), name, context.err);
  if (!library) return kExitFailure;
  auto upgrade = library->entry<DrvUpgradePrinterFn>(kDrvUpgradePrinterName);
  if (!upgrade) {
    context.err << "qv620: the driver of printer \"" << name << "\" has no upgrade\n";
    return kExitFailure;
  }
  // The info record points into this string, so it must live until the driver's call has returned.
  std::u16string wideName = Utf8ToWide(name);
  DRIVER_UPGRADE_INFO_1 info{wideName.data(), nullptr};
  // Created before the call so that Verify can judge what the upgrade wrote.
  qv::spooler::WriteCheck stored;
  if (!upgrade(1, reinterpret_cast<LPBYTE>(&info))) {
    // A store failure is reported first, as it explains the failed upgrade better than the
    // driver's last error.
    if (ReportStoreFailure(stored.Verify(), context.err)) return kExitFailure;
    // Turned into text before the description is loaded, because that work may change the last
    // error.
    const std::string reason = LastErrorSuffix();
    // The upgrade reads the printer's description: name the file when it is why.
    std::ostringstream unreadable;
    if (LoadPrinterDescription(printer.get(), name, unreadable)) {
      context.err << "qv620: printer \"" << name << "\" cannot be upgraded" << reason << "\n";
    } else {
      context.err << unreadable.str();
    }
    return kExitFailure;
  }
  // The driver's success alone is not enough. Errors that ReportStoreFailure does not put into
  // words itself get the general message.
  if (const DWORD error = stored.Verify(); error != ERROR_SUCCESS) {
    if (!ReportStoreFailure(error, context.err))
      context.err << "qv620: the upgrade of printer \"" << name << "\" was not stored (" << ErrorText(error) << ")\n";
    return kExitFailure;
  }
  context.out << "upgraded printer \"" << name << "\"\n";
  return kExitSuccess;
}

}  // namespace qv::cli
