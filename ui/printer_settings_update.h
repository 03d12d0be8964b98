// Bringing a printer's stored settings record up to date: records of an older version are
// rebuilt in the current 32-byte layout, and the record (with PrinterHT) is stored again.
#pragma once

#include <optional>
#include <span>

#include "common/printer_settings.h"

namespace qv::ui {

// An older record (version below 515) rebuilt: zeros, then its bytes as read (at most its size
// field and at most 32), then version 515 and size 32. As read, its checksum field is the
// current description's checksum. Nothing for a current record or too few bytes.
std::optional<PrinterSettings> RebuildOlderPrinterSettings(std::span<const BYTE> stored,
                                                           WORD descriptionChecksum);

// Reads the record (its defaults when none is stored), rebuilds an older one and stores it.
// False only when no record can be produced.
bool UpdatePrinterSettings(HANDLE printer, const Description& description);

}  // namespace qv::ui
