// The print run's job file: made by the spooler's job-file rules, removed when done.
#include "platform/graphics/job_file.h"

#include <unistd.h>

#include <filesystem>

#include "platform/spooler/interrupt_cleanup.h"
#include "platform/spooler/job_files.h"
#include "platform/spooler/spooler.h"

namespace qv::graphics {

bool JobFile::Create(std::string_view kind, DWORD& error) {
  Remove();
  std::string made;
  const int descriptor = spooler::CreateJobFile(spooler::StoreDirectory(), kind, &made, &error);
  if (descriptor < 0) return false;
  ::close(descriptor);
  path_ = made;
  // Installed only where the signals still end the process: a front door's own handler stays.
  spooler::InstallInterruptCleanup();
  spooler::RemoveOnInterrupt(path_);
  return true;
}

void JobFile::Remove() {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
  spooler::ForgetOnInterrupt(path_);
  path_.clear();
}

}  // namespace qv::graphics
