// Test fixture: a fresh spooler store with its two printers, handles opened and closed per test.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/spooler/spooler.h"
#include "platform/testing/temp_store.h"

namespace qv::testing {

class PrinterStoreTest : public ::testing::Test {
 protected:
  ~PrinterStoreTest() override {
    for (HANDLE handle : handles_) ClosePrinter(handle);
  }

  // A handle on the two-head printer; access 0 opens it for use only.
  HANDLE Open(DWORD access = PRINTER_ALL_ACCESS) {
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
    HANDLE printer = nullptr;
    EXPECT_TRUE(OpenPrinterW(u"ZAM QV-620", &printer, access ? &defaults : nullptr));
    if (printer) handles_.push_back(printer);
    return printer;
  }

  static void Store(HANDLE printer, const char16_t* name, DWORD type, const std::vector<BYTE>& bytes) {
    ASSERT_EQ(SetPrinterDataW(printer, name, type, bytes.data(), static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS);
  }

  // The stored bytes of a value, or nothing when it is missing.
  static std::optional<std::vector<BYTE>> Stored(HANDLE printer, const char16_t* name,
                                                 DWORD* type = nullptr) {
    DWORD needed = 0;
    BYTE probe[1];
    const DWORD probed = GetPrinterDataW(printer, name, type, probe, 0, &needed);
    if (probed != ERROR_SUCCESS && probed != ERROR_MORE_DATA) return std::nullopt;
    std::vector<BYTE> bytes(needed);
    if (GetPrinterDataW(printer, name, type, bytes.data(), needed, &needed) != ERROR_SUCCESS)
      return std::nullopt;
    return bytes;
  }

 private:
  TempStore store_;
  std::vector<HANDLE> handles_;
};

}  // namespace qv::testing
