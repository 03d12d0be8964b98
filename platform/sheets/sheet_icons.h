// The host's own icons for the sheets' title bars, by the identifiers drivers ask for.
#pragma once

#include <QIcon>

#include "platform/sheets/compstui.h"

namespace qv::sheets {

inline constexpr ULONG_PTR kDocumentSheetIconId = 64082;  // a page leaving a printer
inline constexpr ULONG_PTR kDeviceSheetIconId = 64062;    // a printer

// The icon for an identifier; a printer for any other.
QIcon SheetIcon(ULONG_PTR id);

}  // namespace qv::sheets
