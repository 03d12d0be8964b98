// The printer settings record (PrinterData) read, defaulted and written through the spooler.
#include "common/printer_settings.h"

#include <cstring>
#include <new>
#include <vector>

#include "common/description.h"
#include "platform/base/little_endian.h"
#include "platform/spooler/spooler.h"

namespace qv {
namespace {

constexpr DWORD kDefaultedFlag = 0x1;
constexpr DWORD kHalftoneFlag = 0x2;  // mirrored in PrinterHT
// A stored size beyond this is damage, not a record: it is read like a missing record
// instead of being taken as an allocation request.
constexpr DWORD kLargestStoredRecord = 64 * 1024;

bool ReadHalftoneValue(HANDLE printer) {
  BYTE value[4] = {};
  DWORD needed = 0;
  if (GetPrinterDataW(printer, kPrinterHTValue, nullptr, value, sizeof value, &needed) !=
      ERROR_SUCCESS)
    return false;
  DWORD number = 0;
  std::memcpy(&number, value, sizeof number);
  return number != 0;
}

}  // namespace

PrinterSettings DefaultPrinterSettings(HANDLE printer, const Description& description) {
  PrinterSettings settings{};
  settings.version = kPrinterSettingsVersion;
  settings.size = kPrinterSettingsSize;
  settings.flags = kDefaultedFlag | (ReadHalftoneValue(printer) ? kHalftoneFlag : 0);
  settings.checksum = description.checksum();
  return settings;
}

std::optional<PrinterSettings> ReadPrinterSettings(HANDLE printer, const Description& description) {
  try {
    BYTE sizeBytes[4] = {};
    DWORD needed = 0;
    if (GetPrinterDataW(printer, kPrinterDataSizeValue, nullptr, sizeBytes, sizeof sizeBytes,
                        &needed) != ERROR_SUCCESS)
      return DefaultPrinterSettings(printer, description);
    DWORD size = 0;
    std::memcpy(&size, sizeBytes, sizeof size);
    if (size < sizeof(PrinterSettings) || size > kLargestStoredRecord)
      return DefaultPrinterSettings(printer, description);

    std::vector<BYTE> record(size);
    DWORD read = 0;
    // The spooler reports the stored length; an empty or short record is no record.
    if (GetPrinterDataW(printer, kPrinterDataValue, nullptr, record.data(), size, &read) !=
            ERROR_SUCCESS ||
        read < sizeof(PrinterSettings))
      return DefaultPrinterSettings(printer, description);

    // The record layout is asserted byte for byte in its header.
    PrinterSettings settings;
    std::memcpy(&settings, record.data(), sizeof settings);
    // Settings made for another description get this one's checksum; only a write stores it.
    settings.checksum = description.checksum();
    return settings;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

BOOL WritePrinterSettings(HANDLE printer, const PrinterSettings& settings, DWORD size) {
  if (printer == nullptr) return FALSE;
  const BYTE halftone[4] = {static_cast<BYTE>((settings.flags & kHalftoneFlag) ? 1 : 0), 0, 0, 0};
  SetPrinterDataW(printer, kPrinterHTValue, REG_BINARY, halftone, sizeof halftone);

  // The record has 32 bytes; a larger size would store bytes from beyond it.
  const DWORD bytes = size < sizeof settings ? size : static_cast<DWORD>(sizeof settings);
  BYTE sizeValue[4];
  le::Write32(sizeValue, bytes);
  const bool sizeWritten =
      SetPrinterDataW(printer, kPrinterDataSizeValue, REG_DWORD, sizeValue, sizeof sizeValue) ==
      ERROR_SUCCESS;
  const bool recordWritten =
      SetPrinterDataW(printer, kPrinterDataValue, REG_BINARY,
                      reinterpret_cast<const BYTE*>(&settings), bytes) == ERROR_SUCCESS;
  return sizeWritten && recordWritten ? TRUE : FALSE;
}

}  // namespace qv
