// DrvPrinterEvent: a newly initialised printer gets a current settings record and a paper
// table; a cache refresh copies the table as the spooler itself.
#include <new>

#include "common/paper_table.h"
#include "platform/spooler/spooler.h"
#include "ui/description_cache.h"
#include "ui/entry_points.h"
#include "ui/export_guard.h"
#include "ui/printer_info.h"
#include "ui/printer_settings_update.h"

namespace qv::ui {
namespace {

constexpr char16_t kLabelDataSizeValue[] = u"LabelDataSize";

// Stores the printer's paper table (the stored one or the built-in papers) unless a
// LabelDataSize value says otherwise. False when the printer or its table cannot be read.
bool StorePaperTable(HANDLE printer) {
  DWORD size = 0;
  DWORD needed = 0;
  if (GetPrinterDataW(printer, kLabelDataSizeValue, nullptr, reinterpret_cast<BYTE*>(&size),
                      sizeof(size), &needed) == ERROR_SUCCESS) {
    return true;
  }
  if (!ReadPrinterInfo2(printer)) return false;
  auto table = ReadPaperTable(printer);
  if (!table) return false;
  WritePaperTable(printer, *table);
  return true;
}

BOOL PrinterEvent(LPWSTR printerName, int event) {
  HANDLE token = nullptr;
  HANDLE printer = nullptr;
  bool opened = false;
  if (event == PRINTER_EVENT_INITIALIZE) {
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    opened = OpenPrinterW(printerName, &printer, &defaults) != FALSE;
  } else if (event == PRINTER_EVENT_CACHE_REFRESH) {
    token = RevertToPrinterSelf();
    opened = OpenPrinterW(printerName, &printer, nullptr) != FALSE;
  } else {
    return TRUE;
  }
  bool ok = true;
  if (opened) {
    try {
      {
        DescriptionLease description(TheDescriptionCache(), printer);
        if (description && event == PRINTER_EVENT_INITIALIZE) UpdatePrinterSettings(printer, *description);
      }
      ok = StorePaperTable(printer);
    } catch (const std::bad_alloc&) {
      ok = false;  // the printer is still closed and the client's identity taken again
    }
    ClosePrinter(printer);
  }
  if (event == PRINTER_EVENT_CACHE_REFRESH) ImpersonatePrinterClient(token);
  return ok ? TRUE : FALSE;
}

}  // namespace
}  // namespace qv::ui

extern "C" BOOL DrvPrinterEvent(LPWSTR printerName, int event, DWORD, LPARAM) {
  return qv::ui::GuardedCall<BOOL>(FALSE, [&] { return qv::ui::PrinterEvent(printerName, event); });
}
