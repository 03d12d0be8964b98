// DrvUpgradePrinter: the printer settings record is brought up to date under the cache lock.
#include <mutex>

#include "platform/base/lasterror.h"
#include "platform/spooler/spooler.h"
#include "ui/description_cache.h"
#include "ui/entry_points.h"
#include "ui/export_guard.h"
#include "ui/printer_settings_update.h"

namespace qv::ui {
namespace {

BOOL UpgradePrinter(DWORD level, LPBYTE upgradeInfo) {
  const auto* info = reinterpret_cast<const DRIVER_UPGRADE_INFO_1*>(upgradeInfo);
  HANDLE printer = nullptr;
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  if (level != 1 || !info || !info->pPrinterName ||
      !OpenPrinterW(info->pPrinterName, &printer, &defaults)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  bool updated = false;
  {
    DescriptionCache& cache = TheDescriptionCache();
    std::lock_guard guard(cache.lock());  // held across the acquire and the release
    DescriptionLease description(cache, printer);
    if (description) updated = UpdatePrinterSettings(printer, *description);
  }
  ClosePrinter(printer);
  return updated ? TRUE : FALSE;
}

}  // namespace
}  // namespace qv::ui

extern "C" BOOL DrvUpgradePrinter(DWORD level, LPBYTE upgradeInfo) {
  return qv::ui::GuardedCall<BOOL>(FALSE, [&] { return qv::ui::UpgradePrinter(level, upgradeInfo); });
}
