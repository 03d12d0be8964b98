// Printer ports: files, raw TCP sockets and device files, each opened per job.
#include "platform/spooler/port.h"

#include <fcntl.h>
#include <linux/sockios.h>
#include <netdb.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <thread>

#include "platform/spooler/host_lookup.h"
#include "platform/spooler/interrupt_cleanup.h"
#include "platform/spooler/job_files.h"

namespace qv::spooler {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kFilePrefix = "file:";
constexpr std::string_view kSocketPrefix = "socket://";
// A peer that closes without reading what it was sent answers with a reset, which may follow the
// acknowledgement of the last bytes by a moment; a peer that may stay open ("?waiteof=false")
// is given this long.
constexpr auto kResetGrace = std::chrono::milliseconds(250);
// Longest pause between looks at the send queue while the end of a job is acknowledged.
constexpr int kLongestPollMilliseconds = 20;

int MillisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<decltype(left)>(left, 0, INT_MAX));
}

// Waits until fd has one of the events or the deadline passes: poll's revents, 0 at the deadline,
// -1 with errno set on failure.
int WaitFor(int fd, short events, Clock::time_point deadline) {
  while (true) {
    pollfd entry{fd, events, 0};
    const int ready = ::poll(&entry, 1, MillisecondsUntil(deadline));
    if (ready > 0) return entry.revents;
    if (ready == 0) return 0;
    if (errno != EINTR) return -1;
  }
}

// For tests: "before" or "after" makes Close() of a job's output file wait this long just before
// or after the rename that puts it in place, so that a test can kill the process there.
constexpr const char* kRenamePauseVariable = "QV620_TEST_RENAME_PAUSE";
constexpr auto kRenamePause = std::chrono::seconds(20);

void PauseForTest(std::string_view where) {
  const char* pause = std::getenv(kRenamePauseVariable);
  if (pause != nullptr && where == pause) std::this_thread::sleep_for(kRenamePause);
}

constexpr std::string_view kNoWaitForEnd = "?waiteof=false";
constexpr std::string_view kWaitForEnd = "?waiteof=true";

// Splits "HOST:PORT" (or "[v6]:PORT"); false when malformed.
bool SplitHostPort(std::string_view text, std::string* host, std::string* service) {
  const auto colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 == text.size()) return false;
  std::string_view hostPart = text.substr(0, colon);
  if (hostPart.size() >= 2 && hostPart.front() == '[' && hostPart.back() == ']')
    hostPart = hostPart.substr(1, hostPart.size() - 2);
  const std::string_view portPart = text.substr(colon + 1);
  for (char c : portPart)
    if (c < '0' || c > '9') return false;
  // TCP ports are 1 … 65535; 0 would connect nowhere.
  if (portPart.size() > 5) return false;
  const int number = std::stoi(std::string(portPart));
  if (number < 1 || number > 65535) return false;
  *host = std::string(hostPart);
  *service = std::string(portPart);
  return !host->empty();
}

// Splits what follows "socket://": "HOST:PORT", then "?waiteof=false" or "?waiteof=true" (CUPS's
// names) or nothing; false when malformed or with any other option.
bool SplitSocketPort(std::string_view text, std::string* host, std::string* service, bool* waitForEnd) {
  *waitForEnd = true;
  if (const auto query = text.find('?'); query != std::string_view::npos) {
    const std::string_view option = text.substr(query);
    if (option != kNoWaitForEnd && option != kWaitForEnd) return false;
    *waitForEnd = option == kWaitForEnd;
    text = text.substr(0, query);
  }
  return SplitHostPort(text, host, service);
}

