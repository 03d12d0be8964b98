// Rebuilding and storing the printer settings record.
#include "ui/printer_settings_update.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/spooler/spooler.h"

namespace qv::ui {
namespace {

// A stored size beyond this is damage, not a record, and is read as no record.
constexpr DWORD kLargestStoredRecord = 64 * 1024;

WORD WordAt(std::span<const BYTE> bytes, std::size_t offset) {
  return static_cast<WORD>(bytes[offset] | (bytes[offset + 1] << 8));
}

// The stored PrinterData bytes as PrinterDataSize gives them; empty when none can be read.
std::vector<BYTE> ReadStoredRecord(HANDLE printer) {
  DWORD size = 0;
  DWORD needed = 0;
  if (GetPrinterDataW(printer, kPrinterDataSizeValue, nullptr, reinterpret_cast<BYTE*>(&size),
                      sizeof(size), &needed) != ERROR_SUCCESS ||
      size == 0 || size > kLargestStoredRecord) {
    return {};
  }
  std::vector<BYTE> bytes(size);
  if (GetPrinterDataW(printer, kPrinterDataValue, nullptr, bytes.data(), size, &needed) !=
      ERROR_SUCCESS) {
    return {};
  }
  if (needed != 0 && needed < size) bytes.resize(needed);
  return bytes;
}

}  // namespace

std::optional<PrinterSettings> RebuildOlderPrinterSettings(std::span<const BYTE> stored) {
  if (stored.size() < 4 || WordAt(stored, 0) >= kPrinterSettingsVersion) return std::nullopt;
  std::size_t count = std::min<std::size_t>({WordAt(stored, 2), kPrinterSettingsSize, stored.size()});
  BYTE bytes[kPrinterSettingsSize] = {};
  std::memcpy(bytes, stored.data(), count);
  PrinterSettings record;
  std::memcpy(&record, bytes, sizeof(record));
  record.version = kPrinterSettingsVersion;
  record.size = kPrinterSettingsSize;
  return record;
}

bool UpdatePrinterSettings(HANDLE printer, const Description& description) {
  // An older record may be shorter than the current one, which the common reader would
  // replace by the defaults; it is read raw here so that its own bytes are kept.
  std::optional<PrinterSettings> record = RebuildOlderPrinterSettings(ReadStoredRecord(printer));
  if (!record) record = ReadPrinterSettings(printer, description);
  if (!record) return false;
  WritePrinterSettings(printer, *record, kPrinterSettingsSize);
  return true;
}

}  // namespace qv::ui
