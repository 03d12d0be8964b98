// Printer ports a job is delivered to: "file:PATH", "socket://HOST:PORT" (raw TCP; with
// "?waiteof=false" for printers that keep the connection open) and device paths such as /dev/usb/lp0.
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

// Why a socket job failed although the printer's side took every byte: it never ended the
// connection (a printer that has taken a job closes it; a hung one leaves it in its backlog).
// An application code (bit 29), no system error.
inline constexpr DWORD kJobNotConfirmed = 0x20000000 | 1;

// A device that another process holds open and admits no second writer (a USB printer's
// usblp device does so): ERROR_BUSY, waited for like a held lock.
inline constexpr DWORD kDeviceBusy = 170;

class PortConnection {
 public:
  // Opens the port for one job; null with *error set to the reason (ERROR_UNKNOWN_PORT,
  // ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_DIRECTORY, ERROR_DEV_NOT_EXIST,
  // ERROR_CONNECTION_REFUSED, ERROR_BAD_NET_NAME, WSAETIMEDOUT, ERROR_DISK_FULL,
  // ERROR_WRITE_FAULT). The timeouts apply to socket ports.
  static std::unique_ptr<PortConnection> Open(const std::string& port, const PortTimeouts& timeouts, DWORD* error);
  // A plain file path (a document's output file). A regular file is written beside the target
  // and renamed over it by Close(), so the target holds the previous job until this one is whole;
  // devices and pipes are written as they are. The partial file is named after this process,
  // and those of processes that are gone are removed from the folder first.
  // With followLinks false a link at path is replaced, never what it names, and a device is
  // opened only when path itself is one (a file of a store, where anyone may have put a link).
  static std::unique_ptr<PortConnection> OpenFile(const std::string& path, DWORD* error, bool followLinks = true);
  ~PortConnection();
  PortConnection(const PortConnection&) = delete;
  PortConnection& operator=(const PortConnection&) = delete;

  // Waits up to seconds for this process's exclusive use of the opened device (a lock on the
  // device itself, which every process of the machine meets); false with ERROR_TIMEOUT.
  bool LockDevice(int seconds);
  // Delivers all bytes; false after any failure (and on every later call).
  bool Write(const void* data, std::size_t size, std::size_t* written);
  // Whether closing this connection delivers the job (the default): then a signal that comes
  // after the job arrived whole no longer counts as stopping it (see DeliverUninterrupted). A job
  // written into a job file of its own to be sent on later does not.
  void SetDeliversJob(bool delivers) { deliversJob_ = delivers; }
  // Whether the job goes straight to what was opened (a pipe or device named as the file, every
  // port but a file's) rather than into a partial file put in place at the end.
  bool WritesInPlace() const { return partialPath_.empty(); }
  // Closes the connection (and puts a file in place); false when the job did not arrive whole.
  // A socket is half-closed first and the job counts as delivered only once the peer has
  // acknowledged every byte and ended the connection itself (kJobNotConfirmed when it does not
  // within the stall limit); with "?waiteof=false" once every byte is acknowledged and a moment
  // passed without a reset. A peer that resets the connection has not taken the job. A socket
  // that failed, or is dropped without Close(), is reset: nothing more reaches the printer.
  bool Close();
  // Why the last Write or Close failed (ERROR_NETNAME_DELETED for a peer that went away,
  // WSAETIMEDOUT for a peer that stopped taking bytes, kJobNotConfirmed, ERROR_DISK_FULL,
  // ERROR_WRITE_FAULT, ...).
  DWORD error() const { return error_; }

 private:
  PortConnection(int fd, bool socket, PortTimeouts timeouts = {}, bool waitForEnd = true)
      : fd_(fd), socket_(socket), timeouts_(timeouts), waitForEnd_(waitForEnd) {}
  bool Fail(int code);
  bool FailWith(DWORD error);
  bool WaitUntilTaken();
  void CloseDescriptor();

  int fd_;
  bool socket_;
  PortTimeouts timeouts_;
  bool waitForEnd_;
  bool failed_ = false;
  bool deliversJob_ = true;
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
