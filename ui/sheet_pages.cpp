// The sheets' page lists and the version page.
#include "ui/sheet_pages.h"

#include "ui/description_cache.h"
#include "ui/sheet_state.h"
#include "ui/strings.h"
#include "ui/widget_library.h"

namespace qv::ui {
namespace {

// Holds the two fixed page lists and hands either one to the sheet callback, one property-sheet
// page per entry. Title and dialog procedure are chosen by dialog number. Each page carries a
// pointer to the sheet state, so the state must outlive the pages.
constexpr PageEntry kDocumentPages[] = {
    {kDialogPrintSettings, PSP_HASHELP},
    {kDialogPrintQuality, PSP_HASHELP},
    {kDialogColourSettings, PSP_HASHELP},
    {kDialogVersion, 0},
};

constexpr PageEntry kDevicePages[] = {
    {kDialogPaperSettings, 0},
    {kDialogVersion, 0},
};

}  // namespace

std::span<const PageEntry> DocumentSheetPages() { return kDocumentPages; }
std::span<const PageEntry> DeviceSheetPages() { return kDevicePages; }

INT_PTR VersionPageProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  WidgetPageProcedure(dialog, message, wParam, lParam);  // puts up the texts
  // The widget procedure's own answer is dropped. TRUE to WM_INITDIALOG lets the dialog manager
  // set the default focus.
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

DLGPROC PageProcedure(int dialogId) {
  if (dialogId == kDialogVersion) return &VersionPageProcedure;
  return &WidgetPageProcedure;
}

bool AddSheetPages(SheetState& state, std::span<const PageEntry> pages) {
  if (!state.sheetCallback) return false;
  std::size_t kept = 0;
  for (const PageEntry& entry : pages) {
    std::u16string_view title = PageTitle(entry.dialogId);
    PROPSHEETPAGEW page{};
    page.dwSize = sizeof(page);
    page.dwFlags = entry.flags;
    page.hInstance = TheDescriptionCache().module();
    page.dialogId = entry.dialogId;
    page.pszTitle = title.data();  // the table's texts are NUL-terminated literals
    page.pfnDlgProc = PageProcedure(entry.dialogId);
    page.lParam = reinterpret_cast<LPARAM>(&state);
    LONG_PTR handle = state.sheetCallback(state.sheetHandle, CPSFUNC_ADD_PROPSHEETPAGEW,
                                          reinterpret_cast<LPARAM>(&page), 0);
    if (handle == 0) return false;
    // There is room for three handles: of the four document pages the version page's handle is not
    // kept, while the two device pages fill slots 0 and 1.
    if (kept < std::size(state.pages)) state.pages[kept++] = handle;
  }
  return true;
}

}  // namespace qv::ui
