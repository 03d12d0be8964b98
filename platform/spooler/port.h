// Printer ports a job is delivered to: "file:PATH", "socket://HOST:PORT" (raw TCP) and device
// paths such as /dev/usb/lp0.
#pragma once

#include <memory>
#include <string>

#include "platform/base/wintypes.h"

namespace qv::spooler {

class PortConnection {
 public:
  // Opens the port for one job; null with *error set to the reason (ERROR_UNKNOWN_PORT,
  // ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_DIRECTORY, ERROR_DEV_NOT_EXIST,
  // ERROR_CONNECTION_REFUSED, ERROR_BAD_NET_NAME, ERROR_DISK_FULL, ERROR_WRITE_FAULT).
  static std::unique_ptr<PortConnection> Open(const std::string& port, DWORD* error);
  // A plain file path (a document's output file). A regular file is written beside the target
  // and renamed over it by Close(), so the target holds the previous job until this one is whole;
  // devices and pipes are written as they are.
  static std::unique_ptr<PortConnection> OpenFile(const std::string& path, DWORD* error);
  ~PortConnection();
  PortConnection(const PortConnection&) = delete;
  PortConnection& operator=(const PortConnection&) = delete;

  // Delivers all bytes; false after any failure (and on every later call).
  bool Write(const void* data, std::size_t size, std::size_t* written);
  // Closes the connection (and puts a file in place); false when the job did not arrive whole.
  bool Close();
  // Why the last Write or Close failed (ERROR_NETNAME_DELETED for a peer that went away,
  // ERROR_DISK_FULL, ERROR_WRITE_FAULT, ...).
  DWORD error() const { return error_; }

 private:
  PortConnection(int fd, bool socket) : fd_(fd), socket_(socket) {}
  bool Fail(int code);

  int fd_;
  bool socket_;
  bool failed_ = false;
  DWORD error_ = 0;
  std::string partialPath_;  // the file being written beside target_, when there is one
  std::string target_;
};

// The error for a failed system call's errno.
DWORD ErrorFromErrno(int code);

// Whether a port text names a kind of port we can open.
bool IsKnownPort(const std::string& port);

}  // namespace qv::spooler
