// DrvConvertDevMode: job settings between this library's layout, the NT 3.51 layout and the
// driver default.
#include <memory>

#include "common/description.h"
#include "common/job_settings.h"
#include "platform/base/lasterror.h"
#include "platform/codepage/codepage.h"
#include "platform/spooler/spooler.h"
#include "ui/entry_points.h"
#include "ui/export_guard.h"
#include "ui/printer_info.h"

namespace qv::ui {
namespace {

// Opens the printer, loads its description straight from the driver's data file and writes
// default settings named after the driver into output (room for 576 bytes checked).
BOOL WriteDriverDefaults(LPWSTR printerName, DEVMODEW* output) {
  HANDLE printer = nullptr;
  if (!OpenPrinterW(printerName, &printer, nullptr)) return FALSE;
  BOOL written = FALSE;
  if (auto driver = ReadDriverInfo(printer, 2)) {
    const auto* info = driver->as<DRIVER_INFO_2W>();
    if (info->pDataFile) {
      std::unique_ptr<Description> description =
          ParseDescription(std::filesystem::path(WideToUtf8(info->pDataFile)));
      if (description) {
        written = DefaultJobSettings(*reinterpret_cast<JobSettings*>(output), info->pName,
                                     *description)
                      ? TRUE
                      : FALSE;
      }
    }
  }
  ClosePrinter(printer);
  return written;
}

}  // namespace
}  // namespace qv::ui

extern "C" BOOL DrvConvertDevMode(LPWSTR printerName, DEVMODEW* input, DEVMODEW* output,
                                  LONG* size, DWORD mode) {
  return qv::ui::GuardedCall<BOOL>(FALSE, [&]() -> BOOL {
    switch (qv::ConvertJobSettings(input, output, size, mode)) {
      case qv::ConvertResult::Done:
        return TRUE;
      case qv::ConvertResult::FillDefaults:
        return qv::ui::WriteDriverDefaults(printerName, output);
      case qv::ConvertResult::Failed:
        return FALSE;
    }
    return FALSE;
  });
}
