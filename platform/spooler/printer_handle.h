// Printer handles: what an open handle knows, and the registry that validates handles on each call.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/base/wintypes.h"
#include "platform/spooler/spool_job.h"
#include "platform/spooler/store.h"

namespace qv::spooler {

struct PrinterHandle {
  std::string storeDirectory;  // the store the printer was opened in
  std::string printerName;     // as stored (UTF-8)
  DWORD access = 0;
  std::mutex jobMutex;  // one job per handle; guards job
  std::unique_ptr<SpoolJob> job;
  DWORD jobId = 0;

  bool CanAdminister() const { return (access & 0x00000004 /*administer*/) != 0; }
};

// Registers a new handle and returns it as the opaque HANDLE callers hold.
HANDLE RegisterHandle(std::shared_ptr<PrinterHandle> handle);
// The handle object, or null with ERROR_INVALID_HANDLE set.
std::shared_ptr<PrinterHandle> LookUpHandle(HANDLE handle);
// Removes a handle; false when it was not registered.
bool UnregisterHandle(HANDLE handle);

// Opens the handle's store and checks that its printer still exists; null with the last error set.
std::unique_ptr<Store> OpenStoreFor(const PrinterHandle& handle,
                                    std::optional<PrinterRecord>* printer);

}  // namespace qv::spooler
