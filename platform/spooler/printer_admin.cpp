// Adding and deleting printers, the default printer, and a printer's port for display.
#include <cstring>

#include "platform/base/lasterror.h"
#include "platform/spooler/devmode_forms.h"
#include "platform/spooler/port.h"
#include "platform/spooler/printer_handle.h"
#include "platform/spooler/spooler.h"
#include "platform/spooler/spooler_text.h"

namespace qv::spooler {
namespace {

// Creates and deletes printers in the store, reads and sets the default printer, and looks up a
// printer's port. Each operation opens the store for itself and keeps no state here between calls.
// AddPrinterW checks the name and port before it opens the store, commits the record, runs the
// initialize event and only then registers a handle. The name limit of 220 counts UTF-8 bytes, so
// accented letters use up more than one.
bool IsValidPrinterName(const std::string& name) {
  // Commas and backslashes have meanings of their own in printer names.
  return !name.empty() && name.size() <= 220 && name.find_first_of(",\\") == std::string::npos;
}

}  // namespace

// Returns an empty string when the handle or its printer cannot be found. The record is filled by
// OpenStoreFor and is still valid after the temporary store is gone.
std::u16string PortOf(HANDLE printer) {
  auto handle = LookUpHandle(printer);
  if (!handle) return {};
  std::optional<PrinterRecord> record;
  if (!OpenStoreFor(*handle, &record)) return {};
  return WideFromUtf8(record->port);
}

}  // namespace qv::spooler

using namespace qv::spooler;

extern "C" HANDLE AddPrinterW(LPWSTR /*server*/, DWORD level, BYTE* buffer) {
  if (level != 2) {
    SetLastError(ERROR_INVALID_LEVEL);
    return nullptr;
  }
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer);
  // Name, driver and port are the only strings a caller must supply.
  if (info == nullptr || info->pPrinterName == nullptr || info->pDriverName == nullptr ||
      info->pPortName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  PrinterRecord printer;
  printer.name = Utf8FromWide(info->pPrinterName);
  printer.driver = Utf8FromWide(info->pDriverName);
  printer.port = Utf8FromWide(info->pPortName);
  printer.comment = Utf8FromWide(info->pComment);
  printer.location = Utf8FromWide(info->pLocation);
  printer.shareName = Utf8FromWide(info->pShareName);
  // The caller's default flag is not stored, as the default printer is set through
  // SetDefaultPrinterW; the local flag is set whatever was passed.
  printer.attributes = (info->Attributes & ~PRINTER_ATTRIBUTE_DEFAULT) | PRINTER_ATTRIBUTE_LOCAL;
  printer.priority = info->Priority ? info->Priority : 1;
  if (!IsValidPrinterName(printer.name)) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return nullptr;
  }
  if (!IsKnownPort(printer.port)) {
    SetLastError(ERROR_UNKNOWN_PORT);
    return nullptr;
  }
  if (info->pDevMode) {
    printer.devMode = CopyDevModeW(info->pDevMode);
    // Settings that were given but cannot be copied fail the whole call, rather than adding a
    // printer without them.
    if (!printer.devMode) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
  }
  const std::string directory = StoreDirectory();
  {
    // The block closes the store before the initialize event runs.
    auto store = Store::Open(directory);
    if (!store) return nullptr;
    if (const DWORD error = store->AddPrinter(printer); error != ERROR_SUCCESS) {
      SetLastError(error);
      return nullptr;
    }
    // Read back so that the event and the new handle use the name as the store holds it.
    printer.name = store->FindPrinter(printer.name)->name;
  }
  // After the commit: the event handler opens the new printer itself.
  RunInitializeEvent(directory, printer.name);
  auto handle = std::make_shared<PrinterHandle>();
  handle->storeDirectory = directory;
  handle->printerName = printer.name;
  handle->access = PRINTER_ALL_ACCESS;
  return RegisterHandle(std::move(handle));
}

extern "C" BOOL DeletePrinter(HANDLE printer) {
  auto handle = LookUpHandle(printer);
  if (!handle) return FALSE;
  // The right to delete comes from the handle and is checked before the store is opened. The
  // handle stays registered after the deletion.
  if (!handle->CanAdminister()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  auto store = OpenStoreFor(*handle, nullptr);
  if (!store) return FALSE;
  if (const DWORD error = store->DeletePrinter(handle->printerName); error != ERROR_SUCCESS) {
    SetLastError(error);
    return FALSE;
  }
  return TRUE;
}

extern "C" BOOL GetDefaultPrinterW(LPWSTR buffer, DWORD* size) {
  if (size == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto store = Store::Open(StoreDirectory());
  if (!store) return FALSE;
  const std::u16string name = WideFromUtf8(store->DefaultPrinter());
  if (name.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  // Counted in characters with the terminator: "Label" needs 6, so a size of 5 fails and gets 6
  // back. A null buffer asks for the size in the same way.
  const DWORD units = static_cast<DWORD>(name.size() + 1);
  if (buffer == nullptr || *size < units) {
    *size = units;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(buffer, name.c_str(), units * sizeof(WCHAR));
  *size = units;
  return TRUE;
}

extern "C" BOOL SetDefaultPrinterW(LPCWSTR printerName) {
  // No printer is picked for a caller that names none.
  if (printerName == nullptr || *printerName == 0) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return FALSE;
  }
  auto store = Store::Open(StoreDirectory());
  if (!store) return FALSE;
  if (const DWORD error = store->SetDefaultPrinter(Utf8FromWide(printerName)); error != ERROR_SUCCESS) {
    SetLastError(error);
    return FALSE;
  }
  return TRUE;
}
