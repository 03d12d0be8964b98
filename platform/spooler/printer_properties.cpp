// The sheets the spooler shows for a printer: its own properties (DrvDevicePropertySheets) and
// its printing preferences (DrvDocumentPropertySheets over its default job settings), built by
// its user-interface library and shown by the property-sheet host.
#include <dlfcn.h>

#include <functional>
#include <string>
#include <type_traits>

#include "platform/base/lasterror.h"
#include "platform/sheets/compstui.h"
#include "platform/spooler/driver_library_path.h"
#include "platform/spooler/printer_handle.h"
#include "platform/spooler/spooler.h"
#include "platform/spooler/spooler_text.h"

namespace qv::spooler {
namespace {

constexpr char kDrvDevicePropertySheetsName[] = "DrvDevicePropertySheets";
constexpr char kDrvDocumentPropertySheetsName[] = "DrvDocumentPropertySheets";
constexpr char kSheetHostLibrary[] = "libqv620sheets.so";
// The spooler's own title of a printer's printing preferences, after the printer's name.
constexpr char16_t kPreferencesSuffix[] = u" 印刷設定";

// Runs the sheet entry entryName of the printer's user-interface library in the host; makeParam
// gives the parameter for the printer's name and may put an entry of its own in front of the
// driver's. Status of the host, −1 when a part is missing.
LONG RunDriverSheet(HWND window, HANDLE printer, const char* entryName,
                    const std::function<LPARAM(PFNPROPSHEETUI& entry, std::u16string& name)>& makeParam,
                    DWORD* result) {
  auto handle = LookUpHandle(printer);
  if (!handle) {
    SetLastError(ERROR_INVALID_HANDLE);
    return -1;
  }
  std::optional<PrinterRecord> record;
  auto store = OpenStoreFor(*handle, &record);
  if (!store) return -1;
  auto driver = store->FindDriver(record->driver);
  if (!driver) {
    SetLastError(ERROR_UNKNOWN_PRINTER_DRIVER);
    return -1;
  }
  // The driver library stays loaded for the life of the process, as for the other calls.
  const std::optional<std::string> path = store->ResolveLibrary(driver->configFile);
  if (!path) {
    SetLastError(kLibraryOutsideInstallation);
    return -1;
  }
  void* library = dlopen(path->c_str(), RTLD_NOW | RTLD_LOCAL);
  auto entry = library ? reinterpret_cast<PFNPROPSHEETUI>(dlsym(library, entryName)) : nullptr;
  void* host = dlopen((LibraryDirectory() + "/" + kSheetHostLibrary).c_str(), RTLD_NOW | RTLD_LOCAL);
  auto run = host ? reinterpret_cast<CommonPropertySheetUIWFn>(dlsym(host, kCommonPropertySheetUIWName)) : nullptr;
  if (!entry || !run) {
    if (host) dlclose(host);
    SetLastError(entry ? ERROR_MOD_NOT_FOUND : ERROR_PROC_NOT_FOUND);
    return -1;
  }
  std::u16string name = WideFromUtf8(record->name);
  const LPARAM param = makeParam(entry, name);
  const LONG status = run(window, entry, param, result);
  dlclose(host);
  return status;
}

// The printing preferences sheet: the driver's document sheet, titled by the spooler. The
// driver reads the parameter as its header, so the header comes first.
struct PreferencesSheet {
  DOCUMENTPROPERTYHEADER header{};
  PFNPROPSHEETUI driverEntry = nullptr;
  const char16_t* title = nullptr;
  bool applied = false;  // a page reported OK (Apply): the output holds the settings it applied
};
static_assert(std::is_standard_layout_v<PreferencesSheet>);

LONG PreferencesEntry(PROPSHEETUI_INFO* info, LPARAM param) {
  if (!info) return -1;
  auto* sheet = reinterpret_cast<PreferencesSheet*>(info->lParamInit);
  const LONG status = sheet->driverEntry(info, param);
  if (info->Reason == PROPSHEETUI_REASON_SET_RESULT && status > 0 && param != 0 &&
      reinterpret_cast<const SETRESULT_INFO*>(param)->Result == CPSUI_OK)
    sheet->applied = true;
  if (info->Reason == PROPSHEETUI_REASON_GET_INFO_HEADER && status > 0 && param != 0) {
    auto* header = reinterpret_cast<PROPSHEETUI_INFO_HEADER*>(param);
    header->Flags &= static_cast<WORD>(~PSUIHDRF_PROPTITLE);
    header->pTitle = sheet->title;
  }
  return status;
}

}  // namespace
}  // namespace qv::spooler

extern "C" BOOL PrinterProperties(HWND window, HANDLE printer) {
  using namespace qv::spooler;
  DEVICEPROPERTYHEADER header{};
  DWORD result = 0;
  const LONG status = RunDriverSheet(
      window, printer, kDrvDevicePropertySheetsName,
      [&](PFNPROPSHEETUI&, std::u16string& name) {
        header.cbSize = sizeof(header);
        header.hPrinter = printer;
        header.pszPrinterName = name.data();
        return reinterpret_cast<LPARAM>(&header);
      },
      &result);
  return status >= 0 ? TRUE : FALSE;
}

extern "C" LONG PrintingPreferencesW(HWND window, HANDLE printer, DEVMODEW* output) {
  using namespace qv::spooler;
  if (!output) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  PreferencesSheet sheet;
  std::u16string title;
  DWORD result = 0;
  const LONG status = RunDriverSheet(
      window, printer, kDrvDocumentPropertySheetsName,
      [&](PFNPROPSHEETUI& entry, std::u16string& name) {
        sheet.header.cbSize = sizeof(sheet.header);
        sheet.header.hPrinter = printer;
        sheet.header.pszPrinterName = name.data();
        sheet.header.pdmOut = output;
        sheet.header.fMode = DM_PROMPT | DM_COPY;
        sheet.driverEntry = entry;
        entry = &PreferencesEntry;
        title = name + kPreferencesSuffix;
        sheet.title = title.c_str();
        return reinterpret_cast<LPARAM>(&sheet);
      },
      &result);
  if (status < 0) return -1;
  // Apply stores the preferences as OK does, so a later Cancel keeps what was applied.
  return result > 0 || sheet.applied ? 1 : 2;  // IDOK, IDCANCEL
}
