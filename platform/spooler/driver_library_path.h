// Which driver libraries a store's driver entries may have loaded: only this installation's own.
#pragma once

#include <optional>
#include <string>

#include "platform/base/wintypes.h"

namespace qv::spooler {

// Why a driver entry's library is not loaded: its record names a place outside the installation's
// library folder (a store is data, and may be another user's).
inline constexpr DWORD kLibraryOutsideInstallation = ERROR_ACCESS_DENIED;

// The path to load for a library named by a driver record: a bare file name in LibraryDirectory(),
// or a path that already lies directly in that folder (the form GetPrinterDriver reports).
// nullopt for any other place: another folder, a relative path with a folder, "." or "..".
std::optional<std::string> InstalledLibraryPath(const std::string& recorded);

// The message for a library InstalledLibraryPath refused.
std::string RefusedLibraryText(const std::string& recorded);

}  // namespace qv::spooler
