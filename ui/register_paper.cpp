// Storing a changed paper into the printer's table and its default job settings.
#include "ui/register_paper.h"

#include <cstring>

#include "common/job_settings.h"
#include "common/paper_table.h"
#include "platform/spooler/scoped_printer.h"
#include "platform/spooler/spooler.h"
#include "platform/spooler/store_transaction.h"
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

  // The stored table, not the sheet's copy of it, is changed and stored in one transaction:
  // papers another program stored since the sheet read its table stay.
  qv::spooler::StoreTransaction transaction;
  auto info = ReadPrinterInfo2(state.printer);
  if (!info) return false;
  auto* printerInfo = reinterpret_cast<PRINTER_INFO_2W*>(info->data());
  ScopedPrinter admin = OpenForAdministration(printerInfo->pPrinterName);
  if (!admin.get()) return false;

  std::optional<PaperTable> stored = ReadPaperTable(admin.get());
  if (!stored || index >= static_cast<int>(stored->records().size())) return false;
  std::vector<PaperRecord> records = stored->records();
  records[index] = state.papers[index];
  const std::vector<BYTE> table = PaperTable(records).toLabelData();
  if (SetPrinterDataW(admin.get(), kLabelDataValue, REG_BINARY, table.data(), static_cast<DWORD>(table.size())) !=
      ERROR_SUCCESS) {
    return false;
  }

  DEVMODEW* defaults = printerInfo->pDevMode;
  if (defaults && defaults->dmPaperSize == kFirstPaperNumber + index) {
    if (BYTE* copy = PaperCopyOf(defaults)) {
      std::memcpy(copy, &records[index], sizeof(PaperRecord));
      // Stored through the handle opened for administration: the sheet's own handle may only
      // have been opened for printing, and the defaults must follow the table.
      if (SetPrinterW(admin.get(), 2, info->data(), 0)) {
        // Told once other programs can read it.
        qv::spooler::AfterCommit([name = std::u16string(printerInfo->pPrinterName)] {
          SendMessageTimeoutW(HWND_BROADCAST, WM_DEVMODECHANGE, 0, reinterpret_cast<LPARAM>(name.c_str()),
                              SMTO_NORMAL, 1000, nullptr);
        });
      }
    }
  }
  // The sheet keeps its own list (its pages show that many papers); the next registration
  // again starts from the stored table.
  return transaction.Commit() == ERROR_SUCCESS;
}

}  // namespace qv::ui
