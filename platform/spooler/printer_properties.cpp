// PrinterProperties: the printer's own property sheet, built by its user-interface library's
// DrvDevicePropertySheets and shown by the property-sheet host.
#include <dlfcn.h>

#include <string>

#include "platform/base/lasterror.h"
#include "platform/sheets/compstui.h"
#include "platform/spooler/printer_handle.h"
#include "platform/spooler/spooler.h"
#include "platform/spooler/spooler_text.h"

namespace qv::spooler {
namespace {

constexpr char kDrvDevicePropertySheetsName[] = "DrvDevicePropertySheets";
constexpr char kSheetHostLibrary[] = "libqv620sheets.so";

}  // namespace
}  // namespace qv::spooler

extern "C" BOOL PrinterProperties(HWND window, HANDLE printer) {
  using namespace qv::spooler;
  auto handle = LookUpHandle(printer);
  if (!handle) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::optional<PrinterRecord> record;
  auto store = OpenStoreFor(*handle, &record);
  if (!store) return FALSE;
  auto driver = store->FindDriver(record->driver);
  if (!driver) {
    SetLastError(ERROR_UNKNOWN_PRINTER_DRIVER);
    return FALSE;
  }
  // The driver library stays loaded for the life of the process, as for the other calls.
  void* library = dlopen(store->ResolveLibrary(driver->configFile).c_str(), RTLD_NOW | RTLD_LOCAL);
  auto entry = library ? reinterpret_cast<PFNPROPSHEETUI>(dlsym(library, kDrvDevicePropertySheetsName)) : nullptr;
  void* host = dlopen((LibraryDirectory() + "/" + kSheetHostLibrary).c_str(), RTLD_NOW | RTLD_LOCAL);
  auto run = host ? reinterpret_cast<CommonPropertySheetUIWFn>(dlsym(host, kCommonPropertySheetUIWName)) : nullptr;
  if (!entry || !run) {
    if (host) dlclose(host);
    SetLastError(entry ? ERROR_MOD_NOT_FOUND : ERROR_PROC_NOT_FOUND);
    return FALSE;
  }
  std::u16string name = WideFromUtf8(record->name);
  DEVICEPROPERTYHEADER header{};
  header.cbSize = sizeof(header);
  header.hPrinter = printer;
  header.pszPrinterName = name.data();
  DWORD result = 0;
  const LONG status = run(window, entry, reinterpret_cast<LPARAM>(&header), &result);
  dlclose(host);
  return status >= 0 ? TRUE : FALSE;
}
