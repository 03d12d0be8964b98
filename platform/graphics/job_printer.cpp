// The job's printer: one handle, opened by name, and the port read through it.
#include "platform/graphics/job_printer.h"

#include <vector>

namespace qv::graphics {

JobPrinter::JobPrinter(std::u16string name) : name_(std::move(name)), handle_(name_.c_str(), PRINTER_ACCESS_USE) {}

std::u16string JobPrinter::PortName() const {
  if (!handle_) return {};
  DWORD needed = 0;
  GetPrinterW(handle_.get(), 2, nullptr, 0, &needed);
  // The record may grow between the two calls when another process changes the printer.
  for (int attempt = 0; attempt < 3 && needed >= sizeof(PRINTER_INFO_2W); ++attempt) {
    std::vector<BYTE> buffer(needed);
    if (GetPrinterW(handle_.get(), 2, buffer.data(), needed, &needed)) {
      const WCHAR* port = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data())->pPortName;
      return port != nullptr ? std::u16string(port) : std::u16string();
    }
  }
  return {};
}

}  // namespace qv::graphics
