// Another user's store is data, never code or a place to write: the libraries its driver records
// name are loaded only from this installation's library folder, and root reading it (as for
// printing from it, or with a window open) makes nothing in it and follows none of the links
// planted there.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/codepage/codepage.h"
#include "platform/spooler/driver_library_path.h"
#include "platform/spooler/spool_job.h"
#include "platform/spooler/store.h"
#include "platform/spooler/store_failure.h"
#include "platform/tests/spooler_fixture.h"
#include "platform/windows/windows.h"

namespace qv::testing {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// Points the printers' user-interface library at path, in the store's own database.
void RecordInterfaceLibrary(const fs::path& store, const std::string& path) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((store / "spooler.db").c_str(), &db), SQLITE_OK);
  const std::string update = "UPDATE drivers SET config_file = '" + path + "'";
  EXPECT_EQ(sqlite3_exec(db, update.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

// Every entry below folder with its kind, size and time: what a visit must leave as it was.
std::vector<std::string> Snapshot(const fs::path& folder) {
  std::vector<std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    struct stat status {};
    ::lstat(entry.path().c_str(), &status);
    entries.push_back(entry.path().string() + " " + std::to_string(status.st_mode) + " " +
                      std::to_string(status.st_size) + " " + std::to_string(status.st_mtim.tv_sec) + "." +
                      std::to_string(status.st_mtim.tv_nsec));
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

// Only a bare file name, or a path directly in the library folder, names a library to load.
TEST(InstalledLibraryPath, OnlyFilesOfTheLibraryFolder) {
  ScopedEnv libdir("QV620_LIBDIR", "/opt/qv620/lib/");
  struct Case {
    const char* recorded;
    const char* loaded;  // nullptr: refused
  };
  const Case cases[] = {
      {"libqv620ui.so", "/opt/qv620/lib/libqv620ui.so"},
      {"/opt/qv620/lib/libqv620eng.so", "/opt/qv620/lib/libqv620eng.so"},
      {"/opt/qv620/lib/./libqv620eng.so", "/opt/qv620/lib/libqv620eng.so"},
      {"/home/someone/libevil.so", nullptr},
      {"/opt/qv620/lib/sub/libqv620ui.so", nullptr},
      {"/opt/qv620/lib/../lib2/libqv620ui.so", nullptr},
      {"/opt/qv620/libqv620ui.so", nullptr},
      {"sub/libqv620ui.so", nullptr},
      {"../libqv620ui.so", nullptr},
      {"..", nullptr},
      {".", nullptr},
      {"", nullptr},
      {"/opt/qv620/lib/..", nullptr},
  };
  for (const Case& c : cases) {
    const auto path = qv::spooler::InstalledLibraryPath(c.recorded);
    if (c.loaded == nullptr) {
      EXPECT_FALSE(path) << c.recorded << " gave " << path.value_or("");
    } else {
      EXPECT_EQ(path.value_or("(refused)"), c.loaded) << c.recorded;
    }
  }
}

// The store's printers name the stand-in library by its full path, outside the library folder.
class LibraryByPathTest : public SpoolerTest {
 protected:
  void SetUp() override { RecordInterfaceLibrary(storePath(), std::string(QV_FAKE_UI_DIR) + "/libqv620ui.so"); }
  TempDir logDir_;
  ScopedEnv log_{"QV620_FAKE_UI_LOG", (logDir_.path() / "calls.log").string()};
};

TEST_F(LibraryByPathTest, ALibraryRecordedByPathIsRefusedAndNeverLoaded) {
  ScopedPrinter printer(Open(u"ZAM QV-620"));
  DWORD needed = 0;
  EXPECT_FALSE(GetPrinterDriverW(printer, nullptr, 2, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), qv::spooler::kLibraryOutsideInstallation);
  EXPECT_EQ(DocumentPropertiesW(nullptr, printer, nullptr, nullptr, nullptr, 0), -1);
  EXPECT_EQ(GetLastError(), qv::spooler::kLibraryOutsideInstallation);
  EXPECT_EQ(DeviceCapabilitiesW(u"ZAM QV-620", nullptr, DC_PAPERNAMES, nullptr, nullptr), -1);
  EXPECT_EQ(GetLastError(), qv::spooler::kLibraryOutsideInstallation);
  EXPECT_FALSE(fs::exists(logDir_.path() / "calls.log")) << "the library ran";
}

// A store of user nobody that names a library of its own and has links planted where jobs write
// their lock and output files, used by root.
class ForeignStoreTest : public SpoolerTest {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to use the store of another uid (nobody, 65534)";
    store_ = home_.path() / "store";
    fs::create_directories(rootOnly_.path());
    // Made in a process of its own, so that this one never had it open for writing.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      qv::spooler::SetStoreDirectory(store_.string());
      ::_exit(qv::spooler::Store::Open(store_.string()) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    RecordInterfaceLibrary(store_, std::string(QV_FAKE_UI_DIR) + "/libqv620ui.so");
    fs::create_directories(store_ / "spool");
    fs::create_directories(store_ / "output");
    WriteFile(victim(), "root's own file");
    fs::create_symlink(victim(), store_ / "output" / "QV620.prn");
    lockPath_ = qv::spooler::SpoolJob::LockPath(store_.string(), "socket://127.0.0.1:9100");
    fs::create_symlink(rootOnly_.path() / "made-through-a-link", lockPath_);
    const std::string chown = "chown -R -h 65534:65534 '" + home_.path().string() + "'";
    ASSERT_EQ(std::system(chown.c_str()), 0);
    qv::spooler::SetStoreDirectory(store_.string());
  }
  void TearDown() override { qv::spooler::SetStoreDirectory(""); }

  fs::path victim() const { return rootOnly_.path() / "victim"; }

  TempDir home_;
  TempDir rootOnly_;
  TempDir elsewhere_;
  TempDir temporary_;
  ScopedEnv tmpdir_{"TMPDIR", temporary_.path().string()};
  ScopedEnv noRuntimeFolder_{"XDG_RUNTIME_DIR", nullptr};
  TempDir logDir_;
  ScopedEnv log_{"QV620_FAKE_UI_LOG", (logDir_.path() / "calls.log").string()};
  fs::path store_;
  fs::path output_ = elsewhere_.path() / "job.prn";
  std::string lockPath_;
};


TEST_F(ForeignStoreTest, RootReadsItButRunsNothingOfItAndWritesNothingInIt) {
  ASSERT_EQ(::getuid(), 0u);
  struct stat owner {};
  ASSERT_EQ(::stat(store_.c_str(), &owner), 0);
  ASSERT_EQ(owner.st_uid, kNobody);
  const std::vector<std::string> before = Snapshot(store_);

  ScopedPrinter printer(Open(u"ZAM QV-620", PRINTER_ALL_ACCESS));
  ASSERT_NE(printer.get(), nullptr);
  DWORD needed = 0;
  EXPECT_FALSE(GetPrinterDriverW(printer, nullptr, 2, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), qv::spooler::kLibraryOutsideInstallation);
  EXPECT_EQ(DeviceCapabilitiesW(u"ZAM QV-620", nullptr, DC_PAPERNAMES, nullptr, nullptr), -1);
  EXPECT_EQ(GetLastError(), qv::spooler::kLibraryOutsideInstallation);
  EXPECT_FALSE(fs::exists(logDir_.path() / "calls.log")) << "root ran the store owner's library";

  // Read, never written, though root could.
  const DWORD one = 1;
  EXPECT_EQ(SetPrinterDataW(printer, u"Initialized", REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4),
            qv::spooler::kStoreReadOnly);

  // Its own output file is a link to a file of root's: the job is refused, the file untouched.
  EXPECT_FALSE(PrintBytes(printer, "payload"));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(ReadFile(victim()), "root's own file");

  // A job to a file of root's own goes through, its job file kept privately and its lock taken on
  // the file's folder; the link planted as a port lock in the store is not followed.
  EXPECT_TRUE(PrintBytes(printer, "payload", qv::Utf8ToWide(output_.string()))) << GetLastError();
  EXPECT_EQ(ReadFile(output_), "payload");
  EXPECT_FALSE(fs::exists(rootOnly_.path() / "made-through-a-link"));

  // A window of root's, with this store as its store, is listed in root's own folder.
  {
    auto window = qv::windows::Window::Create(u"QV620PAPApp", u"用紙設定ツール");
    ASSERT_TRUE(window);
    EXPECT_EQ(FindWindowW(u"QV620PAPApp", nullptr), window->handle());
  }

  EXPECT_EQ(Snapshot(store_), before);
}

}  // namespace
}  // namespace qv::testing
