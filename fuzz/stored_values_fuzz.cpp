// Fuzz target: the printer's stored values as their readers meet them. The input: which value
// (1 byte), its type (1 byte), then its bytes; the paper table and the printer settings are
// read after it is stored, and reading stores nothing.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "common/description.h"
#include "common/paper_table.h"
#include "common/printer_settings.h"
#include "platform/spooler/spooler.h"
#include "platform/testing/temp_store.h"

namespace {

std::vector<BYTE> StoredBytes(HANDLE printer, const char16_t* name) {
  DWORD needed = 0;
  BYTE probe[1];
  const DWORD probed = GetPrinterDataW(printer, name, nullptr, probe, 0, &needed);
  if (probed != ERROR_SUCCESS && probed != ERROR_MORE_DATA) return {};
  std::vector<BYTE> bytes(needed);
  if (GetPrinterDataW(printer, name, nullptr, bytes.data(), needed, &needed) != ERROR_SUCCESS) return {};
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qv;
  static testing::TempStore store;
  static const std::unique_ptr<Description> description = ParseDescription(QV_FUZZ_DESCRIPTION);
  if (!description) std::abort();
  if (size < 2) return 0;
  static constexpr const char16_t* kValues[] = {kLabelDataValue, kPrinterDataValue, kPrinterDataSizeValue};
  static constexpr DWORD kTypes[] = {REG_BINARY, REG_DWORD, REG_SZ};
  HANDLE printer = nullptr;
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  if (!OpenPrinterW(u"ZAM QV-620", &printer, &defaults)) std::abort();
  SetPrinterDataW(printer, kValues[data[0] % 3], kTypes[data[1] % 3], const_cast<BYTE*>(data + 2), static_cast<DWORD>(size - 2));
  std::vector<std::vector<BYTE>> before;
  for (const char16_t* name : kValues) before.push_back(StoredBytes(printer, name));
  if (const auto table = ReadPaperTable(printer)) {
    if (table->count() == 0) std::abort();
  }
  ReadPrinterSettings(printer, *description);
  for (std::size_t i = 0; i < std::size(kValues); ++i) {
    if (StoredBytes(printer, kValues[i]) != before[i]) std::abort();
  }
  ClosePrinter(printer);
  return 0;
}
