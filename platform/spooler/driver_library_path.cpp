// The one rule for loading driver libraries: by file name, from this installation's library folder.
#include "platform/spooler/driver_library_path.h"

#include <filesystem>

#include "platform/spooler/spooler.h"

namespace qv::spooler {
namespace {

bool IsPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// The folder as written, without "." and ".." steps or a closing slash.
std::filesystem::path NormalFolder(const std::filesystem::path& folder) {
  std::filesystem::path normal = folder.lexically_normal();
  if (!normal.has_filename() && normal.has_parent_path()) normal = normal.parent_path();  // "dir/" is dir
  return normal;
}

}  // namespace

std::optional<std::string> InstalledLibraryPath(const std::string& recorded) {
  const std::filesystem::path folder = NormalFolder(LibraryDirectory());
  if (IsPlainFileName(recorded)) return (folder / recorded).string();
  // Compared as written, not resolved: a link in the folder's place is the installation's own.
  const std::filesystem::path path(recorded);
  if (!path.is_absolute() || !IsPlainFileName(path.filename().string())) return std::nullopt;
  if (NormalFolder(path.parent_path()) != folder) return std::nullopt;
  return (folder / path.filename()).string();
}

std::string RefusedLibraryText(const std::string& recorded) {
  return "the driver library " + recorded + " is not in this installation's library folder " + LibraryDirectory() +
         ": it is not loaded";
}

}  // namespace qv::spooler
