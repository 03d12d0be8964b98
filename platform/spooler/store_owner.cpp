// Telling this user's (or root's) stores and folders from anyone else's.
#include "platform/spooler/store_owner.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace qv::spooler {
namespace {

// Compares a path's owner with the effective user id and root, and separately tells by path text
// alone whether one path lies below another.
bool OwnedByUserOrRoot(const struct stat& status) { return status.st_uid == ::geteuid() || status.st_uid == 0; }

std::filesystem::path Absolute(const std::string& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) absolute = path;
  absolute = absolute.lexically_normal();
  // A trailing slash leaves an empty last part that no file's part would match, so "/a/s/" becomes
  // "/a/s".
  if (!absolute.has_filename() && absolute.has_parent_path()) absolute = absolute.parent_path();
  return absolute;
}

}  // namespace

bool IsOwnFolder(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && OwnedByUserOrRoot(status);
}

bool IsForeignStore(const std::string& storeDirectory) {
  struct stat status {};
  // stat follows a link, so its target's owner counts; a missing directory is not foreign.
  return ::stat(storeDirectory.c_str(), &status) == 0 && !OwnedByUserOrRoot(status);
}

bool IsInsideStore(const std::string& storeDirectory, const std::string& path) {
  const std::filesystem::path store = Absolute(storeDirectory);
  const std::filesystem::path file = Absolute(path);
  auto part = file.begin();
  for (const auto& storePart : store) {
    if (part == file.end() || *part != storePart) return false;
    ++part;
  }
  // Whole parts are compared: "/a/s2" is not inside "/a/s", nor is the store itself.
  return part != file.end();
}

}  // namespace qv::spooler
