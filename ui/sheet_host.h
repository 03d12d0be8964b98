// Whether a property-sheet host is available, and running a sheet through it.
//
// The host is a library of its own, loaded by name from the driver library directory when a
// sheet is to be shown and unloaded afterwards; it exports CommonPropertySheetUIW. Until it is
// installed no host is found and every sheet request fails as a missing host does.
#pragma once

#include "platform/sheets/compstui.h"

namespace qv::ui {

inline constexpr char kSheetHostLibrary[] = "libqv620sheets.so";

// Whether a host is there to show sheets (the library with its entry point, or a test host).
bool SheetHostAvailable();

// Runs the sheet that entry builds with param; stores the sheet's result. Returns the host's
// status, or −1 when the host library or its entry point is missing.
LONG RunCommonPropertySheet(HWND owner, PFNPROPSHEETUI entry, LPARAM param, DWORD* result);

// For tests: a host used instead of the library (null: back to the library).
void SetSheetHostForTesting(CommonPropertySheetUIWFn host);

}  // namespace qv::ui
