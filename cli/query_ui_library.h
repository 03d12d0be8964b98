// The printer's user-interface library (its driver entry's configuration file), loaded for the
// entry points the spooler does not dispatch itself: DevQueryPrintEx, DrvConvertDevMode and
// DrvUpgradePrinter.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "common/job_settings.h"
#include "platform/spooler/driver_entry_points.h"

namespace qv::cli {

class UiLibrary {
 public:
  // Loads the library of the open printer; on failure writes "qv620: ..." to err.
  static std::optional<UiLibrary> ForPrinter(HANDLE printer, const std::string& printerName,
                                             std::ostream& err);
  UiLibrary(UiLibrary&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  UiLibrary& operator=(UiLibrary&&) = delete;
  ~UiLibrary();

  // The entry point of that name, or null.
  void* symbol(const char* name) const;
  template <typename Fn>
  Fn entry(const char* name) const {
    return reinterpret_cast<Fn>(symbol(name));
  }

 private:
  explicit UiLibrary(void* handle) : handle_(handle) {}
  void* handle_;
};

// The driver's default settings of a printer (DrvConvertDevMode with CDM_DRIVER_DEFAULT);
// on failure writes "qv620: ..." to err.
std::optional<JobSettings> DriverDefaultSettings(const std::string& printerName, std::ostream& err);

}  // namespace qv::cli
