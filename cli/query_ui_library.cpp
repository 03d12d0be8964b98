// Loading a printer's user-interface library and the driver-default conversion through it.
#include "cli/query_ui_library.h"

#include <dlfcn.h>

#include <ostream>
#include <sstream>

#include "cli/printer_access.h"
#include "platform/base/lasterror.h"
#include "platform/codepage/codepage.h"
#include "platform/spooler/spooler.h"

namespace qv::cli {

// Finds a printer driver's user-interface library and asks it for the driver's default settings.
// ForPrinter takes the path from the driver entry's pConfigFile and loads it; an empty path counts
// as a failed load. The UiLibrary it returns owns the handle, so entry points got from it may be
// called only while that object lives. DriverDefaultSettings opens the printer, loads the library
// and calls its conversion function, in that order.
std::optional<UiLibrary> UiLibrary::ForPrinter(HANDLE printer, const std::string& printerName,
                                               std::ostream& err) {
  const auto driverBuffer = GetDriverInfo2(printer);
  if (!driverBuffer) {
    err << "qv620: the driver of printer \"" << printerName << "\" cannot be read" << LastErrorSuffix() << "\n";
    return std::nullopt;
  }
  const auto* driver = reinterpret_cast<const DRIVER_INFO_2W*>(driverBuffer->data());
  const std::string path = Utf8Of(driver->pConfigFile);
  void* handle = path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    err << "qv620: the user-interface library \"" << path << "\" of printer \"" << printerName
        << "\" cannot be loaded\n";
    return std::nullopt;
  }
  return UiLibrary(handle);
}

// A moved-from object holds null, so the handle is closed once, by its last owner.
UiLibrary::~UiLibrary() {
  if (handle_) dlclose(handle_);
}

void* UiLibrary::symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

std::optional<JobSettings> DriverDefaultSettings(const std::string& printerName, std::ostream& err) {
  ScopedPrinter printer = OpenPrinterByName(printerName, PRINTER_ACCESS_USE, err);
  if (!printer) return std::nullopt;
  auto library = UiLibrary::ForPrinter(printer.get(), printerName, err);
  if (!library) return std::nullopt;
  auto convert = library->entry<DrvConvertDevModeFn>(kDrvConvertDevModeName);
  if (!convert) {
    err << "qv620: the driver of printer \"" << printerName << "\" converts no settings\n";
    return std::nullopt;
  }
  std::u16string wideName = Utf8ToWide(printerName);
  JobSettings settings{};
  // Counts the whole of settings, though the call gets a pointer to its public part.
  LONG size = static_cast<LONG>(sizeof(settings));
  if (!convert(wideName.data(), nullptr, &settings.pub, &size, CDM_DRIVER_DEFAULT)) {
    // Saved first, because loading the description below may replace the last error.
    const std::string reason = LastErrorSuffix();
    // The driver makes its defaults from the printer's description: name the file when it is why.
    std::ostringstream unreadable;
    // Loaded only to explain the failure: if the description cannot be read either, its own
    // message is printed instead of the general one.
    if (LoadPrinterDescription(printer.get(), printerName, unreadable)) {
      err << "qv620: the driver default settings of printer \"" << printerName << "\" cannot be made" << reason << "\n";
    } else {
      err << unreadable.str();
    }
    return std::nullopt;
  }
  return settings;
}

}  // namespace qv::cli