// Connects to the first address of host that answers within the time limit (for the name's
// lookup and all addresses together); the socket stays non-blocking so that sending can be
// limited as well.
int ConnectTcp(const std::string& host, const std::string& service, int seconds, DWORD* error) {
  const auto deadline = Clock::now() + std::chrono::seconds(seconds);
  bool timedOut = false;
  const AddressList results = LookUpHost(host, service, deadline, &timedOut);
  if (!results) {
    *error = timedOut ? WSAETIMEDOUT : ERROR_BAD_NET_NAME;
    return -1;
  }
  int fd = -1;
  int lastErrno = 0;
  for (addrinfo* candidate = results.get(); candidate; candidate = candidate->ai_next) {
    fd = ::socket(candidate->ai_family, candidate->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK,
                  candidate->ai_protocol);
    if (fd < 0) {
      lastErrno = errno;
      continue;
    }
    if (::connect(fd, candidate->ai_addr, candidate->ai_addrlen) == 0) break;
    lastErrno = errno;
    if (lastErrno == EINPROGRESS) {
      const int ready = WaitFor(fd, POLLOUT, deadline);
      int outcome = 0;
      socklen_t length = sizeof outcome;
      if (ready > 0 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &outcome, &length) == 0 && outcome == 0) break;
      lastErrno = ready == 0 ? ETIMEDOUT : ready < 0 ? errno : outcome;
    }
    ::close(fd);
    fd = -1;
    if (lastErrno == ETIMEDOUT) break;  // the time is up for the other addresses too
  }
  if (fd < 0) *error = ErrorFromErrno(lastErrno);
  return fd;
}

}  // namespace

DWORD DeviceErrorFromErrno(int code, const std::string& path) {
  if (code != ENOENT) return ErrorFromErrno(code);
  std::error_code failed;
  return std::filesystem::is_directory(std::filesystem::path(path).parent_path(), failed) ? ERROR_DEV_NOT_EXIST
                                                                                         : ErrorFromErrno(code);
}

DWORD ErrorFromErrno(int code) {
  switch (code) {
    case ENOENT:
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case ELOOP:  // a link where none is followed
      return ERROR_ACCESS_DENIED;
    case EBUSY:
      return kDeviceBusy;
    case EISDIR:
      return ERROR_DIRECTORY;
    case ENXIO:
    case ENODEV:
      return ERROR_DEV_NOT_EXIST;
    case ENOSPC:
    case EDQUOT:
      return ERROR_DISK_FULL;
    case ECONNREFUSED:
      return ERROR_CONNECTION_REFUSED;
    case ETIMEDOUT:
      return WSAETIMEDOUT;
    case EPIPE:
    case ECONNRESET:
    case ECONNABORTED:
    case ENETRESET:
    case ENOTCONN:
      return ERROR_NETNAME_DELETED;
    default:
      return ERROR_WRITE_FAULT;
  }
}

bool IsKnownPort(const std::string& port) {
  const std::string_view text = port;
  if (text.starts_with(kFilePrefix)) return text.size() > kFilePrefix.size();
  if (text.starts_with(kSocketPrefix)) {
    std::string host, service;
    bool waitForEnd = true;
    return SplitSocketPort(text.substr(kSocketPrefix.size()), &host, &service, &waitForEnd);
  }
  return text.size() > 1 && text.front() == '/';
}

std::unique_ptr<PortConnection> PortConnection::OpenFile(const std::string& path, DWORD* error, bool followLinks) {
  struct stat status {};
  const int found = followLinks ? ::stat(path.c_str(), &status) : ::lstat(path.c_str(), &status);
  if (found == 0 && !S_ISREG(status.st_mode) && !S_ISLNK(status.st_mode)) {
    if (S_ISDIR(status.st_mode)) {
      *error = ERROR_DIRECTORY;
      return nullptr;
    }
    // A device or pipe given as the file: nothing to put in place.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW));
    if (fd < 0) {
      *error = ErrorFromErrno(errno);
      return nullptr;
    }
    return std::unique_ptr<PortConnection>(new PortConnection(fd, false));
  }
  // A link is followed, so the job replaces the file it names rather than the link; unless
  // links are not to be followed, when the rename replaces the link itself.
  std::error_code failed;
  std::filesystem::path target = followLinks ? std::filesystem::weakly_canonical(path, failed) : std::filesystem::path(path);
  if (failed || target.empty()) target = path;
  // What a killed job left beside a file of this folder goes first; the name of this job's
  // partial file tells the same of it should it be killed.
  const std::filesystem::path folder = target.parent_path();
  RemoveLeftovers(folder.empty() ? "." : folder.string(), Leftover::PartialFile);
  // A job holds whatever was printed: readable by its user only (mkstemp makes it 0600).
  std::string partial = (folder / LeftoverPattern(Leftover::PartialFile, target.filename().string())).string();
  const int fd = ::mkostemp(partial.data(), O_CLOEXEC);
  if (fd < 0) {
    *error = ErrorFromErrno(errno);
    return nullptr;
  }
  RemoveOnInterrupt(partial);
  std::unique_ptr<PortConnection> connection(new PortConnection(fd, false));
  connection->partialPath_ = partial;
  connection->target_ = target.string();
  return connection;
}

