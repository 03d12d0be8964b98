// qv620 properties: the printer's job settings as the driver's property sheet, stored as the
// printer's defaults at Apply and after OK; with --device the printer's own properties.
#include <dlfcn.h>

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
#include "ui/sheet_host.h"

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

// While the preferences sheet is open, stores the settings it applied each time it applies
// them, so another program sees them at once; a later Cancel leaves them stored.
class StoreOnApply {
 public:
  StoreOnApply(HANDLE printer, const std::string& printerName, std::vector<BYTE>& settings, std::ostream& err)
      : printer_(printer), printerName_(printerName), settings_(settings), err_(err) {
    // The spooler loads the same host library for the sheet; this reference keeps it, and the
    // listener set in it, until the sheet is over.
    host_ = dlopen((qv::spooler::LibraryDirectory() + "/" + qv::ui::kSheetHostLibrary).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (host_) setListener_ = reinterpret_cast<SetSheetAppliedListenerFn>(dlsym(host_, kSetSheetAppliedListenerName));
    if (setListener_) setListener_(&StoreOnApply::Applied, this);
  }
  ~StoreOnApply() {
    if (setListener_) setListener_(nullptr, nullptr);
    if (host_) dlclose(host_);
  }
  StoreOnApply(const StoreOnApply&) = delete;
  StoreOnApply& operator=(const StoreOnApply&) = delete;

  // The settings last stored at an Apply, empty before any.
  const std::vector<BYTE>& stored() const { return stored_; }
  bool failed() const { return failed_; }

 private:
  static void Applied(void* context) {
    auto* self = static_cast<StoreOnApply*>(context);
    std::vector<BYTE> applied = self->settings_;
    if (StoreDefaults(self->printer_, self->printerName_, applied, self->err_)) self->stored_ = self->settings_;
    else self->failed_ = true;
  }

  HANDLE printer_;
  const std::string& printerName_;
  std::vector<BYTE>& settings_;
  std::ostream& err_;
  void* host_ = nullptr;
  SetSheetAppliedListenerFn setListener_ = nullptr;
  std::vector<BYTE> stored_;
  bool failed_ = false;
};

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
  StoreOnApply storeOnApply(printer.get(), printerName, settings, context.err);
  switch (ShowJobSettingsSheet(printer.get(), printerName, nullptr, settings, context.err)) {
    case SheetOutcome::Ok:
      // OK stores as Apply does; settings already stored at the last Apply are not stored again.
      if (storeOnApply.failed()) return kExitFailure;
      if (settings != storeOnApply.stored() && !StoreDefaults(printer.get(), printerName, settings, context.err))
        return kExitFailure;
      return NotStored(sheetsStored, printerName, context.err) ? kExitFailure : kExitSuccess;
    case SheetOutcome::Cancel:
      return kExitFailure;
    case SheetOutcome::Failed:
      break;
  }
  return kExitFailure;
}

}  // namespace qv::cli
