// DllInitialize and the load-time constructor and unload-time destructor that call it, as the
// system calls a library's initialisation at process attach and detach.
#include <dlfcn.h>

#include "ui/description_cache.h"
#include "ui/entry_points.h"
#include "ui/export_guard.h"

namespace qv::ui {
namespace {

// Pins the library by its own path so that it stays loaded for the life of the process, as
// the cached description and handed-out records must outlive any one caller's unload.
HMODULE PinOwnLibrary() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&DllInitialize), &info) || !info.dli_fname) return nullptr;
  return dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

__attribute__((constructor)) void AttachProcess() {
  DllInitialize(PinOwnLibrary(), DLL_PROCESS_ATTACH, nullptr);
}

__attribute__((destructor)) void DetachProcess() {
  DllInitialize(TheDescriptionCache().module(), DLL_PROCESS_DETACH, nullptr);
}

}  // namespace
}  // namespace qv::ui

extern "C" BOOL DllInitialize(HMODULE module, ULONG reason, void*) {
  return qv::ui::GuardedCall<BOOL>(TRUE, [&] {
    if (reason == DLL_PROCESS_ATTACH) qv::ui::TheDescriptionCache().attach(module);
    if (reason == DLL_PROCESS_DETACH) qv::ui::TheDescriptionCache().detach();
    return TRUE;
  });
}
