// DrvDevicePropertySheets: the printer's own sheet with the paper settings page and the
// version page.
#include "ui/description_cache.h"
#include "ui/entry_points.h"
#include "ui/export_guard.h"
#include "ui/sheet_pages.h"
#include "ui/sheet_state.h"

namespace qv::ui {
namespace {

// Answers the sheet host's calls for the printer's own property sheet, returning 1 for a handled
// reason and -1 for a failure or a reason it does not know. The init call builds a SheetState and
// leaves its pointer in info->UserData; later calls take it back from there, so init has to come
// first. The destroy call releases it.
constexpr ULONG_PTR kDeviceSheetIcon = 64062;

LONG DeviceSheet(PROPSHEETUI_INFO* info, LPARAM param) {
  if (!info) return -1;
  auto* header = reinterpret_cast<DEVICEPROPERTYHEADER*>(info->lParamInit);
  if (!header) return -1;
  DescriptionCache& cache = TheDescriptionCache();
  if (info->Reason == PROPSHEETUI_REASON_INIT) {
    SheetState* state = CreateSheetState(cache, header->hPrinter, nullptr);
    if (!state) return -1;
    // AddSheetPages is given just the state and the page list, so the host's callback and handle
    // go into the state first.
    state->sheetCallback = info->pfnComPropSheet;
    state->sheetHandle = info->hComPropSheet;
    if (!AddSheetPages(*state, DeviceSheetPages())) {
      // UserData is not set yet, so no later destroy call could find this state to release it.
      DestroySheetState(cache, state);
      return -1;
    }
    info->UserData = reinterpret_cast<ULONG_PTR>(state);
    // Cancel stands as the result until a SET_RESULT call replaces it.
    info->Result = CPSUI_CANCEL;
    return 1;
  }
  auto* state = reinterpret_cast<SheetState*>(info->UserData);
  if (!SheetStateValid(state)) return -1;
  switch (info->Reason) {
    case PROPSHEETUI_REASON_GET_INFO_HEADER: {
      auto* infoHeader = reinterpret_cast<PROPSHEETUI_INFO_HEADER*>(param);
      if (!infoHeader) return -1;
      infoHeader->Flags = PSUIHDRF_PROPTITLE | PSUIHDRF_NOAPPLYNOW;
      infoHeader->pTitle = header->pszPrinterName;
      infoHeader->hInst = cache.module();
      infoHeader->IconID = kDeviceSheetIcon;
      return 1;
    }
    case PROPSHEETUI_REASON_DESTROY:
      DestroySheetState(cache, state);
      info->UserData = 0;
      return 1;
    case PROPSHEETUI_REASON_SET_RESULT: {
      auto* result = reinterpret_cast<SETRESULT_INFO*>(param);
      if (!result) return -1;
      info->Result = static_cast<ULONG_PTR>(result->Result);
      return 1;
    }
    default:
      return -1;
  }
}

}  // namespace
}  // namespace qv::ui

extern "C" LONG DrvDevicePropertySheets(PROPSHEETUI_INFO* info, LPARAM param) {
  return qv::ui::GuardedCall<LONG>(-1, [&] { return qv::ui::DeviceSheet(info, param); });
}
