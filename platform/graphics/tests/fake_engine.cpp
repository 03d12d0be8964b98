// A stand-in rendering engine for the print-job tests: a 40 × 30 pixel page drawn in bands of
// 16 rows. It records every hook call and writes each band's rectangle and pixels to the printer.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/ddi/ddi.h"
#include "platform/spooler/spooler.h"

namespace {

// With 30 rows in bands of 16, a page takes two bands: rows 0 to 15, then a short one of 14 rows,
// so the tests also meet a band that is not full.
constexpr LONG kPageWidth = 40;
constexpr LONG kPageHeight = 30;
constexpr LONG kBandHeight = 16;

// One log for the whole library, shared by every instance: each call is followed by a space, and
// the text grows until FakeEngineCalls empties it.
std::string calls;

// Made by EnablePDEV and freed by DisablePDEV; in between it travels as the DHPDEV. The printer
// handle is borrowed and not closed here.
struct Instance {
  HANDLE printer = nullptr;
  HSURF surface = nullptr;
  LONG bandTop = 0;
};

void Log(const std::string& call) { calls += call + " "; }

Instance* Of(SURFOBJ* surface) { return surface ? static_cast<Instance*>(surface->dhpdev) : nullptr; }

void Write(Instance* instance, const void* bytes, std::size_t size) {
  DWORD written = 0;
  WritePrinter(instance->printer, bytes, static_cast<DWORD>(size), &written);
}

DHPDEV EnablePDEV(DEVMODEW* settings, LPWSTR, ULONG, HSURF*, ULONG capsSize, ULONG* caps, ULONG devInfoSize,
                  DEVINFO* devInfo, HDEV, LPWSTR, HANDLE printer) {
  Log(settings ? "EnablePDEV(copies=" + std::to_string(settings->dmCopies) + ")" : "EnablePDEV");
  GDIINFO info{};
  info.ulHorzRes = kPageWidth;
  info.ulVertRes = kPageHeight;
  info.ulHorzSize = 1;
  info.ulVertSize = 2;
  info.ptlPhysOffset = {3, 4};
  // The printable area sits 3 dots in from the left and 4 from the top, with the same margins
  // opposite: 46 × 38 dots in all.
  info.szlPhysSize = {kPageWidth + 6, kPageHeight + 8};
  info.ulLogPixelsX = info.ulLogPixelsY = 600;
  // The caller's buffer may be shorter than GDIINFO, so only the part that fits is copied.
  std::memcpy(caps, &info, std::min<std::size_t>(capsSize, sizeof info));
  if (devInfo && devInfoSize >= sizeof(DEVINFO)) devInfo->iDitherFormat = BMF_24BPP;
  return new Instance{printer};
}

void CompletePDEV(DHPDEV, HDEV) { Log("CompletePDEV"); }
void DisablePDEV(DHPDEV instance) {
  Log("DisablePDEV");
  delete static_cast<Instance*>(instance);
}
HSURF EnableSurface(DHPDEV handle) {
  Log("EnableSurface");
  auto* instance = static_cast<Instance*>(handle);
  // The bitmap holds one band, not the page, and is drawn on again for each band. Its pixels start
  // undefined, so StartBanding has to erase it before the first drawing. A row is 3 × 40 = 120
  // bytes.
  instance->surface = EngCreateBitmap(SIZEL{kPageWidth, kBandHeight}, 3 * kPageWidth, BMF_24BPP,
                                      BMF_TOPDOWN | BMF_NOZEROINIT, nullptr);
  return instance->surface;
}
void DisableSurface(DHPDEV handle) {
  Log("DisableSurface");
  auto* instance = static_cast<Instance*>(handle);
  EngDeleteSurface(instance->surface);
  instance->surface = nullptr;
}
BOOL StartDoc(SURFOBJ* surface, LPWSTR, DWORD) {
  Log("StartDoc");
  return Of(surface) != nullptr;
}
BOOL StartPage(SURFOBJ* surface) {
  Log("StartPage");
  return Of(surface) != nullptr;
}
BOOL SendPage(SURFOBJ*) {
  Log("SendPage");
  return TRUE;
}
BOOL EndDoc(SURFOBJ*, FLONG) {
  Log("EndDoc");
  return TRUE;
}
ULONG Escape(SURFOBJ*, ULONG escape, ULONG, void* input, ULONG, void* output) {
  // The sizes are ignored, so a non-null input or output must hold a whole DWORD. The value is
  // echoed: escape 5 with input 3 logs "Escape(5,3)" and stores 3 in output.
  const DWORD value = input ? *static_cast<DWORD*>(input) : 0;
  Log("Escape(" + std::to_string(escape) + "," + std::to_string(value) + ")");
  if (output) *static_cast<DWORD*>(output) = value;
  return 1;
}
BOOL StartBanding(SURFOBJ* surface, POINTL* origin) {
  Log("StartBanding");
  Instance* instance = Of(surface);
  // Each page starts again at row 0; the last NextBand left bandTop at 32.
  instance->bandTop = 0;
  EngEraseSurface(surface, nullptr, 0xFFFFFF);
  *origin = {0, 0};
  return TRUE;
}
// Writes "band TOP HEIGHT\n" and the band's rows, then moves on.
BOOL NextBand(SURFOBJ* surface, POINTL* origin) {
  Instance* instance = Of(surface);
  const LONG height = std::min(kBandHeight, kPageHeight - instance->bandTop);
  Log("NextBand(" + std::to_string(instance->bandTop) + ")");
  const std::string header = "band " + std::to_string(instance->bandTop) + " " + std::to_string(height) + "\n";
  Write(instance, header.data(), header.size());
  for (LONG y = 0; y < height; ++y) {
    // Rows are found by lDelta, but only their 120 bytes of pixels are written.
    Write(instance, static_cast<const BYTE*>(surface->pvScan0) + y * surface->lDelta, 3 * kPageWidth);
  }
  instance->bandTop += kBandHeight;
  // After the first band bandTop is 16 and the origin becomes {0, 16}; after the second it is 32,
  // past the 30 rows, and {-1, -1} ends the page.
  if (instance->bandTop >= kPageHeight) {
    *origin = {-1, -1};
  } else {
    // The same bitmap serves the next band, which would otherwise show this one's drawing.
    EngEraseSurface(surface, nullptr, 0xFFFFFF);
    *origin = {0, instance->bandTop};
  }
  return TRUE;
}

// The casts hide the signatures from the compiler: each function must match what its index stands
// for.
DRVFN hooks[] = {
    {INDEX_DrvEnablePDEV, reinterpret_cast<PFN>(&EnablePDEV)},
    {INDEX_DrvCompletePDEV, reinterpret_cast<PFN>(&CompletePDEV)},
    {INDEX_DrvDisablePDEV, reinterpret_cast<PFN>(&DisablePDEV)},
    {INDEX_DrvEnableSurface, reinterpret_cast<PFN>(&EnableSurface)},
    {INDEX_DrvDisableSurface, reinterpret_cast<PFN>(&DisableSurface)},
    {INDEX_DrvStartDoc, reinterpret_cast<PFN>(&StartDoc)},
    {INDEX_DrvStartPage, reinterpret_cast<PFN>(&StartPage)},
    {INDEX_DrvSendPage, reinterpret_cast<PFN>(&SendPage)},
    {INDEX_DrvEndDoc, reinterpret_cast<PFN>(&EndDoc)},
    {INDEX_DrvEscape, reinterpret_cast<PFN>(&Escape)},
    {INDEX_DrvStartBanding, reinterpret_cast<PFN>(&StartBanding)},
    {INDEX_DrvNextBand, reinterpret_cast<PFN>(&NextBand)},
};

}  // namespace

extern "C" {
BOOL DrvQueryDriverInfo(DWORD mode, void* buffer, DWORD size, DWORD* needed) {
  *needed = 4;
  if (mode != DRVQUERY_USERMODE || size < 4) return FALSE;
  *static_cast<DWORD*>(buffer) = 1;
  return TRUE;
}
BOOL DrvEnableDriver(ULONG, ULONG, DRVENABLEDATA* data) {
  Log("EnableDriver");
  data->iDriverVersion = DDI_DRIVER_VERSION_NT5;
  // Counted from the table, so a hook added there is announced too.
  data->c = sizeof hooks / sizeof hooks[0];
  data->pdrvfn = hooks;
  return TRUE;
}
void DrvDisableDriver() {}

// The calls so far, for the test; cleared on reading.
__attribute__((visibility("default"))) const char* FakeEngineCalls() {
  // The returned pointer needs a copy that outlives the clearing; it holds until the next call.
  static std::string last;
  last = calls;
  calls.clear();
  return last.c_str();
}
}
