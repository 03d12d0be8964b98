// Loading the page widget library and forwarding page messages to it.
#include "ui/widget_library.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

#include "platform/spooler/spooler.h"

namespace qv::ui {
namespace {

DLGPROC LoadProcedure() {
  static std::once_flag once;
  static DLGPROC procedure = nullptr;
  std::call_once(once, [] {
    std::string path = qv::spooler::LibraryDirectory() + "/" + kWidgetLibrary;
    // Never unloaded: Qt keeps references to the classes of a library that made widgets.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (library) procedure = reinterpret_cast<DLGPROC>(dlsym(library, kWidgetPageProcedureName));
  });
  return procedure;
}

}  // namespace

INT_PTR WidgetPageProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DLGPROC procedure = LoadProcedure();
  return procedure ? procedure(dialog, message, wParam, lParam) : FALSE;
}

}  // namespace qv::ui
