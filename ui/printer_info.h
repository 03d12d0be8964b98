// Spooler queries that return a variable-size structure: a size query, then the read into a
// buffer of that size. The buffer owns the structure and the strings it points to.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/spooler/spooler.h"

namespace qv::ui {

class InfoBuffer {
 public:
  explicit InfoBuffer(std::size_t size) : bytes_(size == 0 ? 1 : size) {}
  template <typename T>
  const T* as() const {
    return reinterpret_cast<const T*>(bytes_.data());
  }
  BYTE* data() { return bytes_.data(); }
  DWORD size() const { return static_cast<DWORD>(bytes_.size()); }

 private:
  // operator new aligns the bytes for any fundamental type, so the structures may live here.
  std::vector<BYTE> bytes_;
};

// GetPrinterW level 2 (PRINTER_INFO_2W) or nothing.
std::optional<InfoBuffer> ReadPrinterInfo2(HANDLE printer);
// GetPrinterDriverW at the level given (2: DRIVER_INFO_2W, 3: DRIVER_INFO_3W) or nothing.
std::optional<InfoBuffer> ReadDriverInfo(HANDLE printer, DWORD level);
// GetPrinterDriverDirectoryW level 1 for the environment (null: the default) or nothing.
std::optional<std::u16string> ReadDriverDirectory(const char16_t* environment);

// A NUL-terminated UTF-16 string, empty for null.
std::u16string WideString(const char16_t* text);

}  // namespace qv::ui
