// qv620 properties: the printer's job settings as the driver's property sheet, stored as the
// printer's defaults after OK; with --device the printer's own properties.
#include <ostream>

#include "cli/arguments.h"
#include "cli/command_context.h"
#include "cli/exit_status.h"
#include "cli/job_settings_dialog.h"
#include "cli/printer_access.h"
#include "cli/usage.h"
#include "platform/base/lasterror.h"
#include "platform/spooler/spooler.h"
#include "platform/spooler/write_check.h"
#include "platform/windows/graphical_display.h"

namespace qv::cli {
namespace {

constexpr char kCommand[] = "properties";

// Stores settings as the printer's default job settings (level 2, pDevMode).
bool StoreDefaults(HANDLE printer, const std::string& printerName, std::vector<BYTE>& settings, std::ostream& err) {
  auto info = GetPrinterInfo2(printer);
  if (!info) {
    err << "qv620: printer \"" << printerName << "\" cannot be read" << LastErrorSuffix() << "\n";
    return false;
  }
  reinterpret_cast<PRINTER_INFO_2W*>(info->data())->pDevMode = reinterpret_cast<DEVMODEW*>(settings.data());
  qv::spooler::WriteCheck stored;
  const DWORD error = SetPrinterW(printer, 2, info->data(), 0) ? stored.Verify() : GetLastError();
  if (error == ERROR_SUCCESS) return true;
  if (!ReportStoreFailure(error, err))
    err << "qv620: the settings of printer \"" << printerName << "\" cannot be stored (" << ErrorText(error) << ")\n";
  return false;
}

// True (and why on err) when the store does not hold what was written meanwhile.
bool NotStored(const qv::spooler::WriteCheck& stored, const std::string& printerName, std::ostream& err) {
  const DWORD error = stored.Verify();
  if (error == ERROR_SUCCESS) return false;
  if (!ReportStoreFailure(error, err))
    err << "qv620: what the sheets of printer \"" << printerName << "\" changed was not stored (" << ErrorText(error) << ")\n";
  return true;
}

}  // namespace

int RunPropertiesCommand(CommandContext& context) {
  const auto parsed = ParseArguments(context.args, {{"--device"}, {}, kCommand}, context.err);
  if (!parsed) return kExitUsage;
  if (parsed->words.size() != 1) return UsageError(context.err, kCommand, "properties needs one printer name");
  const std::string& printerName = parsed->words[0];
  ScopedPrinter printer = OpenPrinterByName(printerName, PRINTER_ALL_ACCESS, context.err);
  if (!printer) return kExitFailure;
  // The sheets are windows: without a display Qt would end the command with an abort.
  if (const std::optional<std::string> missing = qv::windows::MissingDisplay()) {
    context.err << "qv620: properties needs a graphical display (" << *missing << ")\n";
    return kExitFailure;
  }
  // What the sheets store on the way (the paper-information dialog's papers) is read back too.
  qv::spooler::WriteCheck sheetsStored;
  if (parsed->has("--device")) {
    if (PrinterProperties(nullptr, printer.get())) return NotStored(sheetsStored, printerName, context.err) ? kExitFailure : kExitSuccess;
    context.err << "qv620: the properties of printer \"" << printerName
                << "\" cannot be shown (no display, or the sheet host is missing)\n";
    return kExitFailure;
  }
  std::vector<BYTE> settings;
  switch (ShowJobSettingsSheet(printer.get(), printerName, nullptr, settings, context.err)) {
    case SheetOutcome::Ok:
      if (!StoreDefaults(printer.get(), printerName, settings, context.err)) return kExitFailure;
      return NotStored(sheetsStored, printerName, context.err) ? kExitFailure : kExitSuccess;
    case SheetOutcome::Cancel:
      return kExitFailure;
    case SheetOutcome::Failed:
      break;
  }
  return kExitFailure;
}

}  // namespace qv::cli
