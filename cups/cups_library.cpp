// libcups.so.2 loaded on first use, its calls resolved by name.
#include "cups/cups_library.h"

#include <dlfcn.h>

#include <mutex>

namespace qv::cups {
namespace {

// Loads the CUPS library at run time and collects the needed functions in a table of pointers,
// each looked up by name. The first request does the work, and its outcome, good or bad, is kept
// for the rest of the process. Callers get the table only when every function was found; otherwise
// they get null and an error text.
constexpr char kLibraryName[] = "libcups.so.2";

// Looks the call up; the first one missing is named in missing.
template <typename Function>
void Resolve(void* library, const char* name, Function& function, std::string& missing) {
  // The cast takes the type from the table's field and nothing checks it, so each field must match
  // the library's real signature.
  function = reinterpret_cast<Function>(dlsym(library, name));
  if (function == nullptr && missing.empty()) missing = name;
}

struct Loaded {
  CupsLibrary calls{};
  bool ok = false;
  std::string error;
};

Loaded Load() {
  Loaded loaded;
  // RTLD_NOW makes unresolved symbols fail here instead of at a later call.
  void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    // Read just once, because dlerror clears its message when called.
    const char* reason = dlerror();
    loaded.error = std::string("cannot load the CUPS library ") + kLibraryName + (reason ? std::string(": ") + reason : "");
    return loaded;
  }
  CupsLibrary& c = loaded.calls;
  std::string missing;
  Resolve(library, "cupsServer", c.server, missing);
  Resolve(library, "cupsUser", c.user, missing);
  Resolve(library, "ippPort", c.ippPort, missing);
  Resolve(library, "httpConnect2", c.connect, missing);
  Resolve(library, "httpClose", c.close, missing);
  Resolve(library, "httpAssembleURIf", c.assembleUri, missing);
  Resolve(library, "ippNewRequest", c.newRequest, missing);
  Resolve(library, "ippAddString", c.addString, missing);
  Resolve(library, "ippAddBoolean", c.addBoolean, missing);
  Resolve(library, "ippAddInteger", c.addInteger, missing);
  Resolve(library, "ippDelete", c.deleteMessage, missing);
  Resolve(library, "cupsDoRequest", c.doRequest, missing);
  Resolve(library, "cupsDoFileRequest", c.doFileRequest, missing);
  Resolve(library, "cupsLastError", c.lastError, missing);
  Resolve(library, "cupsLastErrorString", c.lastErrorString, missing);
  if (!missing.empty()) {
    // The library stays loaded: it may have started threads of its own.
    loaded.error = std::string("the CUPS library ") + kLibraryName + " has no " + missing;
    return loaded;
  }
  loaded.ok = true;
  return loaded;
}

}  // namespace

const CupsLibrary* LoadCupsLibrary(std::string& error) {
  // Initialised once even with several threads calling; a failed load is not tried again.
  static const Loaded loaded = Load();
  if (!loaded.ok) {
    error = loaded.error;
    return nullptr;
  }
  return &loaded.calls;
}

}  // namespace qv::cups
