// Reading and writing a printer's paper table (LabelData) through the spooler.
#include <algorithm>
#include <new>

#include "common/paper_table.h"
#include "platform/spooler/spooler.h"

namespace qv {

std::optional<PaperTable> ReadPaperTable(HANDLE printer) {
  try {
    // The first read only learns the size: any real table is larger than this buffer.
    BYTE probe[4] = {};
    DWORD needed = 0;
    const DWORD probeResult =
        GetPrinterDataW(printer, kLabelDataValue, nullptr, probe, sizeof probe, &needed);
    if (probeResult != ERROR_SUCCESS && needed > sizeof probe) {
      std::vector<BYTE> value(needed);
      DWORD read = 0;
      if (GetPrinterDataW(printer, kLabelDataValue, nullptr, value.data(), needed, &read) ==
          ERROR_SUCCESS) {
        // Trust a reported length only when it is shorter (the value changed in between).
        if (read != 0 && read < value.size()) value.resize(read);
        if (auto table = PaperTable::FromLabelData(value)) return table;
      }
    }
    return PaperTable::BuiltIn();
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

BOOL WritePaperTable(HANDLE printer, const PaperTable& table) {
  if (printer == nullptr) return FALSE;
  const std::vector<BYTE> bytes = table.toLabelData();
  // A failed store is not reported: readers fall back to what is stored or the built-in table.
  SetPrinterDataW(printer, kLabelDataValue, REG_BINARY, bytes.data(),
                  static_cast<DWORD>(bytes.size()));
  return TRUE;
}

}  // namespace qv
