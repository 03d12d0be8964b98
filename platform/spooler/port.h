// Printer ports a job is delivered to: "file:PATH", "socket://HOST:PORT" (raw TCP) and device
// paths such as /dev/usb/lp0.
#pragma once

#include <memory>
#include <string>

#include "platform/base/wintypes.h"

namespace qv::spooler {

// How long a network printer may keep a job waiting. A label printer answers at once when it is
// on; a full receive buffer is normal while it prints, so only a long standstill counts.
struct PortTimeouts {
  int connectSeconds = 30;  // to take the connection
  int stallSeconds = 60;    // without taking any more bytes, while the job is sent and at its end
};

class PortConnection {
 public:
  // Opens the port for one job; null with *error set to the reason (ERROR_UNKNOWN_PORT,
  // ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_DIRECTORY, ERROR_DEV_NOT_EXIST,
  // ERROR_CONNECTION_REFUSED, ERROR_BAD_NET_NAME, WSAETIMEDOUT, ERROR_DISK_FULL,
  // ERROR_WRITE_FAULT). The timeouts apply to socket ports.
  static std::unique_ptr<PortConnection> Open(const std::string& port, const PortTimeouts& timeouts, DWORD* error);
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
  // A socket is half-closed first and the job counts as delivered only once the peer has
  // acknowledged every byte; a peer that resets the connection instead has not taken it.
  bool Close();
  // Why the last Write or Close failed (ERROR_NETNAME_DELETED for a peer that went away,
  // WSAETIMEDOUT for a peer that stopped taking bytes, ERROR_DISK_FULL, ERROR_WRITE_FAULT, ...).
  DWORD error() const { return error_; }

 private:
  PortConnection(int fd, bool socket, PortTimeouts timeouts = {})
      : fd_(fd), socket_(socket), timeouts_(timeouts) {}
  bool Fail(int code);
  bool FailWith(DWORD error);
  bool WaitUntilTaken();

  int fd_;
  bool socket_;
  PortTimeouts timeouts_;
  bool failed_ = false;
  DWORD error_ = 0;
  std::string partialPath_;  // the file being written beside target_, when there is one
  std::string target_;
};

// The error for a failed system call's errno.
DWORD ErrorFromErrno(int code);
// The same for opening the device port at path: a device missing from a folder that is there
// is unplugged, or never was.
DWORD DeviceErrorFromErrno(int code, const std::string& path);

// Whether a port text names a kind of port we can open.
bool IsKnownPort(const std::string& port);

}  // namespace qv::spooler
