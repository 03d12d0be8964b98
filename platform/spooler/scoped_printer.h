// An open printer handle that closes itself, for code and tests that open printers.
#pragma once

#include "platform/spooler/spooler.h"

namespace qv {

class ScopedPrinter {
 public:
  ScopedPrinter() = default;
  explicit ScopedPrinter(HANDLE handle) : handle_(handle) {}
  // Opens the printer with the access asked for; holds no handle when that fails.
  ScopedPrinter(const char16_t* name, DWORD access) {
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
    if (!OpenPrinterW(name, &handle_, &defaults)) handle_ = nullptr;
  }
  ~ScopedPrinter() { reset(); }
  ScopedPrinter(ScopedPrinter&& other) noexcept : handle_(other.release()) {}
  ScopedPrinter& operator=(ScopedPrinter&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  ScopedPrinter(const ScopedPrinter&) = delete;
  ScopedPrinter& operator=(const ScopedPrinter&) = delete;

  HANDLE get() const { return handle_; }
  operator HANDLE() const { return handle_; }  // null when nothing is open
  HANDLE release() {
    HANDLE handle = handle_;
    handle_ = nullptr;
    return handle;
  }
  void reset(HANDLE handle = nullptr) {
    if (handle_) ClosePrinter(handle_);
    handle_ = handle;
  }

 private:
  HANDLE handle_ = nullptr;
};

}  // namespace qv
