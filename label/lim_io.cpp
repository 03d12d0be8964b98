// Label image files on disk.
#include "label/lim_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace qv::image {
namespace {

// Reads a whole regular file into memory and replaces a file through a temporary one. Descriptor
// closes its file on each early return. ReplaceFile must write, sync and close the temporary file
// before renaming it, and a failure at one of these steps skips the later ones and removes it.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

mode_t CreationMode() {
  // The mask can only be read by setting it, so it is put back at once; a mask of 022 gives mode
  // 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadLimBytes(const std::string& path, bool* tooLarge) {
  if (tooLarge) *tooLarge = false;
  // Without O_NONBLOCK, opening a FIFO that has no writer would wait here before the file type
  // check could reject it.
  Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  struct stat status {};
  if (file.fd < 0 || ::fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  if (static_cast<std::uint64_t>(status.st_size) > kLargestLimFile) {
    if (tooLarge) *tooLarge = true;
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(status.st_size));
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(file.fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);  // a file that shrank while being read is what was there
  return bytes;
}

bool ReplaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::error_code error;
  std::filesystem::path target(path);
  // Through a link the file it names is replaced, not the link.
  if (std::filesystem::is_symlink(target, error)) {
    const auto resolved = std::filesystem::weakly_canonical(target, error);
    if (error) return false;
    target = resolved;
  }
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) return false;
  // Kept in the target's directory because rename does not work across file systems.
  std::string temporary = target.string() + ".XXXXXX";
  Descriptor file{::mkstemp(temporary.data())};
  if (file.fd < 0) return false;
  // mkstemp creates the file for its owner only, so the old file's mode or the usual creation mode
  // is set explicitly.
  bool ok = ::fchmod(file.fd, exists ? (old.st_mode & 07777) : CreationMode()) == 0;
  std::size_t written = 0;
  while (ok && written < bytes.size()) {
    const ssize_t n = ::write(file.fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) written += static_cast<std::size_t>(n);
  }
  ok = ok && ::fsync(file.fd) == 0;
  ok = ::close(file.fd) == 0 && ok;
  // Keeps the destructor from closing the same number a second time.
  file.fd = -1;
  ok = ok && std::rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

}  // namespace qv::image
