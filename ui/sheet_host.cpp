// Finding and calling the property-sheet host.
#include "ui/sheet_host.h"

#include <dlfcn.h>

#include <atomic>
#include <string>

#include "platform/spooler/spooler.h"

namespace qv::ui {
namespace {

// Finds a property-sheet host and runs sheets through it. A test host, once set, goes before the
// library in both the check and the run; otherwise each call loads the library afresh and closes
// it, so a host found by the check can still be missing at the run.
std::atomic<CommonPropertySheetUIWFn> g_testHost{nullptr};

std::string HostLibraryPath() { return qv::spooler::LibraryDirectory() + "/" + kSheetHostLibrary; }

}  // namespace

bool SheetHostAvailable() {
  if (g_testHost.load()) return true;
  void* library = dlopen(HostLibraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) return false;
  const bool found = dlsym(library, kCommonPropertySheetUIWName) != nullptr;
  dlclose(library);
  return found;
}

void SetSheetHostForTesting(CommonPropertySheetUIWFn host) { g_testHost = host; }

LONG RunCommonPropertySheet(HWND owner, PFNPROPSHEETUI entry, LPARAM param, DWORD* result) {
  if (CommonPropertySheetUIWFn host = g_testHost.load()) return host(owner, entry, param, result);
  void* library = dlopen(HostLibraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) return -1;
  auto host = reinterpret_cast<CommonPropertySheetUIWFn>(dlsym(library, kCommonPropertySheetUIWName));
  LONG status = host ? host(owner, entry, param, result) : -1;
  // Closed only after the host has returned, because its code must stay mapped while the sheet
  // runs.
  dlclose(library);
  return status;
}

}  // namespace qv::ui
