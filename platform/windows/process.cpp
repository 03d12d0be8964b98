// CreateProcessW: a double fork, so the program is adopted by init and never becomes a zombie
// of the caller; a close-on-exec pipe carries the exec error back, if any.
#include "platform/windows/process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/base/lasterror.h"
#include "platform/codepage/codepage.h"

namespace qv::windows {
namespace {

std::u16string Wide(LPCWSTR text) { return text ? std::u16string(text, WideLength(text, 1u << 20)) : std::u16string(); }

// The program named at the start of a command line: a quoted path, or up to the first blank.
std::u16string FirstToken(const std::u16string& line) {
  if (!line.empty() && line[0] == u'"') {
    std::size_t end = line.find(u'"', 1);
    return line.substr(1, end == std::u16string::npos ? std::u16string::npos : end - 1);
  }
  return line.substr(0, line.find_first_of(u" \t"));
}

DWORD ErrorOf(int error) {
  if (error == ENOENT) return ERROR_FILE_NOT_FOUND;
  if (error == ENOTDIR) return ERROR_PATH_NOT_FOUND;
  if (error == EACCES || error == EPERM) return ERROR_ACCESS_DENIED;
  return ERROR_INVALID_PARAMETER;
}

bool ReadAll(int descriptor, void* data, std::size_t size) {
  auto* bytes = static_cast<char*>(data);
  std::size_t got = 0;
  while (got < size) {
    ssize_t n = ::read(descriptor, bytes + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace
}  // namespace qv::windows

extern "C" BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, void*, void*, BOOL, DWORD, void*,
                               LPCWSTR currentDirectory, STARTUPINFOW*, PROCESS_INFORMATION* processInformation) {
  using namespace qv::windows;
  const std::u16string line = Wide(commandLine);
  const std::u16string program = applicationName ? Wide(applicationName) : FirstToken(line);
  if (program.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Everything the children need is made before forking: after it only exec-safe calls run.
  const std::string path = qv::WideToUtf8(program);
  const std::string argument = qv::WideToUtf8(line);
  const std::string directory = qv::WideToUtf8(Wide(currentDirectory));
  const bool changeDirectory = currentDirectory != nullptr;
  char* argv[] = {const_cast<char*>(path.c_str()), commandLine ? const_cast<char*>(argument.c_str()) : nullptr,
                  nullptr};

  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  pid_t child = ::fork();
  if (child < 0) {
    ::close(report[0]);
    ::close(report[1]);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  if (child == 0) {
    ::close(report[0]);
    pid_t grandchild = ::fork();
    if (grandchild != 0) {
      int error = grandchild < 0 ? EAGAIN : 0;
      if (error) (void)!::write(report[1], &error, sizeof error);
      ::_exit(0);
    }
    ::setsid();
    // No descriptor of the caller's but the standard three goes with the program.
    for (int fd = 3; fd < 1024; ++fd)
      if (fd != report[1]) ::close(fd);
    int error = 0;
    if (changeDirectory && ::chdir(directory.c_str()) != 0) {
      error = errno;
    } else {
      ::execv(path.c_str(), argv);
      error = errno;
    }
    (void)!::write(report[1], &error, sizeof error);
    ::_exit(127);
  }
  ::close(report[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int error = 0;
  const bool failed = ReadAll(report[0], &error, sizeof error);  // nothing arrives after a good exec
  ::close(report[0]);
  if (failed) {
    SetLastError(ErrorOf(error));
    return FALSE;
  }
  if (processInformation) *processInformation = PROCESS_INFORMATION{};
  return TRUE;
}
