// Commands on a printer whose description file is gone name that file instead of an error number.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/tests/cli_runner.h"
#include "common/description.h"
#include "platform/codepage/codepage.h"
#include "platform/spooler/spooler.h"
#include "platform/testing/temp_store.h"

namespace qv::cli {
namespace {

using testing::RunCli;

// Removes the description file of the printer's driver and its cache; returns the file's path.
std::string RemoveDescription(const char16_t* printerName) {
  HANDLE printer = nullptr;
  if (!OpenPrinterW(printerName, &printer, nullptr)) return {};
  DWORD needed = 0;
  GetPrinterDriverW(printer, nullptr, 2, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed);
  const bool read = GetPrinterDriverW(printer, nullptr, 2, buffer.data(), needed, &needed);
  ClosePrinter(printer);
  if (!read) return {};
  const std::filesystem::path path = WideToUtf8(reinterpret_cast<const DRIVER_INFO_2W*>(buffer.data())->pDataFile);
  std::filesystem::remove(path);
  std::filesystem::remove(DescriptionCachePath(path));
  return path.string();
}

TEST(MissingDescription, CommandsNameTheFile) {
  qv::testing::TempStore store;
  const std::string path = RemoveDescription(u"ZAM QV-620");
  ASSERT_FALSE(path.empty());
  const std::string message =
      "qv620: the printer description \"" + path + "\" of printer \"ZAM QV-620\" cannot be read\n";
  const std::vector<std::string> commands[] = {
      {"settings", "ZAM QV-620"},
      {"settings", "ZAM QV-620", "--driver-default"},
      {"settings", "ZAM QV-620", "--driver-default", "--json"},
      {"printer", "upgrade", "ZAM QV-620"},
      {"caps", "ZAM QV-620"},
      {"print", "ZAM QV-620", "page.png"},
  };
  for (const auto& args : commands) {
    const auto result = RunCli(args);
    EXPECT_EQ(result.status, 1) << args[0] << " " << args[1];
    EXPECT_EQ(result.err, message) << args[0] << " " << args[1];
  }
  // The other printer's driver still works.
  EXPECT_EQ(RunCli({"settings", "ZAM QV-610", "--driver-default"}).status, 0);
}

}  // namespace
}  // namespace qv::cli
