// The hooks the engine hands to the graphics engine, and the module-wide state they share.
#pragma once

#include <atomic>
#include <mutex>

#include "platform/ddi/ddi.h"

namespace qv::engine {

inline constexpr DWORD kFirstDocumentMarker = 0xABCD;

// Held while a printer description is loaded (loading may rewrite its cache file).
std::mutex& ModuleLock();
// 0xABCD from DrvEnableDriver until the first document's preamble has been queued.
std::atomic<DWORD>& FirstDocumentMarker();
// This library's module handle (its load address).
void* ModuleHandle();

DHPDEV EnablePDEV(DEVMODEW* devMode, LPWSTR logicalAddress, ULONG patternCount, HSURF* patterns,
                  ULONG capsSize, ULONG* gdiInfo, ULONG devInfoSize, DEVINFO* devInfo, HDEV device,
                  LPWSTR deviceName, HANDLE printer);
void CompletePDEV(DHPDEV instance, HDEV device);
BOOL ResetPDEV(DHPDEV oldInstance, DHPDEV newInstance);
void DisablePDEV(DHPDEV instance);
HSURF EnableSurface(DHPDEV instance);
void DisableSurface(DHPDEV instance);
BOOL StartDoc(SURFOBJ* surface, LPWSTR documentName, DWORD jobId);
BOOL StartPage(SURFOBJ* surface);
BOOL SendPage(SURFOBJ* surface);
BOOL EndDoc(SURFOBJ* surface, FLONG flags);
ULONG Escape(SURFOBJ* surface, ULONG escape, ULONG inputSize, void* input, ULONG outputSize, void* output);
BOOL StartBanding(SURFOBJ* surface, POINTL* origin);
BOOL NextBand(SURFOBJ* surface, POINTL* origin);

}  // namespace qv::engine
