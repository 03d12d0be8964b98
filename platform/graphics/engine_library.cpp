// Loading and enabling a rendering engine library; its hook table by DDI index.
#include "platform/graphics/engine_library.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>

#include "platform/spooler/driver_library_path.h"

namespace qv::graphics {
namespace {

// Loads a rendering engine library once for each resolved path, enables it and hands out its hooks
// as typed pointers. LoadEngine holds one lock from the lookup to the insertion, so two threads
// cannot both load a new engine. Stored entries are never removed, which keeps the returned hooks
// pointer valid until the process ends. On failure the result is null and error says why.
struct LoadedEngine {
  void* library = nullptr;
  PFN_DrvEnableDriver enable = nullptr;
  EngineHooks hooks;
};

std::mutex engineMutex;
// Libraries stay loaded and enabled for the life of the process: the engine's module state
// (the first-document marker among it) belongs to one load.
std::map<std::string, std::unique_ptr<LoadedEngine>>& Engines() {
  // Never deleted, so no destructor takes the hooks away during process exit. Use the map only
  // with engineMutex held.
  static auto* engines = new std::map<std::string, std::unique_ptr<LoadedEngine>>();
  return *engines;
}

// The slot's type decides the cast and the compiler cannot check it, so each index must be paired
// with its own slot.
template <typename Fn>
void Take(Fn& slot, PFN function) {
  slot = reinterpret_cast<Fn>(function);
}

}  // namespace

const EngineHooks* LoadEngine(const std::string& path, std::string& error, bool enableAgain) {
  const std::optional<std::string> installed = qv::spooler::InstalledLibraryPath(path);
  if (!installed) {
    error = qv::spooler::RefusedLibraryText(path);
    return nullptr;
  }
  // Serves as map key and as load path, so spellings that resolve alike share one engine.
  const std::string& resolved = *installed;
  std::lock_guard<std::mutex> lock(engineMutex);
  auto found = Engines().find(resolved);
  if (found != Engines().end()) {
    LoadedEngine& loaded = *found->second;
    DRVENABLEDATA data{};
    // Only the call itself matters here: the table returned in data is dropped and the hooks of
    // the first load stay in use. After a refusal the entry remains, so a later call can try
    // again.
    if (enableAgain && !loaded.enable(DDI_DRIVER_VERSION_NT5, sizeof data, &data)) {
      error = "the rendering engine " + resolved + " refused to be enabled (DrvEnableDriver failed)";
      return nullptr;
    }
    return &loaded.hooks;
  }

  // RTLD_NOW makes a missing function symbol fail here instead of at a later hook call; RTLD_LOCAL
  // keeps the engine's symbols from resolving those of libraries loaded later.
  void* library = dlopen(resolved.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* reason = dlerror();
    error = "cannot load the rendering engine " + resolved + (reason ? std::string(": ") + reason : std::string());
    return nullptr;
  }
  auto query = reinterpret_cast<PFN_DrvQueryDriverInfo>(dlsym(library, kDrvQueryDriverInfoName));
  auto enable = reinterpret_cast<PFN_DrvEnableDriver>(dlsym(library, kDrvEnableDriverName));
  if (query == nullptr || enable == nullptr) {
    error = "the rendering engine " + resolved + " does not export DrvQueryDriverInfo and DrvEnableDriver";
    dlclose(library);
    return nullptr;
  }
  // Starts at 0, so a query that succeeds without writing an answer is refused too.
  DWORD userMode = 0;
  DWORD needed = 0;
  if (!query(DRVQUERY_USERMODE, &userMode, sizeof userMode, &needed) || userMode != 1) {
    error = "the rendering engine " + resolved + " does not run in user mode";
    dlclose(library);
    return nullptr;
  }
  DRVENABLEDATA data{};
  if (!enable(DDI_DRIVER_VERSION_NT5, sizeof data, &data) || data.pdrvfn == nullptr) {
    error = "the rendering engine " + resolved + " refused to be enabled (DrvEnableDriver failed)";
    dlclose(library);
    return nullptr;
  }

  auto loaded = std::make_unique<LoadedEngine>();
  loaded->library = library;
  loaded->enable = enable;
  EngineHooks& hooks = loaded->hooks;
  // Indexes without a slot are skipped, and if one is listed twice the later entry wins.
  for (ULONG i = 0; i < data.c; ++i) {
    const DRVFN& entry = data.pdrvfn[i];
    switch (entry.iFunc) {
      case INDEX_DrvEnablePDEV: Take(hooks.enablePDEV, entry.pfn); break;
      case INDEX_DrvCompletePDEV: Take(hooks.completePDEV, entry.pfn); break;
      case INDEX_DrvResetPDEV: Take(hooks.resetPDEV, entry.pfn); break;
      case INDEX_DrvDisablePDEV: Take(hooks.disablePDEV, entry.pfn); break;
      case INDEX_DrvEnableSurface: Take(hooks.enableSurface, entry.pfn); break;
      case INDEX_DrvDisableSurface: Take(hooks.disableSurface, entry.pfn); break;
      case INDEX_DrvStartDoc: Take(hooks.startDoc, entry.pfn); break;
      case INDEX_DrvStartPage: Take(hooks.startPage, entry.pfn); break;
      case INDEX_DrvSendPage: Take(hooks.sendPage, entry.pfn); break;
      case INDEX_DrvEndDoc: Take(hooks.endDoc, entry.pfn); break;
      case INDEX_DrvEscape: Take(hooks.escape, entry.pfn); break;
      case INDEX_DrvStartBanding: Take(hooks.startBanding, entry.pfn); break;
      case INDEX_DrvNextBand: Take(hooks.nextBand, entry.pfn); break;
      default: break;
    }
  }
  // resetPDEV and escape are not required, so callers must be ready for null in those two.
  if (!hooks.enablePDEV || !hooks.completePDEV || !hooks.disablePDEV || !hooks.enableSurface ||
      !hooks.disableSurface || !hooks.startDoc || !hooks.startPage || !hooks.sendPage || !hooks.endDoc ||
      !hooks.startBanding || !hooks.nextBand) {
    error = "the rendering engine " + resolved + " lacks a document, page or band hook";
    // Enabled already: keep it loaded rather than unload a library that may hold state.
    return nullptr;
  }
  // Taken before the move, which empties loaded. The record itself stays where it is on the heap,
  // so the address holds.
  const EngineHooks* result = &loaded->hooks;
  Engines().emplace(resolved, std::move(loaded));
  return result;
}

}  // namespace qv::graphics
