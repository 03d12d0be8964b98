// Helpers for the user-interface library's tests: a fresh store with an open printer, stored
// values as bytes, little-endian byte building and description files written on the spot.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/spooler/scoped_printer.h"
#include "platform/spooler/spooler.h"
#include "platform/testing/temp_store.h"

namespace qv::ui::testing {

inline constexpr char16_t kTwoHeadPrinter[] = u"ZAM QV-620";
inline constexpr char16_t kOneHeadPrinter[] = u"ZAM QV-610";

// An open handle, with all access unless asked otherwise, closed at the end of its scope.
struct PrinterHandle : ScopedPrinter {
  explicit PrinterHandle(const char16_t* name, DWORD access = PRINTER_ALL_ACCESS) : ScopedPrinter(name, access) {}
};

// A stored value's bytes, or nothing when it is missing.
inline std::optional<std::vector<BYTE>> StoredValue(HANDLE printer, const char16_t* name) {
  DWORD needed = 0;
  BYTE probe[4];
  DWORD status = GetPrinterDataW(printer, name, nullptr, probe, sizeof(probe), &needed);
  if (status == ERROR_SUCCESS) return std::vector<BYTE>(probe, probe + needed);
  if (status != ERROR_MORE_DATA) return std::nullopt;
  std::vector<BYTE> bytes(needed);
  if (GetPrinterDataW(printer, name, nullptr, bytes.data(), needed, &needed) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return bytes;
}

inline void StoreBinary(HANDLE printer, const char16_t* name, const std::vector<BYTE>& bytes) {
  ASSERT_EQ(SetPrinterDataW(printer, name, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size())),
            ERROR_SUCCESS);
}

inline void StoreDword(HANDLE printer, const char16_t* name, DWORD value) {
  ASSERT_EQ(SetPrinterDataW(printer, name, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4),
            ERROR_SUCCESS);
}

// Appends little-endian values.
class Bytes {
 public:
  Bytes& u16(std::uint16_t v) {
    bytes_.push_back(static_cast<BYTE>(v));
    bytes_.push_back(static_cast<BYTE>(v >> 8));
    return *this;
  }
  Bytes& u32(std::uint32_t v) { return u16(static_cast<std::uint16_t>(v)).u16(static_cast<std::uint16_t>(v >> 16)); }
  Bytes& zeros(std::size_t n) {
    bytes_.insert(bytes_.end(), n, 0);
    return *this;
  }
  Bytes& text(std::u16string_view units) {
    for (char16_t c : units) u16(c);
    return *this;
  }
  const std::vector<BYTE>& get() const { return bytes_; }
  operator const std::vector<BYTE>&() const { return bytes_; }

 private:
  std::vector<BYTE> bytes_;
};

// Writes a description file with the given statements and returns its path.
inline std::filesystem::path WriteDescription(const std::filesystem::path& directory,
                                              const std::string& name, const std::string& text) {
  auto path = directory / name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// The shipped description file of a model, as the build installs it.
inline std::filesystem::path ShippedDescription(const char* file) {
  return std::filesystem::path(qv::spooler::DataDirectory()) / file;
}

inline std::vector<BYTE> FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace qv::ui::testing
