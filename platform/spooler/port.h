// Printer ports a job is delivered to: "file:PATH", "socket://HOST:PORT" (raw TCP) and device
// paths such as /dev/usb/lp0.
#pragma once

#include <memory>
#include <string>

#include "platform/base/wintypes.h"

namespace qv::spooler {

class PortConnection {
 public:
  // Opens the port for one job; null with *error set (ERROR_UNKNOWN_PORT, ERROR_PATH_NOT_FOUND,
  // ERROR_ACCESS_DENIED, ERROR_WRITE_FAULT).
  static std::unique_ptr<PortConnection> Open(const std::string& port, DWORD* error);
  // A plain file path (a document's output file): created or truncated.
  static std::unique_ptr<PortConnection> OpenFile(const std::string& path, DWORD* error);
  ~PortConnection();
  PortConnection(const PortConnection&) = delete;
  PortConnection& operator=(const PortConnection&) = delete;

  // Delivers all bytes; false after any failure (and on every later call).
  bool Write(const void* data, std::size_t size, std::size_t* written);
  // Closes the connection; false when the last bytes could not be delivered.
  bool Close();

 private:
  PortConnection(int fd, bool socket) : fd_(fd), socket_(socket) {}
  int fd_;
  bool socket_;
  bool failed_ = false;
};

// Whether a port text names a kind of port we can open.
bool IsKnownPort(const std::string& port);

}  // namespace qv::spooler
