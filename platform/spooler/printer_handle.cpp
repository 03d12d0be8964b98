// Registry of open printer handles, so that a stale or foreign handle is refused, never followed.
#include "platform/spooler/printer_handle.h"

#include <unordered_map>

#include "platform/base/lasterror.h"

namespace qv::spooler {
namespace {

// Maps each opaque HANDLE to a shared PrinterHandle, with this mutex guarding every access to the
// map. Callers look a handle up, then pass the object to OpenStoreFor, which reads the printer's
// record afresh.
std::mutex g_registryMutex;
std::unordered_map<HANDLE, std::shared_ptr<PrinterHandle>>& Registry() {
  // Allocated once and not deleted, so the map remains usable while other static objects are
  // destroyed at exit.
  static auto* registry = new std::unordered_map<HANDLE, std::shared_ptr<PrinterHandle>>();
  return *registry;
}

}  // namespace

HANDLE RegisterHandle(std::shared_ptr<PrinterHandle> handle) {
  // The key is the object's address and must be taken before the move empties the pointer.
  HANDLE key = handle.get();
  std::lock_guard lock(g_registryMutex);
  Registry()[key] = std::move(handle);
  return key;
}

std::shared_ptr<PrinterHandle> LookUpHandle(HANDLE handle) {
  std::lock_guard lock(g_registryMutex);
  auto found = Registry().find(handle);
  if (handle == nullptr || found == Registry().end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // The returned copy keeps the object alive even if another thread unregisters the handle
  // meanwhile.
  return found->second;
}

bool UnregisterHandle(HANDLE handle) {
  std::lock_guard lock(g_registryMutex);
  return Registry().erase(handle) == 1;
}

std::unique_ptr<Store> OpenStoreFor(const PrinterHandle& handle,
                                    std::optional<PrinterRecord>* printer) {
  auto store = Store::Open(handle.storeDirectory);
  if (!store) return nullptr;
  auto record = store->FindPrinter(handle.printerName);
  if (!record) {  // deleted since the handle was opened
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (printer) *printer = std::move(record);
  return store;
}

}  // namespace qv::spooler
