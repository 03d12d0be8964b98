// Reasons for files that cannot be read or written, found from the file system.
#include "cli/file_problem.h"

#include <unistd.h>

#include <filesystem>

namespace qv::cli {

std::string ReadProblem(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return ": no such file";
  if (std::filesystem::is_directory(path, error)) return ": it is a folder";
  if (::access(path.c_str(), R_OK) != 0) return ": permission denied";
  return {};
}

std::string WriteProblem(const std::string& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return ": it is a folder";
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  if (!std::filesystem::is_directory(folder, error)) return ": no such folder";
  // An existing file needs write access itself; a new one, its folder's.
  const bool exists = std::filesystem::exists(path, error);
  if (::access(exists ? path.c_str() : folder.c_str(), W_OK) != 0) return ": permission denied";
  return {};
}

}  // namespace qv::cli
