// Shared fixture of the spooler tests: a fresh store, shipped data of our own and no driver
// libraries, so that each test sees exactly the store it builds.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/lasterror.h"
#include "platform/spooler/scoped_printer.h"
#include "platform/spooler/spooler.h"
#include "platform/testing/scoped_env.h"
#include "platform/testing/temp_store.h"

namespace qv::testing {

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Points the printer at another port.
inline void SetPort(HANDLE printer, std::u16string port) {
  DWORD needed = 0;
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed);
  ASSERT_TRUE(GetPrinterW(printer, 2, buffer.data(), needed, &needed));
  reinterpret_cast<PRINTER_INFO_2W*>(buffer.data())->pPortName = port.data();
  ASSERT_TRUE(SetPrinterW(printer, 2, buffer.data(), 0)) << GetLastError();
}

class SpoolerTest : public ::testing::Test {
 protected:
  // libraryDirectory: where the printers' libraries are looked for (an empty folder when not
  // given). With events, the store is created on first use and runs the initialise events.
  explicit SpoolerTest(const char* libraryDirectory = nullptr,
                       PrinterEvents events = PrinterEvents::kSkip)
      : libdir_("QV620_LIBDIR", libraryDirectory ? libraryDirectory : libs_.path().c_str()),
        datadir_("QV620_DATADIR", WriteData(data_.path())),
        store_(events) {}

  HANDLE Open(const char16_t* name, DWORD access = 0) {
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
    HANDLE printer = nullptr;
    EXPECT_TRUE(OpenPrinterW(name, &printer, access ? &defaults : nullptr)) << GetLastError();
    return printer;
  }

  const std::filesystem::path& libs() const { return libs_.path(); }
  static std::string WriteData(const std::filesystem::path& folder) {
    WriteFile(folder / "QV620.PPD", "*% two heads\n");
    WriteFile(folder / "QV610.PPD", "*% one head\n");
    return folder.string();
  }
  const std::filesystem::path& storePath() const { return store_.path(); }

 private:
  TempDir libs_;
  TempDir data_;
  ScopedEnv libdir_;
  ScopedEnv datadir_;
  TempStore store_;
};

using qv::ScopedPrinter;

inline std::vector<BYTE> Bytes(std::initializer_list<int> values) {
  std::vector<BYTE> bytes;
  for (int v : values) bytes.push_back(static_cast<BYTE>(v));
  return bytes;
}

// Spools bytes to the printer's port and delivers them; the last error tells why not.
inline bool PrintBytes(HANDLE printer, const std::string& bytes, const std::u16string& outputFile = {}) {
  std::u16string name = u"ラベル";
  std::u16string file = outputFile;
  DOC_INFO_1W info{name.data(), file.empty() ? nullptr : file.data(), nullptr};
  if (StartDocPrinterW(printer, 1, reinterpret_cast<BYTE*>(&info)) == 0) return false;
  DWORD written = 0;
  if (!WritePrinter(printer, bytes.data(), static_cast<DWORD>(bytes.size()), &written)) {
    AbortPrinter(printer);
    return false;
  }
  return EndDocPrinter(printer) != 0;
}

}  // namespace qv::testing
