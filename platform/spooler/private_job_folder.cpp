// Finding or making the user's private folder of job files, refusing one another user could reach.
#include "platform/spooler/private_job_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace qv::spooler {
namespace {

std::string NonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? std::string(value) : std::string();
}

// Makes the folder (0700) unless it is there, then checks what is there: a folder someone else
// made in a shared place first, or a link to one, is never used.
bool MadeOrPrivate(const std::string& directory) {
  if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) return false;
  return IsPrivateFolder(directory);
}

}  // namespace

bool IsWriteRefusal(int systemError) { return systemError == EACCES || systemError == EPERM || systemError == EROFS; }

bool IsPrivateFolder(const std::string& directory) {
  // Opened without following a link, then checked by descriptor: what is checked is what the
  // name leads to now.
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat status {};
  const bool ok = ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() &&
                  (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
  ::close(fd);
  return ok;
}

std::vector<std::string> PrivateJobFolderPlaces() {
  std::vector<std::string> places;
  if (const std::string runtime = NonEmptyEnv("XDG_RUNTIME_DIR"); !runtime.empty()) places.push_back(runtime + "/qv620");
  std::string temporary = NonEmptyEnv("TMPDIR");
  if (temporary.empty()) temporary = "/tmp";
  places.push_back(temporary + "/qv620-" + std::to_string(::geteuid()));
  return places;
}

std::string PrivateJobFolder() {
  for (const std::string& folder : PrivateJobFolderPlaces())
    if (MadeOrPrivate(folder)) return folder;
  return {};
}

}  // namespace qv::spooler
