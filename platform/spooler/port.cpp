// Printer ports: files, raw TCP sockets and device files, each opened per job.
#include "platform/spooler/port.h"

#include <fcntl.h>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "platform/spooler/interrupt_cleanup.h"

namespace qv::spooler {
namespace {

constexpr std::string_view kFilePrefix = "file:";
constexpr std::string_view kSocketPrefix = "socket://";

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
  if (portPart.size() > 5) return false;
  *host = std::string(hostPart);
  *service = std::string(portPart);
  return !host->empty();
}

int ConnectTcp(const std::string& host, const std::string& service, DWORD* error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* results = nullptr;
  if (getaddrinfo(host.c_str(), service.c_str(), &hints, &results) != 0) {
    *error = ERROR_BAD_NET_NAME;
    return -1;
  }
  int fd = -1;
  int lastErrno = 0;
  for (addrinfo* candidate = results; candidate; candidate = candidate->ai_next) {
    fd = ::socket(candidate->ai_family, candidate->ai_socktype | SOCK_CLOEXEC,
                  candidate->ai_protocol);
    if (fd < 0) {
      lastErrno = errno;
      continue;
    }
    if (::connect(fd, candidate->ai_addr, candidate->ai_addrlen) == 0) break;
    lastErrno = errno;
    ::close(fd);
    fd = -1;
  }
  freeaddrinfo(results);
  if (fd < 0) *error = ErrorFromErrno(lastErrno);
  return fd;
}

}  // namespace

DWORD ErrorFromErrno(int code) {
  switch (code) {
    case ENOENT:
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
      return ERROR_ACCESS_DENIED;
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
    case EPIPE:
    case ECONNRESET:
    case ECONNABORTED:
    case ENETRESET:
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
    return SplitHostPort(text.substr(kSocketPrefix.size()), &host, &service);
  }
  return text.size() > 1 && text.front() == '/';
}

std::unique_ptr<PortConnection> PortConnection::OpenFile(const std::string& path, DWORD* error) {
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    if (S_ISDIR(status.st_mode)) {
      *error = ERROR_DIRECTORY;
      return nullptr;
    }
    // A device or pipe given as the file: nothing to put in place.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
      *error = ErrorFromErrno(errno);
      return nullptr;
    }
    return std::unique_ptr<PortConnection>(new PortConnection(fd, false));
  }
  // A link is followed, so the job replaces the file it names rather than the link.
  std::error_code failed;
  std::filesystem::path target = std::filesystem::weakly_canonical(path, failed);
  if (failed || target.empty()) target = path;
  // A job holds whatever was printed: readable by its user only (mkstemp makes it 0600).
  std::string hidden = ".";
  hidden.append(target.filename().string()).append(".XXXXXX");
  std::string partial = (target.parent_path() / hidden).string();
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

std::unique_ptr<PortConnection> PortConnection::Open(const std::string& port, DWORD* error) {
  const std::string_view text = port;
  if (!IsKnownPort(port)) {
    *error = ERROR_UNKNOWN_PORT;
    return nullptr;
  }
  if (text.starts_with(kFilePrefix)) return OpenFile(port.substr(kFilePrefix.size()), error);
  if (text.starts_with(kSocketPrefix)) {
    std::string host, service;
    SplitHostPort(text.substr(kSocketPrefix.size()), &host, &service);
    const int fd = ConnectTcp(host, service, error);
    if (fd < 0) return nullptr;
    return std::unique_ptr<PortConnection>(new PortConnection(fd, true));
  }
  // A device: opened as it is, never created or truncated.
  const int fd = ::open(port.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    *error = ErrorFromErrno(errno);
    return nullptr;
  }
  return std::unique_ptr<PortConnection>(new PortConnection(fd, false));
}

PortConnection::~PortConnection() {
  if (fd_ >= 0) ::close(fd_);
  if (!partialPath_.empty()) {
    ::unlink(partialPath_.c_str());
    ForgetOnInterrupt(partialPath_);
  }
}

bool PortConnection::Fail(int code) {
  failed_ = true;
  error_ = code == 0 ? ERROR_WRITE_FAULT : ErrorFromErrno(code);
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
    if (n <= 0) return Fail(n < 0 ? errno : 0);
    *written += static_cast<std::size_t>(n);
  }
  return true;
}

bool PortConnection::Close() {
  if (fd_ < 0) return !failed_;
  // A file is flushed before it replaces the previous job, so a crash leaves one or the other.
  if (!failed_ && !partialPath_.empty() && ::fsync(fd_) != 0) Fail(errno);
  if (::close(fd_) != 0 && !failed_) Fail(errno);
  fd_ = -1;
  if (partialPath_.empty()) return !failed_;
  if (!failed_ && ::rename(partialPath_.c_str(), target_.c_str()) != 0) Fail(errno);
  if (failed_) ::unlink(partialPath_.c_str());
  ForgetOnInterrupt(partialPath_);
  partialPath_.clear();
  return !failed_;
}

}  // namespace qv::spooler
