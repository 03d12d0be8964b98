// Spooled jobs: the job file, the port's lock and the delivery from one to the other.
#include "platform/spooler/spool_job.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/spooler/interrupt_cleanup.h"
#include "platform/spooler/job_files.h"
#include "platform/spooler/port.h"
#include "platform/spooler/private_job_folder.h"
#include "platform/spooler/spooler.h"
#include "platform/spooler/store_owner.h"

namespace qv::spooler {
namespace {

constexpr std::string_view kFilePrefix = "file:";
constexpr std::string_view kSocketPrefix = "socket://";
constexpr int kDefaultPortWaitSeconds = 120;

// The lock file of a destination: readable characters of its name and a hash of all of it, so
// that every process naming the same port meets at the same file.
std::string LockFileName(const std::string& key) {
  std::uint64_t hash = 14695981039346656037ull;
  std::string readable;
  for (unsigned char c : key) {
    hash = (hash ^ c) * 1099511628211ull;
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
    if (readable.size() < 48) readable += plain ? static_cast<char>(c) : '_';
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return "port-" + readable + "-" + hex + ".lock";
}

// The file a destination writes (for a file port or an output file), absolute.
std::string FileOf(const std::string& destination, bool outputFile) {
  const std::string path = outputFile ? destination : destination.substr(kFilePrefix.size());
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::weakly_canonical(path, error);
  return error || absolute.empty() ? path : absolute.string();
}

// Why a file cannot be written at path, before anything is made: ERROR_SUCCESS when it can.
DWORD CheckFileTarget(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) return S_ISDIR(status.st_mode) ? ERROR_DIRECTORY : ERROR_SUCCESS;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (::stat(folder.empty() ? "." : folder.c_str(), &status) != 0) return ErrorFromErrno(errno);
  return S_ISDIR(status.st_mode) ? ERROR_SUCCESS : ERROR_PATH_NOT_FOUND;
}

// Opens the port's lock file: the one in the store's spool folder, which every job printed from
// this store meets. A user who may not write that folder still locks the file there when the
// store's owner has made it (a lock takes no write permission), so that the owner's jobs and
// theirs exclude each other; else one in their private job folder, met by their own jobs. A link
// there is never followed, and nothing is made in another user's store.
int OpenPortLock(const std::string& storeDirectory, const std::string& storeLockPath, DWORD* error) {
  int fd = -1;
  if (!IsForeignStore(storeDirectory) && IsOwnFolder(SpoolFolder(storeDirectory))) {
    // Readable (it holds nothing), so that readers of a store opened to them can take it.
    fd = ::open(storeLockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) return fd;
    // ELOOP: a link where the lock should be, never followed.
    if (!IsWriteRefusal(errno) && errno != ENOENT && errno != ELOOP) {
      *error = ErrorFromErrno(errno);
      return -1;
    }
  }
  fd = ::open(storeLockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) return fd;
  const std::string folder = PrivateJobFolder();
  if (folder.empty()) {
    *error = kNoPrivateJobFolder;
    return -1;
  }
  const std::string name = std::filesystem::path(storeLockPath).filename().string();
  fd = ::open((folder + "/" + name).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) *error = ErrorFromErrno(errno);
  return fd;
}

// Takes the lock on fd, waiting up to PortWaitSeconds(); the descriptor is closed on failure.
int LockOrClose(int fd, DWORD* error) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(PortWaitSeconds());
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
      *error = errno == EWOULDBLOCK ? ERROR_TIMEOUT : ErrorFromErrno(errno);
      ::close(fd);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return fd;
}

// The port's lock, held while the descriptor is open: the system releases it when a process
// ends in any way, so a crashed job never blocks the port.
int LockPort(const std::string& storeDirectory, const std::string& lockPath, DWORD* error) {
  const int fd = OpenPortLock(storeDirectory, lockPath, error);
  return fd < 0 ? -1 : LockOrClose(fd, error);
}

// The lock of a file: its folder, which every process writing there meets (of every store and
// user) and which outlives no job, as a lock file per file would. A file is put in place whole
// by a rename, and a pipe or device named as the file is locked on itself once open, so a folder
// that cannot be locked (one this user may write but not read, a network file system that locks
// only files open for writing) does without: -1 then, with *error untouched unless the lock was
// not had in time.
int LockFileFolder(const std::string& file, DWORD* error) {
  const std::string folder = std::filesystem::path(file).parent_path().string();
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  DWORD failure = ERROR_SUCCESS;
  const int lock = LockOrClose(fd, &failure);
  if (lock < 0 && failure == ERROR_TIMEOUT) *error = ERROR_TIMEOUT;
  return lock;
}

}  // namespace

int PortWaitSeconds() {
  const char* text = std::getenv("QV620_PORT_WAIT");
  if (text == nullptr || *text == '\0') return kDefaultPortWaitSeconds;
  char* end = nullptr;
  const long seconds = std::strtol(text, &end, 10);
  return *end == '\0' && seconds >= 0 && seconds <= 86400 ? static_cast<int>(seconds) : kDefaultPortWaitSeconds;
}

