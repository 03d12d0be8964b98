// Where the spooler keeps its store, and where the driver libraries and shipped data are found.
#include <dlfcn.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/spooler/spooler.h"
#include "platform/spooler/store.h"
#include "platform/spooler/store_owner.h"

namespace qv::spooler {
namespace {

std::mutex g_overrideMutex;
std::string g_storeOverride;

std::string NonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? std::string(value) : std::string();
}

// $HOME, else the home directory the user database gives (HOME is unset for some services).
std::string UserHome() {
  if (auto home = NonEmptyEnv("HOME"); !home.empty()) return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && *found->pw_dir)
    return found->pw_dir;
  return {};
}

}  // namespace

std::string StoreDirectory() {
  {
    std::lock_guard lock(g_overrideMutex);
    if (!g_storeOverride.empty()) return g_storeOverride;
  }
  if (auto home = NonEmptyEnv("QV620_HOME"); !home.empty()) return home;
  if (auto xdg = NonEmptyEnv("XDG_DATA_HOME"); !xdg.empty()) return xdg + "/qv620";
  if (auto home = UserHome(); !home.empty()) return home + "/.local/share/qv620";
  return ".qv620";  // no home at all: a store beside the current directory
}

void SetStoreDirectory(const std::string& directory) {
  std::lock_guard lock(g_overrideMutex);
  g_storeOverride = directory;
}

std::string LibraryDirectory() {
  if (auto dir = NonEmptyEnv("QV620_LIBDIR"); !dir.empty()) return dir;
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&LibraryDirectory), &info) != 0 && info.dli_fname) {
    std::error_code error;
    auto path = std::filesystem::canonical(info.dli_fname, error);
    if (!error) return path.parent_path().string();
    return std::filesystem::path(info.dli_fname).parent_path().string();
  }
  return ".";
}

std::string DataDirectory() {
  if (auto dir = NonEmptyEnv("QV620_DATADIR"); !dir.empty()) return dir;
  return (std::filesystem::path(LibraryDirectory()) / QV620_LIBRARY_TO_DATA)
      .lexically_normal()
      .string();
}

std::string DatabasePath() { return StoreDirectory() + "/spooler.db"; }

bool EnsureStore() { return Store::Open(StoreDirectory()) != nullptr; }

bool CreatePrivateDirectories(const std::string& directory) {
  if (directory.empty()) return false;
  std::error_code error;
  const std::filesystem::path path = std::filesystem::path(directory).lexically_normal();
  if (std::filesystem::is_directory(path, error)) return IsOwnFolder(path.string());
  // The folders that are there already lead the way (links included); the new ones are made in
  // the deepest of them, which must be this user's or root's.
  std::filesystem::path partial;
  bool checked = false;
  for (const auto& part : path) {
    const std::filesystem::path next = partial / part;
    if (std::filesystem::is_directory(next, error)) {
      partial = next;
      continue;
    }
    if (!checked && !partial.empty() && !IsOwnFolder(std::filesystem::weakly_canonical(partial, error).string()))
      return false;
    checked = true;
    partial = next;
    // mkdir's mode is only ever narrowed by the umask, so 0700 stays 0700 or less.
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return std::filesystem::is_directory(path, error);
}

bool OpenToOthers(const std::string& directory) {
  struct stat status {};
  if (::stat(directory.c_str(), &status) != 0) return false;
  return (status.st_mode & (S_IRWXG | S_IRWXO)) != 0;
}

}  // namespace qv::spooler
