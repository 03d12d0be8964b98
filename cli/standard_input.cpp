// Copying standard input into a private job file of the store.
#include "cli/standard_input.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <vector>

#include "cli/bounded_read.h"
#include "cli/printer_access.h"
#include "platform/spooler/interrupt_cleanup.h"
#include "platform/spooler/job_files.h"
#include "platform/spooler/private_job_folder.h"
#include "platform/spooler/spooler.h"

namespace qv::cli {
namespace {

bool WriteAll(int descriptor, const std::vector<std::uint8_t>& bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(descriptor, bytes.data() + written, bytes.size() - written);
    if (n <= 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

StandardInputFile::~StandardInputFile() {
  if (path_.empty()) return;
  std::error_code error;
  std::filesystem::remove(path_, error);
  spooler::ForgetOnInterrupt(path_);
}

bool StandardInputFile::Take(std::ostream& err) {
  // Nobody types a picture: a terminal would only keep the command waiting.
  if (::isatty(STDIN_FILENO) == 1) {
    err << "qv620: cannot print " << kStandardInputName << ": it is a terminal (pipe a picture or PDF document in)\n";
    return false;
  }
  // A file redirected to standard input ends; a pipe or device may not, and is bounded lower.
  struct stat status {};
  const bool regular = ::fstat(STDIN_FILENO, &status) == 0 && S_ISREG(status.st_mode);
  const std::size_t limit = regular ? kMostFileBytes : kMostDeviceBytes;
  std::vector<std::uint8_t> bytes;
  if (!ReadBounded(std::cin, limit, bytes)) {
    err << "qv620: cannot print " << kStandardInputName << ": more than " << limit / kMegabyte << " MB"
        << (regular ? "" : " from a pipe or device") << '\n';
    return false;
  }
  if (std::cin.bad()) {
    err << "qv620: cannot read " << kStandardInputName << '\n';
    return false;
  }
  if (bytes.empty()) {
    err << "qv620: cannot print " << kStandardInputName << ": it is empty\n";
    return false;
  }
  // A job file of the store (0600: the picture is the user's alone), which the next job removes
  // should this process be killed.
  DWORD why = ERROR_SUCCESS;
  std::string pattern;
  const int descriptor = spooler::CreateJobFile(spooler::StoreDirectory(), "input", &pattern, &why);
  if (descriptor < 0) {
    err << "qv620: cannot make a temporary file for " << kStandardInputName
        << (why == spooler::kNoPrivateJobFolder ? ": " + ErrorText(why) : std::string()) << '\n';
    return false;
  }
  path_ = pattern;
  spooler::RemoveOnInterrupt(path_);
  const bool written = WriteAll(descriptor, bytes);
  if (::close(descriptor) != 0 || !written) {
    err << "qv620: cannot copy " << kStandardInputName << " to " << path_ << '\n';
    return false;
  }
  return true;
}

}  // namespace qv::cli