std::unique_ptr<PortConnection> PortConnection::Open(const std::string& port, const PortTimeouts& timeouts,
                                                     DWORD* error) {
  const std::string_view text = port;
  if (!IsKnownPort(port)) {
    *error = ERROR_UNKNOWN_PORT;
    return nullptr;
  }
  if (text.starts_with(kFilePrefix)) return OpenFile(port.substr(kFilePrefix.size()), error);
  if (text.starts_with(kSocketPrefix)) {
    std::string host, service;
    bool waitForEnd = true;
    SplitSocketPort(text.substr(kSocketPrefix.size()), &host, &service, &waitForEnd);
    const int fd = ConnectTcp(host, service, timeouts.connectSeconds, error);
    if (fd < 0) return nullptr;
    ResetOnInterrupt(fd);
    return std::unique_ptr<PortConnection>(new PortConnection(fd, true, timeouts, waitForEnd));
  }
  // A device: opened as it is, never created or truncated.
  const int fd = ::open(port.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    *error = DeviceErrorFromErrno(errno, port);
    return nullptr;
  }
  return std::unique_ptr<PortConnection>(new PortConnection(fd, false));
}

PortConnection::~PortConnection() {
  // Dropped before Close(): a job given up (cancelled, failed on the way) sends no more.
  if (fd_ >= 0 && socket_) ResetWhenClosed(fd_);
  CloseDescriptor();
  if (!partialPath_.empty()) {
    ::unlink(partialPath_.c_str());
    ForgetOnInterrupt(partialPath_);
  }
}

void PortConnection::CloseDescriptor() {
  if (fd_ < 0) return;
  if (socket_) ForgetResetOnInterrupt(fd_);
  ::close(fd_);
  fd_ = -1;
}

bool PortConnection::LockDevice(int seconds) {
  const auto deadline = Clock::now() + std::chrono::seconds(seconds);
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) return Fail(errno);
    if (Clock::now() >= deadline) return FailWith(ERROR_TIMEOUT);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

bool PortConnection::Fail(int code) { return FailWith(code == 0 ? ERROR_WRITE_FAULT : ErrorFromErrno(code)); }

bool PortConnection::FailWith(DWORD error) {
  failed_ = true;
  error_ = error;
  return false;
}

bool PortConnection::Write(const void* data, std::size_t size, std::size_t* written) {
  *written = 0;
  if (failed_ || fd_ < 0) return false;
  const auto* bytes = static_cast<const char*>(data);
  while (*written < size) {
    // MSG_NOSIGNAL: a closed peer is a write failure, not a SIGPIPE that ends the process.
    const ssize_t n = socket_ ? ::send(fd_, bytes + *written, size - *written, MSG_NOSIGNAL)
                              : ::write(fd_, bytes + *written, size - *written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && socket_ && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // The peer's buffers are full: it may take its time while it prints, but not for ever.
      const int ready = WaitFor(fd_, POLLOUT, Clock::now() + std::chrono::seconds(timeouts_.stallSeconds));
      if (ready == 0) return FailWith(WSAETIMEDOUT);
      if (ready < 0) return Fail(errno);
      continue;  // a failed connection shows in the next send
    }
    if (n <= 0) return Fail(n < 0 ? errno : 0);
    *written += static_cast<std::size_t>(n);
  }
  return true;
}

