// The printer settings record (PrinterData) and its PrinterHT mirror in the printer's stored data.
#pragma once

#include <cstddef>
#include <optional>

#include "platform/base/wintypes.h"

namespace qv {

class Description;

inline constexpr WORD kPrinterSettingsVersion = 515;  // 0x203
inline constexpr WORD kPrinterSettingsSize = 32;
inline constexpr char16_t kPrinterDataValue[] = u"PrinterData";
inline constexpr char16_t kPrinterDataSizeValue[] = u"PrinterDataSize";
inline constexpr char16_t kPrinterHTValue[] = u"PrinterHT";

struct PrinterSettings {
  WORD version;
  WORD size;
  DWORD flags;  // bit 0: defaulted record; bit 1: mirrors PrinterHT
  BYTE reserved[20];
  WORD checksum;  // checksum of the printer description it was made for
  WORD reserved2;
};
static_assert(sizeof(PrinterSettings) == 32);
static_assert(offsetof(PrinterSettings, flags) == 4);
static_assert(offsetof(PrinterSettings, checksum) == 28);

// Stored record with the current description's checksum, or the default record when none is
// stored or it is unreadable. nullopt only when memory runs out.
std::optional<PrinterSettings> ReadPrinterSettings(HANDLE printer, const Description& description);
PrinterSettings DefaultPrinterSettings(HANDLE printer, const Description& description);
// Writes PrinterHT, PrinterDataSize and PrinterData; success when both of the last two succeed.
BOOL WritePrinterSettings(HANDLE printer, const PrinterSettings& settings, DWORD size);

}  // namespace qv
