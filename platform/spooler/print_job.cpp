// Print jobs: a document's bytes are spooled into a job file, delivered to the printer's port (or
// the document's own output file) when the document ends.
#include <atomic>

#include "platform/base/lasterror.h"
#include "platform/spooler/port_timeouts.h"
#include "platform/spooler/printer_handle.h"
#include "platform/spooler/spooler.h"
#include "platform/spooler/spooler_text.h"

namespace qv::spooler {
namespace {

// Carries a document from its start to its delivery, with at most one job per printer handle.
// StartDocPrinterW creates the job, WritePrinter adds bytes to it, and EndDocPrinter delivers it
// or AbortPrinter drops it. These later calls go through RunningJob, which returns with the
// handle's jobMutex held, so they take turns on one handle. Job ids come from one counter shared
// by the handles.
std::atomic<DWORD> g_nextJobId{1};

// The handle and its running job, with the job lock held; null handle with the error set.
struct JobAccess {
  // Declared before the lock so that it is destroyed after it: the mutex lives in the handle,
  // which must outlast the unlocking.
  std::shared_ptr<PrinterHandle> handle;
  std::unique_lock<std::mutex> lock;
};

JobAccess RunningJob(HANDLE printer) {
  JobAccess access{LookUpHandle(printer), {}};
  if (!access.handle) return access;
  access.lock = std::unique_lock(access.handle->jobMutex);
  if (!access.handle->job) {
    SetLastError(ERROR_SPL_NO_STARTDOC);
    // Unlocked before the handle is let go, which may be the last reference to the object holding
    // the mutex.
    access.lock.unlock();
    access.handle.reset();
  }
  return access;
}

}  // namespace
}  // namespace qv::spooler

using namespace qv::spooler;

extern "C" DWORD StartDocPrinterW(HANDLE printer, DWORD level, BYTE* docInfo) {
  auto handle = LookUpHandle(printer);
  if (!handle) return 0;
  if (level != 1) {
    SetLastError(ERROR_INVALID_LEVEL);
    return 0;
  }
  if (docInfo == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const auto* info = reinterpret_cast<const DOC_INFO_1W*>(docInfo);
  std::optional<PrinterRecord> record;
  const std::unique_ptr<Store> store = OpenStoreFor(*handle, &record);
  if (!store) return 0;
  // Held from the check to the assignment, so two threads starting a document on one handle cannot
  // both find it free.
  std::lock_guard lock(handle->jobMutex);
  if (handle->job) {
    SetLastError(ERROR_INVALID_PARAMETER);  // one document at a time per handle
    return 0;
  }
  DWORD error = ERROR_SUCCESS;
  const std::string outputFile = Utf8FromWide(info->pOutputFile);
  const PortTimeouts timeouts = PortTimeoutsOf(*store, handle->printerName);
  handle->job = outputFile.empty() ? SpoolJob::Create(handle->storeDirectory, record->port, false, timeouts, &error)
                                   : SpoolJob::Create(handle->storeDirectory, outputFile, true, timeouts, &error);
  if (!handle->job) {
    SetLastError(error);
    return 0;
  }
  handle->jobId = g_nextJobId++;
  return handle->jobId;
}

// Adds nothing to the job; the temporary JobAccess gives the lock back as soon as the check is
// done.
extern "C" BOOL StartPagePrinter(HANDLE printer) { return RunningJob(printer).handle ? TRUE : FALSE; }

extern "C" BOOL EndPagePrinter(HANDLE printer) { return RunningJob(printer).handle ? TRUE : FALSE; }

extern "C" BOOL WritePrinter(HANDLE printer, const void* buffer, DWORD count, DWORD* written) {
  if (written) *written = 0;
  auto job = RunningJob(printer);
  if (!job.handle) return FALSE;
  if (buffer == nullptr && count != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Zero bytes succeed without touching the job, even with a null buffer.
  const bool ok = count == 0 || job.handle->job->Write(buffer, count);
  if (written && ok) *written = count;
  if (!ok) {
    SetLastError(job.handle->job->error());
    return FALSE;
  }
  return TRUE;
}

extern "C" BOOL EndDocPrinter(HANDLE printer) {
  auto job = RunningJob(printer);
  if (!job.handle) return FALSE;
  // Delivery runs under the lock, so other calls for this job wait. The error is copied before the
  // reset destroys its source, and the job goes whether or not it was delivered: a second
  // EndDocPrinter gets ERROR_SPL_NO_STARTDOC.
  const bool ok = job.handle->job->Deliver();
  const DWORD error = job.handle->job->error();
  job.handle->job.reset();
  if (!ok) {
    SetLastError(error);
    return FALSE;
  }
  return TRUE;
}

extern "C" BOOL AbortPrinter(HANDLE printer) {
  auto job = RunningJob(printer);
  if (!job.handle) return FALSE;
  job.handle->job.reset();  // an abandoned file never replaces the previous job
  return TRUE;
}