// Half-closes the connection and waits until the peer has acknowledged every byte and the end
// of the job, then until the peer closes too; a peer allowed to stay open is done after a moment
// without a reset. Whatever the peer sends meanwhile is read and dropped. Fails when the
// connection is reset, the queue does not shrink for the stall limit, or the peer does not close
// within the stall limit after the last progress (kJobNotConfirmed).
bool PortConnection::WaitUntilTaken() {
  // A reset connection is no longer connected: shutdown fails with ENOTCONN.
  if (::shutdown(fd_, SHUT_WR) != 0) return Fail(errno);
  const auto stall = std::chrono::seconds(timeouts_.stallSeconds);
  auto deadline = Clock::now() + stall;
  int unacknowledged = INT_MAX;
  bool peerClosed = false;
  std::optional<Clock::time_point> drainedSince;
  for (int pause = 1;; pause = std::min(pause * 2, kLongestPollMilliseconds)) {
    char discard[4096];
    while (!peerClosed) {
      const ssize_t n = ::recv(fd_, discard, sizeof discard, MSG_DONTWAIT);
      if (n == 0) peerClosed = true;
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
      if (n < 0) return Fail(errno);
    }
    int socketError = 0;
    socklen_t length = sizeof socketError;
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &socketError, &length) != 0) return Fail(errno);
    if (socketError != 0) return Fail(socketError);
    int pending = 0;
    if (::ioctl(fd_, SIOCOUTQ, &pending) != 0) return Fail(errno);
    const auto now = Clock::now();
    if (pending == 0) {
      if (peerClosed) return true;
      if (!drainedSince) {
        drainedSince = now;
        deadline = now + stall;  // the last bytes' acknowledgement is progress too
      }
      if (!waitForEnd_ && now - *drainedSince >= kResetGrace) return true;
      // Taken by the peer's system (its backlog, for one), not yet by the printer.
      if (waitForEnd_ && now >= deadline) return FailWith(kJobNotConfirmed);
    } else if (pending < unacknowledged) {
      unacknowledged = pending;
      deadline = now + stall;
    } else if (now >= deadline) {
      return FailWith(WSAETIMEDOUT);
    }
    pollfd entry{fd_, static_cast<short>(peerClosed ? 0 : POLLIN), 0};
    if (::poll(&entry, 1, pause) < 0 && errno != EINTR) return Fail(errno);
  }
}

bool PortConnection::Close() {
  if (fd_ < 0) return !failed_;
  if (!failed_ && socket_) WaitUntilTaken();
  // A job that failed is not finished by the printer later from what is still queued.
  if (failed_ && socket_) ResetWhenClosed(fd_);
  // A file is flushed before it replaces the previous job, so a crash leaves one or the other.
  if (!failed_ && !partialPath_.empty() && ::fsync(fd_) != 0) Fail(errno);
  if (socket_) ForgetResetOnInterrupt(fd_);
  if (::close(fd_) != 0 && !failed_) Fail(errno);
  fd_ = -1;
  if (partialPath_.empty()) {
    // Every byte is with the device or the printer.
    if (!failed_ && deliversJob_) MarkJobDelivered();
    return !failed_;
  }
  if (!failed_) {
    PauseForTest("before");
    int renameError = 0;
    const auto putInPlace = [&] {
      if (::rename(partialPath_.c_str(), target_.c_str()) != 0) {
        renameError = errno;
        return false;
      }
      ForgetOnInterrupt(partialPath_);
      return true;
    };
    if (!(deliversJob_ ? DeliverUninterrupted(putInPlace) : putInPlace())) Fail(renameError);
    if (!failed_) PauseForTest("after");
  }
  if (failed_) ::unlink(partialPath_.c_str());
  ForgetOnInterrupt(partialPath_);
  partialPath_.clear();
  return !failed_;
}

}  // namespace qv::spooler
