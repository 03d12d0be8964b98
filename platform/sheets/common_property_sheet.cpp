// CommonPropertySheetUIW: runs the sheet a driver's entry point builds, modally, and reports
// its result; and tells the program's listener of results applied while the sheet is open.
#include <QApplication>
#include <QString>

#include "platform/sheets/application_scope.h"
#include "platform/sheets/compstui.h"
#include "platform/sheets/property_sheet_dialog.h"
#include "platform/sheets/sheet_icons.h"

namespace qv::sheets {
namespace {

// The program's listener for results applied while a sheet is open (one per process; the
// sheets run on the program's one GUI thread).
SheetAppliedListener g_appliedListener = nullptr;
void* g_appliedContext = nullptr;

// Appended to the title when the entry asks for a properties title.
constexpr char16_t kPropertiesSuffix[] = u"のプロパティ";

// One sheet being run: the entry's information block and the dialog the pages go into.
struct SheetRun {
  PFNPROPSHEETUI entry = nullptr;
  PROPSHEETUI_INFO info{};
  PropertySheetDialog* dialog = nullptr;
};

LONG_PTR SheetCallback(HANDLE sheet, UINT function, LPARAM param1, LPARAM param2) {
  auto* run = static_cast<SheetRun*>(sheet);
  if (!run) return 0;
  switch (function) {
    case CPSFUNC_ADD_PROPSHEETPAGEW: {
      const auto* page = reinterpret_cast<const PROPSHEETPAGEW*>(param1);
      if (!page || !run->dialog) return 0;
      return run->dialog->addPage(*page);
    }
    case CPSFUNC_SET_RESULT: {
      // A page reports a result for the whole sheet: the entry hears it as SET_RESULT.
      SETRESULT_INFO result{};
      result.cbSize = sizeof(result);
      result.hSetResult = reinterpret_cast<HANDLE>(param1);
      result.Result = static_cast<LRESULT>(param2);
      run->info.Reason = PROPSHEETUI_REASON_SET_RESULT;
      const LONG status = run->entry(&run->info, reinterpret_cast<LPARAM>(&result));
      if (status > 0 && result.Result == CPSUI_OK && g_appliedListener) g_appliedListener(g_appliedContext);
      return status;
    }
    default:
      return 0;
  }
}

QString Text(LPCWSTR text) {
  if (!text) return {};
  qsizetype length = 0;
  while (text[length]) ++length;
  return QString::fromUtf16(text, length);
}

LONG Run(PFNPROPSHEETUI entry, LPARAM param, DWORD* result) {
  ApplicationScope application;
  if (!application.ready()) return -1;

  SheetRun run;
  run.entry = entry;
  run.info.cbSize = sizeof(run.info);
  run.info.hComPropSheet = &run;
  run.info.pfnComPropSheet = &SheetCallback;
  run.info.lParamInit = param;
  auto dialog = std::make_unique<PropertySheetDialog>();
  run.dialog = dialog.get();

  run.info.Reason = PROPSHEETUI_REASON_INIT;
  if (entry(&run.info, 0) <= 0) return -1;

  PROPSHEETUI_INFO_HEADER header{};
  header.cbSize = sizeof(header);
  run.info.Reason = PROPSHEETUI_REASON_GET_INFO_HEADER;
  if (entry(&run.info, reinterpret_cast<LPARAM>(&header)) > 0) {
    QString title = Text(header.pTitle);
    if (header.Flags & PSUIHDRF_PROPTITLE) title += QString::fromUtf16(kPropertiesSuffix);
    dialog->setWindowTitle(title);
    dialog->setWindowIcon(SheetIcon(header.IconID));
  }
  dialog->build(!(header.Flags & PSUIHDRF_NOAPPLYNOW));
  dialog->exec();
  const bool ok = dialog->acceptedWithOk();
  // The pages go before the entry hears DESTROY: their procedures may live in a library the
  // entry unloads then.
  dialog.reset();
  run.dialog = nullptr;

  const ULONG_PTR sheetResult = run.info.Result;
  run.info.Reason = PROPSHEETUI_REASON_DESTROY;
  entry(&run.info, 0);
  if (result) *result = ok ? static_cast<DWORD>(sheetResult) : static_cast<DWORD>(CPSUI_CANCEL);
  return ok ? CPSUI_OK : CPSUI_CANCEL;
}

}  // namespace
}  // namespace qv::sheets

extern "C" void QvSetSheetAppliedListener(SheetAppliedListener listener, void* context) {
  qv::sheets::g_appliedListener = listener;
  qv::sheets::g_appliedContext = listener ? context : nullptr;
}

extern "C" LONG CommonPropertySheetUIW(
    HWND, PFNPROPSHEETUI entry, LPARAM param, DWORD* result) {
  if (!entry) return -1;
  try {
    return qv::sheets::Run(entry, param, result);
  } catch (...) {
    return -1;
  }
}
