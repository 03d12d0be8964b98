// Storing a changed paper into the printer's table and its default job settings.
#include "ui/register_paper.h"

#include <cstring>

#include "common/job_settings.h"
#include "common/paper_table.h"
#include "platform/spooler/scoped_printer.h"
#include "platform/spooler/spooler.h"
#include "platform/windows/windows.h"
#include "ui/printer_info.h"
#include "ui/sheet_state.h"

namespace qv::ui {
namespace {

// Opens the printer for administration, with raw data.
ScopedPrinter OpenForAdministration(const char16_t* name) {
  char16_t raw[] = u"RAW";
  PRINTER_DEFAULTSW defaults{raw, nullptr, PRINTER_ACCESS_ADMINISTER};
  HANDLE handle = nullptr;
  if (!name || !OpenPrinterW(name, &handle, &defaults)) handle = nullptr;
  return ScopedPrinter(handle);
}

// The paper copy inside stored default settings, or null when their private part is too short.
BYTE* PaperCopyOf(DEVMODEW* settings) {
  if (settings->dmDriverExtra < kPrivateSettingsSize) return nullptr;
  BYTE* priv = PrivatePartOf(settings);
  return priv ? priv + offsetof(PrivateSettings, paper) : nullptr;
}

}  // namespace

bool RegisterPaper(SheetState& state) {
  const int index = state.selectedPaperIndex;
  if (index < 0 || index >= static_cast<int>(state.papers.size())) return false;
  state.papers[index] = state.jobSettings.priv.paper;

  auto info = ReadPrinterInfo2(state.printer);
  if (!info) return false;
  auto* printerInfo = reinterpret_cast<PRINTER_INFO_2W*>(info->data());
  ScopedPrinter admin = OpenForAdministration(printerInfo->pPrinterName);
  if (!admin.get()) return false;

  const std::vector<BYTE> table = state.paperTable().toLabelData();
  if (SetPrinterDataW(admin.get(), kLabelDataValue, REG_BINARY, table.data(), static_cast<DWORD>(table.size())) !=
      ERROR_SUCCESS) {
    return false;
  }

  DEVMODEW* defaults = printerInfo->pDevMode;
  if (defaults && defaults->dmPaperSize == kFirstPaperNumber + index) {
    if (BYTE* copy = PaperCopyOf(defaults)) {
      std::memcpy(copy, &state.papers[index], sizeof(PaperRecord));
      // Stored through the handle opened for administration: the sheet's own handle may only
      // have been opened for printing, and the defaults must follow the table.
      if (SetPrinterW(admin.get(), 2, info->data(), 0)) {
        SendMessageTimeoutW(HWND_BROADCAST, WM_DEVMODECHANGE, 0, reinterpret_cast<LPARAM>(printerInfo->pPrinterName),
                            SMTO_NORMAL, 1000, nullptr);
      }
    }
  }
  return true;
}

}  // namespace qv::ui
