// Printer handles and buffered spooler queries for the commands.
#include "cli/printer_access.h"

#include <ostream>

#include "platform/base/lasterror.h"
#include "platform/codepage/codepage.h"

namespace qv::cli {

PrinterHandle::~PrinterHandle() {
  if (handle_) ClosePrinter(handle_);
}

PrinterHandle& PrinterHandle::operator=(PrinterHandle&& other) noexcept {
  if (this != &other) {
    if (handle_) ClosePrinter(handle_);
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

std::string LastErrorSuffix() { return " (error " + std::to_string(GetLastError()) + ")"; }

PrinterHandle OpenPrinterByName(const std::string& name, DWORD access, std::ostream& err) {
  const std::u16string wide = Utf8ToWide(name);
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
  HANDLE handle = nullptr;
  if (!wide.empty() && OpenPrinterW(wide.c_str(), &handle, &defaults) && handle) {
    return PrinterHandle(handle);
  }
  const DWORD error = GetLastError();
  if (wide.empty() || error == ERROR_INVALID_PRINTER_NAME || error == ERROR_PRINTER_NOT_FOUND ||
      error == ERROR_FILE_NOT_FOUND || error == ERROR_SUCCESS) {
    err << "qv620: printer \"" << name << "\" not found\n";
  } else {
    err << "qv620: printer \"" << name << "\" cannot be opened (error " << error << ")\n";
  }
  return PrinterHandle();
}

std::optional<std::vector<BYTE>> QueryWithSize(const std::function<BOOL(BYTE*, DWORD, DWORD*)>& call) {
  DWORD needed = 0;
  if (call(nullptr, 0, &needed)) return std::vector<BYTE>();
  // The size may grow between the two calls when another process changes the printer.
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (needed == 0) return std::nullopt;
    const DWORD error = GetLastError();
    if (error != ERROR_INSUFFICIENT_BUFFER && error != ERROR_MORE_DATA) return std::nullopt;
    std::vector<BYTE> buffer(needed);
    DWORD again = 0;
    if (call(buffer.data(), needed, &again)) return buffer;
    needed = again;
  }
  return std::nullopt;
}

std::optional<std::vector<BYTE>> GetPrinterInfo2(HANDLE printer) {
  auto buffer = QueryWithSize([printer](BYTE* data, DWORD size, DWORD* needed) {
    return GetPrinterW(printer, 2, data, size, needed);
  });
  if (!buffer || buffer->size() < sizeof(PRINTER_INFO_2W)) return std::nullopt;
  return buffer;
}

std::optional<std::vector<BYTE>> GetDriverInfo2(HANDLE printer) {
  auto buffer = QueryWithSize([printer](BYTE* data, DWORD size, DWORD* needed) {
    return GetPrinterDriverW(printer, nullptr, 2, data, size, needed);
  });
  if (!buffer || buffer->size() < sizeof(DRIVER_INFO_2W)) return std::nullopt;
  return buffer;
}

std::string Utf8Of(const WCHAR* text) {
  if (!text) return {};
  std::u16string_view view(text);
  return WideToUtf8(view);
}

}  // namespace qv::cli
