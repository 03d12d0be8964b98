// Opening and closing printers, and client impersonation (nothing to do in a single-user store).
#include "platform/base/lasterror.h"
#include "platform/spooler/printer_handle.h"
#include "platform/spooler/spooler.h"
#include "platform/spooler/spooler_text.h"

namespace qv::spooler {
namespace {

// Turns a printer name into a registered handle and later releases it. OpenPrinterW and
// OpenPrinterA convert the name to UTF-8 and share OpenByName, which checks the arguments, finds
// the printer in the store and registers a PrinterHandle. *printer stays null on any failure after
// the pointer check. ClosePrinter unregisters the handle, then drops its job.
BOOL OpenByName(const std::string& name, bool nameGiven, DWORD access, HANDLE* printer) {
  if (printer == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *printer = nullptr;
  if (!nameGiven || name.empty()) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return FALSE;
  }
  const std::string directory = StoreDirectory();
  auto store = Store::Open(directory);
  // No error is set here: the caller sees whatever Store::Open left.
  if (!store) return FALSE;
  auto record = store->FindPrinter(name);
  if (!record) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return FALSE;
  }
  auto handle = std::make_shared<PrinterHandle>();
  handle->storeDirectory = directory;
  // The record's spelling of the name, not the caller's.
  handle->printerName = record->name;
  handle->access = access == 0 ? PRINTER_ACCESS_USE : access;
  *printer = RegisterHandle(std::move(handle));
  return TRUE;
}

}  // namespace
}  // namespace qv::spooler

using namespace qv::spooler;

extern "C" BOOL OpenPrinterW(LPCWSTR printerName, HANDLE* printer,
                             const PRINTER_DEFAULTSW* defaults) {
  // A converted string cannot say that the pointer was null, so that is passed separately.
  return OpenByName(Utf8FromWide(printerName), printerName != nullptr,
                    defaults ? defaults->DesiredAccess : 0, printer);
}

extern "C" BOOL OpenPrinterA(LPCSTR printerName, HANDLE* printer,
                             const PRINTER_DEFAULTSA* defaults) {
  return OpenByName(Utf8FromAnsi(printerName), printerName != nullptr,
                    defaults ? defaults->DesiredAccess : 0, printer);
}

extern "C" BOOL ClosePrinter(HANDLE printer) {
  // This shared pointer keeps the handle, and the mutex locked below, alive after unregistering.
  auto handle = LookUpHandle(printer);
  if (!handle || !UnregisterHandle(printer)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard lock(handle->jobMutex);
  handle->job.reset();  // a document never ended is abandoned, not delivered
  return TRUE;
}

namespace {
// Only its address is used; the value is never read.
int g_selfToken;  // the "spooler's own" identity handed out by RevertToPrinterSelf
}

extern "C" BOOL ImpersonatePrinterClient(HANDLE /*token*/) { return TRUE; }

extern "C" HANDLE RevertToPrinterSelf() { return &g_selfToken; }
