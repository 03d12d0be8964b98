// Rebuilding and storing the printer settings record.
#include "ui/printer_settings_update.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "common/description.h"
#include "platform/base/little_endian.h"
#include "platform/spooler/spooler.h"
#include "platform/spooler/store_transaction.h"

namespace qv::ui {
namespace {

// A stored size beyond this is damage, not a record, and is read as no record.
constexpr DWORD kLargestStoredRecord = 64 * 1024;
constexpr std::size_t kChecksumOffset = offsetof(PrinterSettings, checksum);

WORD WordAt(std::span<const BYTE> bytes, std::size_t offset) { return le::Read16(bytes.data() + offset); }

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

std::optional<PrinterSettings> RebuildOlderPrinterSettings(std::span<const BYTE> stored,
                                                           WORD descriptionChecksum) {
  if (stored.size() < 4 || WordAt(stored, 0) >= kPrinterSettingsVersion) return std::nullopt;
  // The record as the reader gives it: the stored bytes with this description's checksum.
  BYTE asRead[kPrinterSettingsSize] = {};
  std::memcpy(asRead, stored.data(), std::min<std::size_t>(stored.size(), kPrinterSettingsSize));
  asRead[kChecksumOffset] = static_cast<BYTE>(descriptionChecksum);
  asRead[kChecksumOffset + 1] = static_cast<BYTE>(descriptionChecksum >> 8);
  std::size_t count = std::min<std::size_t>({WordAt(stored, 2), kPrinterSettingsSize, stored.size()});
  BYTE bytes[kPrinterSettingsSize] = {};
  std::memcpy(bytes, asRead, count);
  PrinterSettings record;
  std::memcpy(&record, bytes, sizeof(record));
  record.version = kPrinterSettingsVersion;
  record.size = kPrinterSettingsSize;
  return record;
}

bool UpdatePrinterSettings(HANDLE printer, const Description& description) {
  // Read and stored back as one edit, so that another program's store in between is not lost.
  spooler::StoreTransaction edit;
  // An older record may be shorter than the current one, which the common reader would
  // replace by the defaults; it is read raw here so that its own bytes are kept.
  std::optional<PrinterSettings> record =
      RebuildOlderPrinterSettings(ReadStoredRecord(printer), description.checksum());
  if (!record) record = ReadPrinterSettings(printer, description);
  if (!record) return false;
  WritePrinterSettings(printer, *record, kPrinterSettingsSize);
  return edit.Commit() == ERROR_SUCCESS;
}

}  // namespace qv::ui
