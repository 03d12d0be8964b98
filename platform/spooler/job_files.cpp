// Job files in the spool folder and the other files a job leaves where it writes: naming by owning
// process, creation and the sweep of those whose process is gone.
#include "platform/spooler/job_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cerrno>
#include <filesystem>

#include "platform/spooler/port.h"
#include "platform/spooler/private_job_folder.h"
#include "platform/spooler/spooler.h"

namespace qv::spooler {
namespace {

// Every kind of file a job keeps in the spool folder; nothing else there is ever removed.
constexpr std::array<std::string_view, 3> kKinds = {"job", "preview", "input"};

// The marks that end the names of a partial file and the filter's folder before "PID-XXXXXX".
constexpr std::string_view kPartialMark = ".qv620-";
constexpr std::string_view kFilterFolderPrefix = "qv620-filter-";
// mkstemp's and mkdtemp's part of a name.
constexpr std::size_t kRandomLength = 6;

bool ProcessIsGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// The PID of "PID-XXXXXX" (the whole of text); 0 when text is not that.
pid_t ProcessOfTail(std::string_view text) {
  if (text.size() < kRandomLength + 2 || text[text.size() - kRandomLength - 1] != '-') return 0;
  const std::string_view digits = text.substr(0, text.size() - kRandomLength - 1);
  if (digits.empty() || digits.size() > 10) return 0;
  long long pid = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    pid = pid * 10 + (c - '0');
  }
  return pid > 0 && pid <= 0x7FFFFFFF ? static_cast<pid_t>(pid) : 0;
}

// Removes one entry relative to the open folder, never following a link: a folder of the kind
// with what is in it (all of it this user's, as the folder is closed to others), else the entry.
void RemoveEntry(int folderFd, const char* name, bool isFolder) {
  if (!isFolder) {
    ::unlinkat(folderFd, name, 0);
    return;
  }
  const int fd = ::openat(folderFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  DIR* inner = ::fdopendir(fd);
  if (inner == nullptr) {
    ::close(fd);
    return;
  }
  while (const dirent* entry = ::readdir(inner)) {
    const std::string_view child = entry->d_name;
    if (child == "." || child == "..") continue;
    struct stat status {};
    if (::fstatat(fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
    RemoveEntry(fd, entry->d_name, S_ISDIR(status.st_mode));
  }
  ::closedir(inner);
  ::unlinkat(folderFd, name, AT_REMOVEDIR);
}

// Makes the job file in folder after sweeping the folder's stale ones; errno tells a failure.
int CreateJobFileIn(const std::string& folder, std::string_view kind, std::string* path) {
  RemoveStaleJobFiles(folder);
  // A job holds whatever was printed: mkstemp makes it readable by its user only.
  std::string pattern = folder + "/" + LeftoverPattern(Leftover::JobFile, kind);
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

void RemoveStaleJobFiles(const std::string& spoolFolder) { RemoveLeftovers(spoolFolder, Leftover::JobFile); }

std::string LeftoverPattern(Leftover kind, std::string_view name) {
  const std::string tail = std::to_string(::getpid()) + "-XXXXXX";
  switch (kind) {
    case Leftover::JobFile: return std::string(name) + "-" + tail;
    case Leftover::PartialFile: {
      // The output file's own name is cut where the whole would be longer than a name may be.
      const std::size_t room = NAME_MAX - 1 - kPartialMark.size() - tail.size();
      std::string pattern = ".";
      pattern.append(name.substr(0, room)).append(kPartialMark).append(tail);
      return pattern;
    }
    case Leftover::FilterFolder: return std::string(kFilterFolderPrefix) + tail;
  }
  return {};
}

pid_t LeftoverOwner(Leftover kind, std::string_view name) {
  switch (kind) {
    case Leftover::JobFile: return JobFileOwner(name);
    case Leftover::PartialFile: {
      if (!name.starts_with('.')) return 0;
      const auto mark = name.rfind(kPartialMark);
      // A name of its own before the mark: ".qv620-…" alone is no partial file.
      if (mark == std::string_view::npos || mark < 2) return 0;
      return ProcessOfTail(name.substr(mark + kPartialMark.size()));
    }
    case Leftover::FilterFolder:
      return name.starts_with(kFilterFolderPrefix) ? ProcessOfTail(name.substr(kFilterFolderPrefix.size())) : 0;
  }
  return 0;
}

void RemoveLeftovers(const std::string& folderPath, Leftover kind) {
  DIR* folder = ::opendir(folderPath.c_str());
  if (folder == nullptr) return;
  const int folderFd = ::dirfd(folder);
  while (const dirent* entry = ::readdir(folder)) {
    const pid_t owner = LeftoverOwner(kind, entry->d_name);
    if (owner == 0 || owner == ::getpid() || !ProcessIsGone(owner)) continue;
    // Only what this user made: a shared folder may hold another user's entry of the same shape.
    struct stat status {};
    if (::fstatat(folderFd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 || status.st_uid != ::geteuid()) continue;
    const bool isFolder = S_ISDIR(status.st_mode);
    // A filter's folder is a folder, every other leftover a file (or a link put in its place).
    if (isFolder != (kind == Leftover::FilterFolder)) continue;
    RemoveEntry(folderFd, entry->d_name, isFolder);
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
