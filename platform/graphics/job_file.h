// The file a print run keeps a job in until it is whole: a job file of the store's spool folder
// (or the private job folder), named after this process so that the next job's sweep removes
// what a killed process left, removed on interruption and when the run is done with it.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/wintypes.h"

namespace qv::graphics {

class JobFile {
 public:
  JobFile() = default;
  ~JobFile() { Remove(); }
  JobFile(const JobFile&) = delete;
  JobFile& operator=(const JobFile&) = delete;

  // Makes the empty file, of the kind given ("job", "preview"), and names it for removal on
  // SIGINT and SIGTERM. False with error set to the reason.
  bool Create(std::string_view kind, DWORD& error);
  const std::string& path() const { return path_; }
  // Removes the file, if any.
  void Remove();

 private:
  std::string path_;
};

}  // namespace qv::graphics
