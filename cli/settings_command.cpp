// qv620 settings: a printer's default job settings, as the drivers make them.
#include <filesystem>
#include <memory>
#include <ostream>

#include "cli/arguments.h"
#include "cli/command_context.h"
#include "cli/exit_status.h"
#include "cli/json_writer.h"
#include "cli/printer_access.h"
#include "cli/query_ui_library.h"
#include "cli/settings_output.h"
#include "cli/usage.h"
#include "common/description.h"
#include "common/job_settings.h"
#include "platform/codepage/codepage.h"
#include "platform/spooler/spooler.h"

namespace qv::cli {
namespace {

// Prints the default job settings of one printer as text or JSON. Two paths lead to the output:
// with --driver-default the driver's own library makes the settings, otherwise they are built from
// the printer's description and the settings stored with the printer are merged over them.
// Settings go to context.out and messages to context.err, so a warning does not mix with the JSON.
constexpr char kCommand[] = "settings";

}  // namespace

int RunSettingsCommand(CommandContext& context) {
  const auto parsed = ParseArguments(context.args, {{"--json", "--driver-default"}, {}, kCommand}, context.err);
  if (!parsed) return kExitUsage;
  if (parsed->words.size() != 1) return UsageError(context.err, kCommand, "settings needs one printer name");
  const std::string& printerName = parsed->words[0];
  // This path ends here: the printer's stored settings are not merged, so the output shows the
  // driver's defaults alone.
  if (parsed->has("--driver-default")) {
    const auto defaults = DriverDefaultSettings(printerName, context.err);
    if (!defaults) return kExitFailure;
    if (parsed->has("--json")) {
      JsonWriter json(context.out);
      WriteSettingsJson(json, *defaults);
    } else {
      WriteSettingsText(context.out, *defaults);
    }
    return kExitSuccess;
  }
  ScopedPrinter printer = OpenPrinterByName(printerName, PRINTER_ACCESS_USE, context.err);
  if (!printer) return kExitFailure;

  const std::unique_ptr<Description> description = LoadPrinterDescription(printer.get(), printerName, context.err);
  if (!description) return kExitFailure;

  const std::u16string wideName = Utf8ToWide(printerName);
  JobSettings settings{};
  // The defaults must be complete before the merge below, which starts from them.
  if (!DefaultJobSettings(settings, wideName.c_str(), *description)) {
    context.err << "qv620: the default settings of printer \"" << printerName << "\" cannot be made\n";
    return kExitFailure;
  }
  const auto printerBuffer = GetPrinterInfo2(printer.get());
  if (!printerBuffer) {
    context.err << "qv620: printer \"" << printerName << "\" cannot be read" << LastErrorSuffix() << "\n";
    return kExitFailure;
  }
  // info points into printerBuffer, which therefore has to stay alive until the merge is done.
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(printerBuffer->data());
  // Without stored settings the defaults stand as they are. A failed merge is only a warning: the
  // command still prints settings and returns success.
  if (info->pDevMode &&
      !MergeJobSettings(printer.get(), settings, info->pDevMode, *description, kMergeStored)) {
    // The drivers fall back to the defaults as well when the stored settings are unusable.
    context.err << "qv620: the stored settings of printer \"" << printerName
                << "\" are unusable; showing the defaults\n";
  }

  if (parsed->has("--json")) {
    JsonWriter json(context.out);
    WriteSettingsJson(json, settings);
  } else {
    WriteSettingsText(context.out, settings);
  }
  return kExitSuccess;
}

}  // namespace qv::cli
