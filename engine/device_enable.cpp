// Device instance hooks: enable (settings, paper, geometry, capabilities), complete, reset, disable.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "common/job_settings.h"
#include "engine/device_instance.h"
#include "engine/hooks.h"
#include "engine/output_buffer.h"
#include "engine/page_geometry.h"
#include "platform/base/lasterror.h"
#include "platform/codepage/codepage.h"
#include "platform/spooler/spooler.h"

namespace qv::engine {
namespace {

constexpr LONG kMaxPagePixels = 32767;  // 1387 mm at 600 dpi
constexpr LONG kMaxResolution = 32767;  // the largest dmPrintQuality

// The printer description named by the printer's driver (its data file), or null.
std::unique_ptr<Description> LoadPrinterDescription(HANDLE printer) {
  std::lock_guard lock(ModuleLock());
  DWORD needed = 0;
  GetPrinterDriverW(printer, nullptr, 2, nullptr, 0, &needed);
  if (needed < sizeof(DRIVER_INFO_2W)) return nullptr;
  std::vector<BYTE> buffer;
  try {
    buffer.resize(needed);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  if (!GetPrinterDriverW(printer, nullptr, 2, buffer.data(), needed, &needed)) return nullptr;
  const auto* info = reinterpret_cast<const DRIVER_INFO_2W*>(buffer.data());
  if (!info->pDataFile || !info->pDataFile[0]) return nullptr;
  try {
    return LoadDescription(std::filesystem::path(WideToUtf8(info->pDataFile)));
  } catch (...) {
    return nullptr;
  }
}

// Releases what an instance owns outside its heap, then the heap with the instance in it.
void DestroyInstance(Instance* instance) {
  if (instance->palette) EngDeletePalette(instance->palette);
  if (instance->surface) EngDeleteSurface(instance->surface);
  delete instance->paperTable;
  delete instance->printerSettings;
  delete instance->description;
  InstanceHeap::Destroy(instance->heap);
}

bool InitialiseJob(Instance& instance, const DEVMODEW* devMode, LPWSTR logicalAddress) {
  instance.flags = 0;
  instance.leadingSignature = kInstanceSignature;
  instance.trailingSignature = kInstanceSignature;
  const Description& description = *instance.description;

  auto printerSettings = ReadPrinterSettings(instance.printer, description);
  if (!printerSettings) return false;
  instance.printerSettings = new (std::nothrow) PrinterSettings(*printerSettings);
  if (!instance.printerSettings) return false;

  try {
    auto table = ReadPaperTable(instance.printer);
    if (!table) return false;
    instance.paperTable = new PaperTable(std::move(*table));
  } catch (const std::bad_alloc&) {
    return false;
  }

  JobSettings& settings = instance.settings;
  if (!DefaultJobSettings(settings, logicalAddress, description)) return false;
  if (!MergeJobSettings(instance.printer, settings, devMode, description, kMergeStored)) return false;

  // The merge has validated the number against the table it read; the index is checked again
  // against ours so that a table changed in between cannot send us outside it.
  int index = settings.pub.dmPaperSize - kFirstPaperNumber;
  if (index < 0 || static_cast<DWORD>(index) >= instance.paperTable->count()) index = 0;
  const bool rotated = (settings.pub.dmFields & DM_ORIENTATION) && settings.pub.dmOrientation == DMORIENT_LANDSCAPE;
  instance.form = MakeForm(settings.priv.paper, index, rotated);

  instance.copies = settings.pub.dmCopies;
  instance.pageCount = 0;
  instance.scale = settings.pub.dmScale;
  const LONG resolution =
      settings.pub.dmPrintQuality > 0 ? settings.pub.dmPrintQuality : description.defaultResolution();
  // A description edited by hand can name any resolution; one beyond what the job settings can
  // carry cannot make a page, so the device is refused.
  if (resolution <= 0 || resolution > kMaxResolution) return false;
  instance.resolution = resolution;
  instance.logicalResolution = static_cast<LONG>(std::int64_t{resolution} * instance.scale / 100);
  instance.pageWidth = PageWidthPixels(instance.form, instance.resolution);
  instance.pageHeight = PageHeightPixels(instance.form, instance.resolution);
  // A paper copy from an application is taken as it is; one far larger than any paper (or of
  // no size) would ask for a surface that cannot be drawn, so the device is refused.
  return instance.pageWidth > 0 && instance.pageHeight > 0 && instance.pageWidth <= kMaxPagePixels &&
         instance.pageHeight <= kMaxPagePixels;
}

}  // namespace

DHPDEV EnablePDEV(DEVMODEW* devMode, LPWSTR logicalAddress, ULONG patternCount, HSURF* patterns,
                  ULONG capsSize, ULONG* gdiInfo, ULONG devInfoSize, DEVINFO* devInfo, HDEV,
                  LPWSTR, HANDLE printer) {
  InstanceHeap* heap = InstanceHeap::Create(kInstanceHeapInitialSize);
  if (!heap) return nullptr;
  void* memory = heap->allocate(sizeof(Instance));
  if (!memory || !printer || !ModuleHandle()) {
    InstanceHeap::Destroy(heap);
    return nullptr;
  }
  auto* instance = new (memory) Instance{};
  instance->heap = heap;
  instance->printer = printer;
  instance->module = ModuleHandle();

  instance->description = LoadPrinterDescription(printer).release();
  if (!instance->description) {
    DestroyInstance(instance);
    return nullptr;
  }
  ResetOutput(*instance);
  if (!InitialiseJob(*instance, devMode, logicalAddress)) {
    DestroyInstance(instance);
    return nullptr;
  }

  HPALETTE palette = EngCreatePalette(PAL_BGR, 0, nullptr, 0, 0, 0);
  if (!palette) {
    DestroyInstance(instance);
    return nullptr;
  }
  if (instance->palette) EngDeletePalette(instance->palette);
  instance->palette = palette;

  if (gdiInfo) {
    GDIINFO info;
    FillGdiInfo(info, instance->form, instance->resolution, instance->logicalResolution);
    std::memcpy(gdiInfo, &info, std::min<std::size_t>(capsSize, sizeof info));
  }
  if (devInfo) {
    DEVINFO info;
    FillDevInfo(info, instance->resolution, palette);
    std::memcpy(devInfo, &info, std::min<std::size_t>(devInfoSize, sizeof info));
  }
  if (patterns) std::fill(patterns, patterns + patternCount, nullptr);
  return instance;
}

void CompletePDEV(DHPDEV handle, HDEV device) {
  if (Instance* instance = ValidInstance(handle)) instance->device = device;
}

BOOL ResetPDEV(DHPDEV oldHandle, DHPDEV newHandle) {
  Instance* from = ValidInstance(oldHandle);
  Instance* to = ValidInstance(newHandle);
  if (!from || !to) return FALSE;
  // The old instance's bytes go out first, so a failure there is known to the new one.
  FlushOutput(*from);
  if (from->flags & kDocumentOpen) {
    to->pageCount = from->pageCount;
    to->flags |= from->flags & (kDocumentOpen | kSetupSent | kOutputFailed);
    if (from->pageWidth != to->pageWidth || from->pageHeight != to->pageHeight ||
        from->form.rotated != to->form.rotated)
      to->flags &= ~kSetupSent;
    if (VariableDataMode(*from)) {
      for (int k = 0; k < 2; ++k) {
        if (!from->previousPlane[k]) continue;
        if ((to->flags & kSetupSent) && !to->previousPlane[k]) {
          const std::size_t size = PlaneSize(*to);
          if (auto* copy = static_cast<BYTE*>(to->heap->allocate(size))) {
            std::memcpy(copy, from->previousPlane[k], std::min(size, PlaneSize(*from)));
            to->previousPlane[k] = copy;
          }
        }
        from->heap->free(from->previousPlane[k]);
        from->previousPlane[k] = nullptr;
      }
    }
  }
  return TRUE;
}

void DisablePDEV(DHPDEV handle) {
  Instance* instance = ValidInstance(handle);
  if (!instance) return;
  ResetOutput(*instance);
  instance->leadingSignature = instance->trailingSignature = 0;  // a stale handle is refused
  DestroyInstance(instance);
}

}  // namespace qv::engine
