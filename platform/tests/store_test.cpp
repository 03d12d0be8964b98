// The store on first use: its directory, built-in printers, driver entries and copied data.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "platform/codepage/codepage.h"
#include "platform/tests/spooler_fixture.h"

namespace qv::testing {
namespace {

using StoreTest = SpoolerTest;

// Drives the store through the printer calls and compares the answers with what is on disk: the
// folders and copied files made on first use, the driver entries, and the refusals of bad names,
// levels and handles. Most tests use the fixture's temporary store, while others redirect it
// through SetStoreDirectory or the environment. Wide turns the UTF-8 paths the tests build into
// the UTF-16 the calls return, so both can be compared directly.
std::u16string Wide(const std::string& utf8) { return qv::Utf8ToWide(utf8); }

// Asks twice: the call without a buffer must fail and report the size, and the second fills a
// buffer of that size. The structure at the front holds pointers into the same buffer, so callers
// must keep the returned vector alive while they use them.
std::vector<BYTE> DriverInfo(HANDLE printer, DWORD level) {
  DWORD needed = 0;
  EXPECT_FALSE(GetPrinterDriverW(printer, nullptr, level, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  std::vector<BYTE> buffer(needed);
  EXPECT_TRUE(GetPrinterDriverW(printer, nullptr, level, buffer.data(), needed, &needed));
  return buffer;
}

TEST_F(StoreTest, FirstUseCreatesTheBuiltInPrinters) {
  // The store lives in a directory that does not exist yet.
  const auto nested = storePath() / "sub" / "store";
  qv::spooler::SetStoreDirectory(nested.string());
  EXPECT_EQ(qv::spooler::DatabasePath(), (nested / "spooler.db").string());

  WCHAR name[64];
  DWORD size = 64;
  // This call is the first use that has to create everything checked below.
  ASSERT_TRUE(GetDefaultPrinterW(name, &size));
  EXPECT_EQ(std::u16string(name), u"ZAM QV-620");
  // The size counts the terminator: ten characters of name and one null.
  EXPECT_EQ(size, 11u);
  EXPECT_TRUE(std::filesystem::exists(nested / "spooler.db"));
  EXPECT_TRUE(std::filesystem::is_directory(nested / "output"));
  EXPECT_EQ(ReadFile(nested / "drivers" / "3" / "QV620.PPD"), "*% two heads\n");
  EXPECT_EQ(ReadFile(nested / "drivers" / "3" / "QV610.PPD"), "*% one head\n");

  // Each printer must print to its own file in this store's output folder, so the expected port is
  // built from the nested path.
  for (const auto& [printerName, port] :
       {std::pair{u"ZAM QV-620", "/output/QV620.prn"}, std::pair{u"ZAM QV-610", "/output/QV610.prn"}}) {
    ScopedPrinter printer(Open(printerName));
    ASSERT_NE(printer.get(), nullptr);
    EXPECT_EQ(qv::spooler::PortOf(printer), Wide("file:" + nested.string() + port));
  }
}

TEST_F(StoreTest, DriverEntriesAtEveryLevel) {
  ScopedPrinter printer(Open(u"ZAM QV-610"));
  const std::string lib = libs().string();
  const std::string drivers = (storePath() / "drivers" / "3").string();

  auto level1 = DriverInfo(printer, 1);
  EXPECT_EQ(std::u16string(reinterpret_cast<DRIVER_INFO_1W*>(level1.data())->pName), u"ZAM QV-610");

  auto level2 = DriverInfo(printer, 2);
  const auto* info2 = reinterpret_cast<DRIVER_INFO_2W*>(level2.data());
  EXPECT_EQ(info2->cVersion, 3u);
  EXPECT_EQ(std::u16string(info2->pName), u"ZAM QV-610");
  EXPECT_EQ(std::u16string(info2->pEnvironment), u"Windows NT x86");
  EXPECT_EQ(std::u16string(info2->pDriverPath), Wide(lib + "/libqv620eng.so"));
  EXPECT_EQ(std::u16string(info2->pConfigFile), Wide(lib + "/libqv620ui.so"));
  EXPECT_EQ(std::u16string(info2->pDataFile), Wide(drivers + "/QV610.PPD"));

  auto level3 = DriverInfo(printer, 3);
  const auto* info3 = reinterpret_cast<DRIVER_INFO_3W*>(level3.data());
  EXPECT_EQ(std::u16string(info3->pHelpFile), Wide(drivers + "/QV620.chm"));
  EXPECT_EQ(std::u16string(info3->pDefaultDataType), u"RAW");
  EXPECT_EQ(info3->pMonitorName, nullptr);
  std::vector<std::u16string> dependents;
  // The list is a run of null-terminated strings closed by an empty one. Each step skips a string
  // and its terminator, and the loop ends where the next string would start with a null.
  for (const WCHAR* p = info3->pDependentFiles; *p; p += std::u16string_view(p).size() + 1)
    dependents.emplace_back(p);
  const std::vector<std::u16string> expected = {
      Wide(lib + "/libqv620eng.so"), Wide(lib + "/libqv620ui.so"), Wide(drivers + "/QV610.PPD"),
      Wide(drivers + "/QV620.chm")};
  EXPECT_EQ(dependents, expected);
  // Every string lies inside the buffer.
  const auto* begin = reinterpret_cast<const BYTE*>(level3.data());
  for (const WCHAR* s : {info3->pName, info3->pEnvironment, info3->pDriverPath, info3->pDataFile,
                         info3->pConfigFile, info3->pHelpFile, info3->pDependentFiles}) {
    // A string may start no earlier than the end of the fixed structure, or it would overlap the
    // pointers, and no later than the last byte of the buffer.
    EXPECT_GE(reinterpret_cast<const BYTE*>(s), begin + sizeof(DRIVER_INFO_3W));
    EXPECT_LT(reinterpret_cast<const BYTE*>(s), begin + level3.size());
  }
}

TEST_F(StoreTest, LibrariesResolveAgainstTheCurrentLibraryDirectory) {
  ScopedPrinter printer(Open(u"ZAM QV-620"));
  // Changed after the printer was opened, so the path must be worked out when the driver is
  // queried and not remembered from the open.
  ScopedEnv moved("QV620_LIBDIR", "/moved/lib");
  auto level2 = DriverInfo(printer, 2);
  EXPECT_EQ(std::u16string(reinterpret_cast<DRIVER_INFO_2W*>(level2.data())->pDriverPath),
            u"/moved/lib/libqv620eng.so");
}

TEST_F(StoreTest, DriverQueriesRefuseBadArguments) {
  ScopedPrinter printer(Open(u"ZAM QV-620"));
  BYTE buffer[512];
  DWORD needed = 0;
  // The buffer is large enough that the level itself must be the reason for the refusal.
  EXPECT_FALSE(GetPrinterDriverW(printer, nullptr, 4, buffer, sizeof buffer, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
  WCHAR other[] = u"Windows 4.0";
  EXPECT_FALSE(GetPrinterDriverW(printer, other, 2, buffer, sizeof buffer, &needed));
  EXPECT_EQ(GetLastError(), ERROR_UNKNOWN_PRINTER_DRIVER);
  // A valid address that OpenPrinter never returned, so a check for null alone would not refuse
  // it.
  int notAHandle = 0;
  EXPECT_FALSE(GetPrinterDriverW(&notAHandle, nullptr, 2, buffer, sizeof buffer, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(StoreTest, DriverDirectory) {
  WCHAR environment[] = u"Windows NT x86";
  DWORD needed = 0;
  EXPECT_FALSE(GetPrinterDriverDirectoryW(nullptr, environment, 1, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  const std::u16string expected = Wide((storePath() / "drivers").string());
  // The size is in bytes: the path and its terminator, at two bytes a character.
  EXPECT_EQ(needed, (expected.size() + 1) * 2);
  std::vector<BYTE> buffer(needed);
  // A null environment must give the same folder as the one named in the size query.
  ASSERT_TRUE(GetPrinterDriverDirectoryW(nullptr, nullptr, 1, buffer.data(), needed, &needed));
  EXPECT_EQ(std::u16string(reinterpret_cast<WCHAR*>(buffer.data())), expected);
  EXPECT_FALSE(GetPrinterDriverDirectoryW(nullptr, nullptr, 2, buffer.data(), needed, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
}

TEST_F(StoreTest, DeletedDescriptionFileIsNotCopiedAgain) {
  { ScopedPrinter printer(Open(u"ZAM QV-620")); }
  const auto copied = storePath() / "drivers" / "3" / "QV620.PPD";
  // Removal succeeds only if the first open had copied the file, which makes its later absence
  // meaningful.
  ASSERT_TRUE(std::filesystem::remove(copied));
  ScopedPrinter printer(Open(u"ZAM QV-620"));
  DriverInfo(printer, 2);
  EXPECT_FALSE(std::filesystem::exists(copied));
}

TEST_F(StoreTest, OpenPrinterRefusesUnknownNames) {
  // Starts non-null so that the first refusal has to clear the handle itself.
  HANDLE printer = reinterpret_cast<HANDLE>(1);
  // The last name has a trailing blank: names must match exactly, without trimming.
  const char16_t* names[] = {nullptr, u"", u"ZAM QV-630", u"ZAM QV-620 "};
  for (const char16_t* name : names) {
    // Cleared each time so that the error left by the previous name can't satisfy the check.
    SetLastError(0);
    EXPECT_FALSE(OpenPrinterW(name, &printer, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
    EXPECT_EQ(printer, nullptr);
  }
  EXPECT_FALSE(OpenPrinterA("ZAM QV-999", &printer, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
  ASSERT_TRUE(OpenPrinterA("ZAM QV-610", &printer, nullptr));
  EXPECT_TRUE(ClosePrinter(printer));
  // The handle's old value is passed again and must be recognised as closed.
  EXPECT_FALSE(ClosePrinter(printer));  // already closed
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(StoreTest, SwitchingTheHomeSwitchesTheStore) {
  TempDir other;
  // A directory set this way wins over QV620_HOME, so the fixture's setting is dropped before the
  // variable can take effect.
  qv::spooler::SetStoreDirectory("");
  ScopedEnv home("QV620_HOME", other.path().string());
  EXPECT_EQ(qv::spooler::StoreDirectory(), other.path().string());
  ScopedPrinter printer(Open(u"ZAM QV-620"));
  EXPECT_TRUE(std::filesystem::exists(other.path() / "spooler.db"));
}

TEST_F(StoreTest, DamagedDatabaseFailsCleanly) {
  const auto damaged = storePath() / "damaged";
  std::filesystem::create_directories(damaged);
  // Filler without an SQLite header, so it can't be opened as a database.
  WriteFile(damaged / "spooler.db", std::string(8192, '\x5A'));
  qv::spooler::SetStoreDirectory(damaged.string());
  HANDLE printer = reinterpret_cast<HANDLE>(1);
  EXPECT_FALSE(OpenPrinterW(u"ZAM QV-620", &printer, nullptr));
  EXPECT_EQ(printer, nullptr);
  DWORD needed = 0, returned = 0;
  EXPECT_FALSE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &returned));
  // Comparing the whole content shows that the failed calls neither repaired the file nor put a
  // new store in its place.
  EXPECT_EQ(ReadFile(damaged / "spooler.db"), std::string(8192, '\x5A'));  // left as it was
}

TEST(StorePaths, DirectoryFallbacks) {
  // This test has no fixture, so it clears the override itself. The sources are then taken away
  // from the strongest down: the override, QV620_HOME, XDG_DATA_HOME, HOME and last the user's
  // account entry.
  qv::spooler::SetStoreDirectory("");
  ScopedEnv xdg("XDG_DATA_HOME", "/xdg");
  ScopedEnv userHome("HOME", "/home/someone");
  {
    ScopedEnv home("QV620_HOME", "/explicit");
    EXPECT_EQ(qv::spooler::StoreDirectory(), "/explicit");
    // Set while QV620_HOME is still in place, to show which of the two wins.
    qv::spooler::SetStoreDirectory("/override");
    EXPECT_EQ(qv::spooler::StoreDirectory(), "/override");
    qv::spooler::SetStoreDirectory("");
  }
  ScopedEnv noHome("QV620_HOME", nullptr);
  EXPECT_EQ(qv::spooler::StoreDirectory(), "/xdg/qv620");
  ScopedEnv noXdg("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(qv::spooler::StoreDirectory(), "/home/someone/.local/share/qv620");
  {
    // Without HOME the home directory is the user's own, never wherever the program was started.
    ScopedEnv unsetHome("HOME", nullptr);
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(qv::spooler::StoreDirectory(), std::string(user->pw_dir) + "/.local/share/qv620");
  }
  ScopedEnv libdir("QV620_LIBDIR", "/opt/qv/lib");
  ScopedEnv noDataDir("QV620_DATADIR", nullptr);
  // With no data directory given, it is found beside the library directory: /opt/qv/lib leads to
  // /opt/qv and from there to share/qv620.
  EXPECT_EQ(qv::spooler::DataDirectory(), "/opt/qv/share/qv620");
}

}  // namespace
}  // namespace qv::testing
