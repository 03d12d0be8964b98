// The folder check of file: ports given to printer add and printer set.
#include "cli/port_folder.h"

#include <filesystem>
#include <string_view>

namespace qv::cli {

bool PortFolderExists(const std::string& port) {
  constexpr std::string_view kFilePort = "file:";
  if (!port.starts_with(kFilePort)) return true;
  const std::filesystem::path file = port.substr(kFilePort.size());
  // The job is written beside its file and renamed over it, so the folder is all that counts.
  std::filesystem::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code error;
  return std::filesystem::is_directory(folder, error);
}

}  // namespace qv::cli