std::unique_ptr<SpoolJob> SpoolJob::Create(const std::string& storeDirectory, const std::string& destination,
                                           bool outputFile, const PortTimeouts& timeouts, DWORD* error) {
  if (!outputFile && !IsKnownPort(destination)) {
    *error = ERROR_UNKNOWN_PORT;
    return nullptr;
  }
  const std::string_view text = destination;
  if (outputFile || text.starts_with(kFilePrefix)) {
    if (const DWORD why = CheckFileTarget(FileOf(destination, outputFile)); why != ERROR_SUCCESS) {
      *error = why;
      return nullptr;
    }
  } else if (text.front() == '/' && ::access(destination.c_str(), F_OK) != 0) {
    *error = DeviceErrorFromErrno(errno, destination);
    return nullptr;
  }
  std::unique_ptr<SpoolJob> job(new SpoolJob);
  job->storeDirectory_ = storeDirectory;
  job->destination_ = destination;
  job->outputFile_ = outputFile;
  job->timeouts_ = timeouts;
  StartUndeliveredJob();
  std::string path;
  job->fd_ = CreateJobFile(storeDirectory, "job", &path, error);
  if (job->fd_ < 0) return nullptr;
  job->path_ = path;
  RemoveOnInterrupt(path);
  return job;
}

SpoolJob::~SpoolJob() {
  if (fd_ >= 0) ::close(fd_);
  if (!path_.empty()) {
    ::unlink(path_.c_str());
    ForgetOnInterrupt(path_);
  }
}

bool SpoolJob::Fail(DWORD error) {
  failed_ = true;
  error_ = error;
  return false;
}

bool SpoolJob::Write(const void* data, std::size_t size) {
  if (failed_) return false;
  const auto* bytes = static_cast<const char*>(data);
  for (std::size_t done = 0; done < size;) {
    const ssize_t n = ::write(fd_, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Fail(n < 0 ? ErrorFromErrno(errno) : ERROR_WRITE_FAULT);
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string SpoolJob::LockPath(const std::string& storeDirectory, const std::string& socketPort) {
  // A socket port's options do not make another printer.
  return SpoolFolder(storeDirectory) + "/" + LockFileName(socketPort.substr(0, socketPort.find('?')));
}

bool SpoolJob::Deliver() {
  if (failed_) return false;
  DWORD error = ERROR_SUCCESS;
  const bool toFile = outputFile_ || std::string_view(destination_).starts_with(kFilePrefix);
  const std::string file = toFile ? (outputFile_ ? destination_ : destination_.substr(kFilePrefix.size())) : std::string();
  // A file of the store (its output folder) is opened as it is named: a link put there is
  // replaced, never followed. In another user's store nothing is written.
  const bool inStore = toFile && IsInsideStore(storeDirectory_, file);
  if (inStore && IsForeignStore(storeDirectory_)) return Fail(ERROR_ACCESS_DENIED);
  // A device is locked on itself once open, so that the jobs of every store and user of the
  // machine meet there.
  const bool device = !toFile;
  const bool socket = device && std::string_view(destination_).starts_with(kSocketPrefix);
  // A job file of the spool folder as the output belongs to one process alone: no lock. It is
  // sent on to the port later, so the job is not delivered yet when it is written.
  const bool ownFile = outputFile_ && IsInSpoolFolder(storeDirectory_, FileOf(destination_, outputFile_));
  int lock = -1;
  if (socket) {
    lock = LockPort(storeDirectory_, LockPath(storeDirectory_, destination_), &error);
    if (lock < 0) return Fail(error);
  } else if (toFile && !ownFile) {
    lock = LockFileFolder(FileOf(destination_, outputFile_), &error);
    if (error == ERROR_TIMEOUT) return Fail(error);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(PortWaitSeconds());
  std::unique_ptr<PortConnection> port = toFile ? PortConnection::OpenFile(file, &error, !inStore)
                                                : PortConnection::Open(destination_, timeouts_, &error);
  if (port) port->SetDeliversJob(!ownFile);
  // A device held open by another process that admits no second one is waited for as a lock.
  while (!port && error == kDeviceBusy) {
    if (std::chrono::steady_clock::now() >= deadline) {
      error = ERROR_TIMEOUT;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    port = PortConnection::Open(destination_, timeouts_, &error);
  }
  bool ok = port != nullptr;
  if (!ok) Fail(error);
  const int lockSeconds = static_cast<int>(std::max<std::int64_t>(
      0, std::chrono::ceil<std::chrono::seconds>(deadline - std::chrono::steady_clock::now()).count()));
  // A pipe or device named as the file is locked on itself too, as a device port is.
  const bool inPlace = ok && toFile && !ownFile && port->WritesInPlace();
  if (ok && ((device && !socket) || inPlace) && !port->LockDevice(lockSeconds)) ok = Fail(port->error());
  char buffer[65536];
  for (off_t offset = 0; ok;) {
    const ssize_t n = ::pread(fd_, buffer, sizeof buffer, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = Fail(ERROR_READ_FAULT);
    if (n <= 0) break;
    std::size_t written = 0;
    if (!port->Write(buffer, static_cast<std::size_t>(n), &written)) ok = Fail(port->error());
    offset += n;
  }
  if (ok && !port->Close()) ok = Fail(port->error());
  port.reset();  // a port that failed leaves no partial file behind
  if (lock >= 0) ::close(lock);
  return ok;
}

}  // namespace qv::spooler
