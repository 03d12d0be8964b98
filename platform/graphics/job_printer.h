// The printer a job prints on, opened once by name: the engine, the spooler documents and the
// port all take this one handle, and what is read of the printer is read through it.
#pragma once

#include <string>

#include "platform/spooler/scoped_printer.h"

namespace qv::graphics {

class JobPrinter {
 public:
  JobPrinter() = default;
  // Opens the printer for use; holds no handle when there is no such printer.
  explicit JobPrinter(std::u16string name);
  // Takes over the printer's handle from a front door that opened it already (to set it up).
  JobPrinter(std::u16string name, ScopedPrinter handle) : name_(std::move(name)), handle_(std::move(handle)) {}

  explicit operator bool() const { return handle_.get() != nullptr; }
  HANDLE handle() const { return handle_.get(); }
  const std::u16string& name() const { return name_; }
  // The port the printer's jobs go to, read now; empty when it cannot be read.
  std::u16string PortName() const;

 private:
  std::u16string name_;
  ScopedPrinter handle_;
};

}  // namespace qv::graphics
