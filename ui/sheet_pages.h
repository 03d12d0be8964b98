// The pages the library adds to its sheets, in order, and adding them through the sheet
// callback.
#pragma once

#include <span>

#include "platform/sheets/compstui.h"

namespace qv::ui {

struct SheetState;

struct PageEntry {
  int dialogId;
  DWORD flags;
};

// Print settings, print quality, colour settings, version information.
std::span<const PageEntry> DocumentSheetPages();
// Paper settings (starts the tool), version information.
std::span<const PageEntry> DeviceSheetPages();

// The dialog procedure of a page: the widget library's (see widget_library.h).
DLGPROC PageProcedure(int dialogId);

// Adds the pages in order through the state's sheet callback, each with the state as its
// parameter; the handles of the first three are kept in the state. False when one fails.
bool AddSheetPages(SheetState& state, std::span<const PageEntry> pages);

// The version page: static texts only; answers TRUE to WM_INITDIALOG, FALSE otherwise.
INT_PTR VersionPageProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace qv::ui
