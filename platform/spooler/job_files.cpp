// Job files in the spool folder: naming by owning process, creation and the sweep of stale ones.
#include "platform/spooler/job_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>

#include "platform/spooler/port.h"
#include "platform/spooler/private_job_folder.h"
#include "platform/spooler/spooler.h"

namespace qv::spooler {
namespace {

// Every kind of file a job keeps in the spool folder; nothing else there is ever removed.
constexpr std::array<std::string_view, 3> kKinds = {"job", "preview", "input"};

bool ProcessIsGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// Makes the job file in folder after sweeping the folder's stale ones; errno tells a failure.
int CreateJobFileIn(const std::string& folder, std::string_view kind, std::string* path) {
  RemoveStaleJobFiles(folder);
  // A job holds whatever was printed: mkstemp makes it readable by its user only.
  std::string pattern = folder + "/" + std::string(kind) + "-" + std::to_string(::getpid()) + "-XXXXXX";
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd >= 0) *path = pattern;
  return fd;
}

bool SameFolder(const std::filesystem::path& folder, const std::filesystem::path& other) {
  std::error_code error;
  const auto canonical = std::filesystem::weakly_canonical(folder, error);
  return !error && canonical == other;
}

}  // namespace

std::string SpoolFolder(const std::string& storeDirectory) { return storeDirectory + "/spool"; }

pid_t JobFileOwner(std::string_view name) {
  if (name.starts_with('.')) name.remove_prefix(1);
  for (std::string_view kind : kKinds) {
    if (name.size() <= kind.size() + 1 || !name.starts_with(kind) || name[kind.size()] != '-') continue;
    std::string_view rest = name.substr(kind.size() + 1);
    long long pid = 0;
    std::size_t digits = 0;
    while (digits < rest.size() && digits < 10 && rest[digits] >= '0' && rest[digits] <= '9')
      pid = pid * 10 + (rest[digits++] - '0');
    if (digits == 0 || digits == rest.size() || rest[digits] != '-' || pid <= 0 || pid > 0x7FFFFFFF) return 0;
    return static_cast<pid_t>(pid);
  }
  return 0;
}

void RemoveStaleJobFiles(const std::string& spoolFolder) {
  DIR* folder = ::opendir(spoolFolder.c_str());
  if (folder == nullptr) return;
  const int folderFd = ::dirfd(folder);
  while (const dirent* entry = ::readdir(folder)) {
    const pid_t owner = JobFileOwner(entry->d_name);
    if (owner == 0 || owner == ::getpid() || !ProcessIsGone(owner)) continue;
    // Relative to the open folder, never following a link: only the entry itself goes.
    ::unlinkat(folderFd, entry->d_name, 0);
  }
  ::closedir(folder);
}

int CreateJobFile(const std::string& storeDirectory, std::string_view kind, std::string* path, DWORD* error) {
  const std::string folder = SpoolFolder(storeDirectory);
  if (CreatePrivateDirectories(folder)) {
    const int fd = CreateJobFileIn(folder, kind, path);
    if (fd >= 0) return fd;
    // A full disk is the store's own trouble, not a store this user may only read.
    if (!IsWriteRefusal(errno)) {
      *error = ErrorFromErrno(errno);
      return -1;
    }
  }
  // Printing only reads the store: a job of a store this user may not write is kept privately.
  const std::string fallback = PrivateJobFolder();
  if (fallback.empty()) {
    *error = kNoPrivateJobFolder;
    return -1;
  }
  const int fd = CreateJobFileIn(fallback, kind, path);
  if (fd < 0) *error = ErrorFromErrno(errno);
  return fd;
}

bool IsInSpoolFolder(const std::string& storeDirectory, const std::string& path) {
  std::error_code error;
  const auto parent = std::filesystem::weakly_canonical(std::filesystem::path(path).parent_path(), error);
  if (error) return false;
  if (SameFolder(SpoolFolder(storeDirectory), parent)) return true;
  // Only a private folder counts (asking makes none): a job file the user made there.
  for (const std::string& place : PrivateJobFolderPlaces())
    if (SameFolder(place, parent) && IsPrivateFolder(place)) return true;
  return false;
}

}  // namespace qv::spooler
