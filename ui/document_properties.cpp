// The document settings entry points: the document sheet, its silent path and the two
// DocumentProperties forms.
#include <cstring>

#include "ui/copy_out.h"
#include "ui/description_cache.h"
#include "ui/entry_points.h"
#include "ui/export_guard.h"
#include "ui/sheet_host.h"
#include "ui/sheet_pages.h"
#include "ui/sheet_state.h"

namespace qv::ui {
namespace {

// Lets a caller fetch, merge or edit job settings, with or without a sheet. DocumentProperties
// packs its arguments into a header and either runs the sheet host, with DrvDocumentPropertySheets
// as the callback, or goes straight to SilentPath. Both routes build a SheetState from the input
// settings and copy the settings out if the mode asks for it. While a sheet is open, its state is
// kept in info->UserData from init to destroy.
constexpr ULONG_PTR kDocumentSheetIcon = 64082;
// DM_PROMPT selects the sheet and DM_COPY makes WantsOutput true, so accepted edits reach the
// output.
constexpr DWORD kAdvancedMode = DM_COPY | DM_PROMPT | 0x10;  // 0x10: DM_ADVANCED

// DM_PROMPT alone fails this test: the sheet is shown, but its edits are not written back.
bool WantsOutput(DWORD mode) { return (mode & (DM_UPDATE | DM_COPY)) != 0; }

LONG SilentPath(DOCUMENTPROPERTYHEADER* header) {
  if (!header) return -1;
  // Set ahead of the early returns, so a size query finds it in the header as well as in the
  // return value.
  header->cbOut = kJobSettingsSize;
  if (header->fMode == 0 || !header->pdmOut) return kJobSettingsSize;
  DescriptionCache& cache = TheDescriptionCache();
  SheetState* state = CreateSheetState(cache, header->hPrinter, header->pdmIn);
  if (!state) return -1;
  // A mode without either output bit still builds the state and returns 1, but writes nothing.
  if (WantsOutput(header->fMode)) CopyOutJobSettings(state->jobSettings, header->pdmIn, header->pdmOut);
  DestroySheetState(cache, state);
  return 1;
}

SheetState* StateOf(const PROPSHEETUI_INFO* info) {
  auto* state = reinterpret_cast<SheetState*>(info->UserData);
  return SheetStateValid(state) ? state : nullptr;
}

LONG DocumentSheet(PROPSHEETUI_INFO* info, LPARAM param) {
  // Without info there is no sheet, and param is itself the header. With info, the header comes
  // from lParamInit and param's meaning depends on the reason.
  if (!info) return SilentPath(reinterpret_cast<DOCUMENTPROPERTYHEADER*>(param));
  auto* header = reinterpret_cast<DOCUMENTPROPERTYHEADER*>(info->lParamInit);
  DescriptionCache& cache = TheDescriptionCache();
  if (info->Reason == PROPSHEETUI_REASON_INIT) {
    if (!header) return -1;
    SheetState* state = CreateSheetState(cache, header->hPrinter, header->pdmIn);
    if (!state) return -1;
    state->sheetCallback = info->pfnComPropSheet;
    state->sheetHandle = info->hComPropSheet;
    if (!AddSheetPages(*state, DocumentSheetPages())) {
      DestroySheetState(cache, state);
      return -1;
    }
    info->UserData = reinterpret_cast<ULONG_PTR>(state);
    info->Result = CPSUI_OK;
    return 1;
  }
  SheetState* state = StateOf(info);
  if (!state) return -1;
  switch (info->Reason) {
    case PROPSHEETUI_REASON_GET_INFO_HEADER: {
      auto* infoHeader = reinterpret_cast<PROPSHEETUI_INFO_HEADER*>(param);
      if (!infoHeader) return -1;
      infoHeader->Flags = PSUIHDRF_PROPTITLE;
      // A null header is refused just at init, so later reasons test it again.
      infoHeader->pTitle = header ? header->pszPrinterName : nullptr;
      infoHeader->hInst = cache.module();
      infoHeader->IconID = kDocumentSheetIcon;
      return 1;
    }
    case PROPSHEETUI_REASON_DESTROY:
      DestroySheetState(cache, state);
      info->UserData = 0;
      return 1;
    case PROPSHEETUI_REASON_SET_RESULT: {
      auto* result = reinterpret_cast<SETRESULT_INFO*>(param);
      if (!result) return -1;
      // Cancel leaves the caller's output untouched. The copy has to happen here, because the
      // destroy call releases the edited settings.
      if (result->Result == CPSUI_OK && header && WantsOutput(header->fMode)) {
        CopyOutJobSettings(state->jobSettings, header->pdmIn, header->pdmOut);
      }
      info->Result = static_cast<ULONG_PTR>(result->Result);
      return 1;
    }
    default:
      return -1;
  }
}

LONG DocumentProperties(HWND window, HANDLE printer, LPWSTR deviceName, DEVMODEW* output,
                        DEVMODEW* input, DWORD mode) {
  // A size query is answered before the printer is used or a state is built.
  if (mode == 0 || !output) return kJobSettingsSize;
  DOCUMENTPROPERTYHEADER header{};
  header.cbSize = sizeof(header);
  header.hPrinter = printer;
  header.pszPrinterName = deviceName;
  header.pdmIn = input;
  header.pdmOut = output;
  header.fMode = mode;
  LONG outcome;
  if (mode & DM_PROMPT) {
    DWORD result = 0;
    LONG status = RunCommonPropertySheet(window, &DrvDocumentPropertySheets,
                                         reinterpret_cast<LPARAM>(&header), &result);
    // A negative status means the sheet failed and its result is not used.
    outcome = status < 0 ? -1 : static_cast<LONG>(result);
  } else {
    outcome = SilentPath(&header);
  }
  // Sheet results become dialog button ids: CPSUI_OK (1) stays 1, and CPSUI_CANCEL (0) becomes 2.
  // SilentPath cannot return its size here, since mode 0 and a null output were turned away above.
  if (outcome > 0) return 1;   // IDOK
  if (outcome == 0) return 2;  // IDCANCEL
  return outcome;
}

}  // namespace
}  // namespace qv::ui

extern "C" LONG DrvDocumentPropertySheets(PROPSHEETUI_INFO* info, LPARAM param) {
  return qv::ui::GuardedCall<LONG>(-1, [&] { return qv::ui::DocumentSheet(info, param); });
}

extern "C" LONG DrvDocumentProperties(HWND window, HANDLE printer, LPWSTR deviceName,
                                      DEVMODEW* output, DEVMODEW* input, DWORD mode) {
  return qv::ui::GuardedCall<LONG>(-1, [&] {
    return qv::ui::DocumentProperties(window, printer, deviceName, output, input, mode);
  });
}

extern "C" LONG DrvAdvancedDocumentProperties(HWND window, HANDLE printer, LPWSTR deviceName,
                                              DEVMODEW* output, DEVMODEW* input) {
  // This form reports failure as 0, not -1.
  return qv::ui::GuardedCall<LONG>(0, [&]() -> LONG {
    if (!output) return qv::kJobSettingsSize;
    LONG result = qv::ui::DocumentProperties(window, printer, deviceName, output, input,
                                             qv::ui::kAdvancedMode);
    // Cancel (2) and errors (-1) both come out as 0.
    return result == 1 ? 1 : 0;
  });
}
