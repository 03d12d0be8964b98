// Exported entry points of the rendering engine: driver query, enable with the hook table, disable.
#include <dlfcn.h>

#include "engine/hooks.h"
#include "platform/base/lasterror.h"

namespace qv::engine {
namespace {

std::mutex moduleLock;
std::atomic<DWORD> firstDocumentMarker{0};
void* moduleHandle = nullptr;

// Recorded when the library is loaded into the process.
[[maybe_unused]] const bool moduleRecorded = [] {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&ModuleHandle), &info) && info.dli_fbase) moduleHandle = info.dli_fbase;
  return true;
}();

template <typename F>
PFN Hook(F function) {
  return reinterpret_cast<PFN>(function);
}

DRVFN hookTable[] = {
    {INDEX_DrvEnablePDEV, Hook(&EnablePDEV)},
    {INDEX_DrvResetPDEV, Hook(&ResetPDEV)},
    {INDEX_DrvCompletePDEV, Hook(&CompletePDEV)},
    {INDEX_DrvDisablePDEV, Hook(&DisablePDEV)},
    {INDEX_DrvEnableSurface, Hook(&EnableSurface)},
    {INDEX_DrvDisableSurface, Hook(&DisableSurface)},
    {INDEX_DrvStartDoc, Hook(&StartDoc)},
    {INDEX_DrvStartPage, Hook(&StartPage)},
    {INDEX_DrvSendPage, Hook(&SendPage)},
    {INDEX_DrvEndDoc, Hook(&EndDoc)},
    {INDEX_DrvEscape, Hook(&Escape)},
    {INDEX_DrvStartBanding, Hook(&StartBanding)},
    {INDEX_DrvNextBand, Hook(&NextBand)},
};

}  // namespace

std::mutex& ModuleLock() { return moduleLock; }
std::atomic<DWORD>& FirstDocumentMarker() { return firstDocumentMarker; }
void* ModuleHandle() { return moduleHandle; }

}  // namespace qv::engine

extern "C" {

BOOL DrvQueryDriverInfo(DWORD mode, void* buffer, DWORD size, DWORD* needed) {
  if (mode != DRVQUERY_USERMODE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (needed) *needed = sizeof(DWORD);
  if (!buffer || size < sizeof(DWORD)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  *static_cast<DWORD*>(buffer) = 1;  // runs in user mode
  return TRUE;
}

BOOL DrvEnableDriver(ULONG engineVersion, ULONG size, DRVENABLEDATA* enableData) {
  // The structure must hold the whole record of this platform (its table pointer included).
  if (engineVersion < DDI_DRIVER_VERSION_NT5 || size < sizeof(DRVENABLEDATA) || !enableData) {
    SetLastError(ERROR_BAD_DRIVER_LEVEL);
    return FALSE;
  }
  enableData->iDriverVersion = DDI_DRIVER_VERSION_NT5;
  enableData->c = sizeof(qv::engine::hookTable) / sizeof(qv::engine::hookTable[0]);
  enableData->pdrvfn = qv::engine::hookTable;
  qv::engine::firstDocumentMarker.store(qv::engine::kFirstDocumentMarker);
  return TRUE;
}

// The module lock lives as long as the library, so a late caller finds it still usable.
void DrvDisableDriver() {}

}  // extern "C"
