// A job on its way to a port: spooled whole into a file of the store's spool folder, then
// delivered under the port's lock so that jobs of several processes reach a port one at a time:
// a socket port's lock file in the spool folder, a file's folder, a device itself.
#pragma once

#include <memory>
#include <string>

#include "platform/base/wintypes.h"
#include "platform/spooler/port.h"

namespace qv::spooler {

class SpoolJob {
 public:
  // A job for the port text, or for a plain output file when outputFile. Checks what can be
  // checked before the job is made (a known port, the file's folder, the device); null with
  // *error set otherwise. The timeouts limit how long a network port may keep the job waiting.
  static std::unique_ptr<SpoolJob> Create(const std::string& storeDirectory, const std::string& destination,
                                          bool outputFile, const PortTimeouts& timeouts, DWORD* error);
  ~SpoolJob();  // removes the job file
  SpoolJob(const SpoolJob&) = delete;
  SpoolJob& operator=(const SpoolJob&) = delete;

  // Adds bytes to the job file; false after any failure (and on every later call).
  bool Write(const void* data, std::size_t size);
  // Waits for the port (up to PortWaitSeconds()), sends the whole job file to it and releases
  // it again. False with error() set when the job did not arrive whole.
  bool Deliver();
  DWORD error() const { return error_; }

  // The lock file every job for this socket port takes while it is delivered. A file is locked
  // by its folder and a device by itself: nothing is made for them.
  static std::string LockPath(const std::string& storeDirectory, const std::string& socketPort);

 private:
  SpoolJob() = default;
  bool Fail(DWORD error);

  int fd_ = -1;
  std::string path_;
  std::string storeDirectory_;
  std::string destination_;
  bool outputFile_ = false;
  PortTimeouts timeouts_;
  bool failed_ = false;
  DWORD error_ = 0;
};

// How long a job waits for another process's job on the same port: QV620_PORT_WAIT seconds,
// else two minutes.
int PortWaitSeconds();

}  // namespace qv::spooler
